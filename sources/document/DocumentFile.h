// Scene document files: reading a file as text, and writing the four lines through a
// temporary file in the target's folder so that an existing file is never half-written.
#pragma once

#include <string>

#include <wx/string.h>

// Every file the program writes goes through Document::ReplacingFile.
#include "document/ReplacingFile.h"
#include "document/Utf8.h"

namespace Document {

enum class ReadResult { Ok, Failed, Empty };

// Reads path with automatic encoding detection and joins its lines without separators.
// Failed: the file cannot be opened or decoded (reason says why).
ReadResult ReadTextFile(const wxString& path, wxString& text, wxString& reason);

// Decodes the whole bytes of a file as ReadTextFile does: a byte-order mark chooses UTF-8,
// UTF-16 or UTF-32, otherwise they must be UTF-8; the lines joined. Empty for no bytes or a
// byte-order mark alone; Failed (reason says why) for bytes that are no such text.
ReadResult DecodeDocument(const std::string& bytes, wxString& text, wxString& reason);

// Removes every line break (LF, CR LF, lone CR) from bytes: their lines joined with nothing
// between them.
void JoinLines(std::string& bytes);

// The same text as ReadTextFile, as the UTF-8 bytes the parser reads, with room for the
// terminating NUL it needs. A UTF-8 document without byte-order mark goes from the file's
// bytes straight to these (no wide copy of a large document is made); any other document is
// decoded as ReadTextFile decodes it. Ok may come with no bytes for a text that has no UTF-8
// form, which the scene then refuses as it refuses that text.
ReadResult ReadDocumentFile(const wxString& path, std::string& bytes, wxString& reason);

// Writes declaration, root start tag, sceneLine and root end tag, each followed by one line
// feed, in UTF-8 without byte-order mark. On failure the target is left as it was and
// reason holds the system's description.
bool WriteSceneFile(const wxString& path, const wxString& sceneLine, wxString& reason);
// The same with the scene line already in UTF-8: the same bytes for the same text, refused
// as the wide text is when it holds a character without a UTF-8 form.
bool WriteSceneFile(const wxString& path, const Utf8Text& sceneLine, wxString& reason);

}  // namespace Document
