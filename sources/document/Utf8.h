// The document's text as UTF-8 bytes, converted in one pass: the scene line is held as a
// wxString (wide characters), and the toolkit's general converter costs more than writing
// or parsing the whole document.
#pragma once

#include <string>

#include <wx/string.h>

namespace Document {

// A text assembled as UTF-8 bytes from wide pieces (the scene line a document file holds).
// convertible turns false once a piece held a character without a UTF-8 form; bytes are then
// incomplete, and a writer refuses the text as it refuses such a wide text.
struct Utf8Text {
    std::string bytes;
    bool convertible = true;
};

// Appends s to out as UTF-8, byte for byte as the toolkit's strict UTF-8 conversion
// (wxString::utf8_str) gives it. Returns false where that conversion fails (a value beyond
// U+10FFFF); out then holds a partial result.
bool AppendUtf8(std::string& out, const wxString& s);
// The same for n wide characters from p.
bool AppendUtf8(std::string& out, const wchar_t* p, size_t n);

// True when the toolkit's UTF-8 decoding of the n bytes at p, encoded again by AppendUtf8,
// gives the same bytes: well-formed sequences of at most four bytes, none longer than its
// code point needs, none beyond U+10FFFF (surrogate code points come back unchanged too).
// Such bytes need not be decoded to wide characters to be handed to the parser. Any other
// bytes may still be text the toolkit decodes (it takes some overlong forms) or refuses.
bool IsCanonicalUtf8(const char* p, size_t n);

}  // namespace Document
