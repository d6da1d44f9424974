// Scene document files: reading a file as text, and writing the four lines through a
// temporary file in the target's folder so that an existing file is never half-written.
#pragma once

#include <cstddef>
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
// form, which the scene then refuses as it refuses that text. A file larger than
// kFirstBytes whose first bytes already show that it is no document is read no further
// (a large file of NUL bytes or binary data answers at once): Failed with ReadTextFile's
// reason when they do not decode, and Ok with only the text up to its first character
// after white space when that is not '<', which the parser refuses as it refuses the whole.
// (A file that would fail to decode further on is then refused by the parser instead.)
ReadResult ReadDocumentFile(const wxString& path, std::string& bytes, wxString& reason);

// Writes declaration, root start tag, sceneLine and root end tag, each followed by one line
// feed, in UTF-8 without byte-order mark. On failure the target is left as it was and
// reason holds the system's description.
bool WriteSceneFile(const wxString& path, const wxString& sceneLine, wxString& reason);
// The same with the scene line already in UTF-8: the same bytes for the same text, refused
// as the wide text is when it holds a character without a UTF-8 form.
bool WriteSceneFile(const wxString& path, const Utf8Text& sceneLine, wxString& reason);

// A scene document written while its scene line is made: the scene appends to Line(), and
// each Drain() passes the bytes on to the temporary file once they fill a block, so a large
// scene's line is never held whole and the same block of memory serves the whole save. The
// bytes, the refusals and the reasons are WriteSceneFile's; the temporary file is made when
// the first block is written (or by Finish), and removed unless Finish replaced the target.
class SceneFileWriter {
public:
    static constexpr size_t kBlock = 1 << 20;
    explicit SceneFileWriter(const wxString& path, size_t block = kBlock);

    Utf8Text& Line() { return m_Line; }
    // False once the save cannot succeed (a write failed, or the line holds a character
    // without a UTF-8 form): making the rest of the line is wasted; Finish says why.
    bool Drain();
    bool Failed() const { return m_Failed || !m_Line.convertible; }
    // Writes the rest of the line and the root end tag, then replaces the target. False with
    // reason set when anything failed; the target is then as it was.
    bool Finish(wxString& reason);

private:
    // Makes the temporary file and writes the lines before the scene line, once.
    bool Open();
    bool WriteLine();

    wxString m_Path;
    size_t m_Block;
    ReplacingFile m_File;
    Utf8Text m_Line;
    bool m_Opened = false;
    bool m_Failed = false;
    wxString m_Reason;  // of the first failure
};

}  // namespace Document
