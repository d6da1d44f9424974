// Replacing a file in one step or not at all, for every file the program writes (scene
// documents, exported pictures): the bytes go to a temporary file beside the target, every
// write is checked by the program itself, and only a complete, synced file is renamed over
// the target. Until then an existing file stays byte for byte as it was.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include <wx/filefn.h>
#include <wx/stream.h>
#include <wx/string.h>

namespace Document {

class ReplacingFile {
public:
    ReplacingFile() = default;
    // A temporary file that was not committed is removed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Prepares the replacement of path. A symbolic link is followed to the file it names, so
    // that file is replaced and the link stays. Refuses a target that is a folder or another
    // non-regular file and an existing target the user may not write; creates the temporary
    // file in the target's folder under a name that fits wherever the target's name fits
    // (".name.PID.XXXXXX", PID this process's id). First removes the temporary files of the
    // same target that a killed writer left: named so, of a process that is gone, the user's
    // own and locked by nobody; nothing else.
    // False with reason set (the system's description) when it cannot.
    bool Create(const wxString& path, wxString& reason);

    // Appends size bytes; false with the system's reason. After the first failed write
    // nothing more is written and every call fails; Commit then reports that failure too.
    bool Write(const void* data, size_t size, wxString& reason);
    // Writes size bytes at offset from the start (a header completed at the end); the next
    // Write still appends.
    bool WriteAt(wxFileOffset offset, const void* data, size_t size, wxString& reason);
    bool Failed() const { return m_Error != 0; }

    // Syncs and closes the temporary file, gives it the replaced file's mode and owner,
    // renames it over the target and syncs the folder. False with reason set when any step
    // or any earlier write failed; the target is then as it was and the temporary file gone.
    bool Commit(wxString& reason);

    // The file being replaced or created, after symbolic links.
    const std::string& Target() const { return m_Target; }

private:
    void Discard();
    bool Fail(int error, wxString& reason);
    bool Failure(wxString& reason);
    bool WriteAll(wxFileOffset offset, const void* data, size_t size, wxString& reason);

    int m_Folder = -1;  // the target's folder: the temporary file and the rename use it
    int m_File = -1;    // the temporary file
    std::string m_Target, m_Name, m_TempName;
    bool m_Exists = false;
    struct stat m_Old {};  // the replaced file's status, when m_Exists
    int m_Error = 0;       // errno of the first failed write
};

// The stream form of a ReplacingFile for writers that take a stream (the toolkit's image
// handlers): a failed write is the stream's error and the file's.
class ReplacingFileStream : public wxOutputStream {
public:
    explicit ReplacingFileStream(ReplacingFile& file) : m_File(file) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override;

private:
    ReplacingFile& m_File;
};

}  // namespace Document
