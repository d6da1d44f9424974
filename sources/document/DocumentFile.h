// Scene document files: reading a file as text, and writing the four lines through a
// temporary file in the target's folder so that an existing file is never half-written.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

namespace Document {

// A new file beside a target that replaces the target in one rename when committed, and is
// removed when it is not: an existing file is never half-written. Every file the program
// writes (documents and scene exports) goes this way.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Refuses a read-only target (the rename would replace it all the same) and creates the
    // temporary file; false with the system's reason otherwise.
    bool Create(const wxString& target, wxString& reason);
    // Writes all bytes; false with the system's reason.
    bool Write(const void* data, size_t size, wxString& reason);
    // Writes at an offset from the start (a header completed at the end).
    bool WriteAt(wxFileOffset offset, const void* data, size_t size, wxString& reason);
    // Flushes, closes and renames over the target with the target's permissions.
    bool Commit(wxString& reason);

private:
    wxFile m_File;
    wxString m_Target, m_Temp;
    bool m_Open = false;
};

enum class ReadResult { Ok, Failed, Empty };

// Reads path with automatic encoding detection and joins its lines without separators.
// Failed: the file cannot be opened or decoded (reason says why).
ReadResult ReadTextFile(const wxString& path, wxString& text, wxString& reason);

// Writes declaration, root start tag, sceneLine and root end tag, each followed by one line
// feed, in UTF-8 without byte-order mark. On failure the target is left as it was and
// reason holds the system's description.
bool WriteSceneFile(const wxString& path, const wxString& sceneLine, wxString& reason);

}  // namespace Document
