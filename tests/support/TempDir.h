// A fresh temporary folder for one test, removed with everything in it.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

class TempDir {
public:
    explicit TempDir(const char* prefix = "zorvtest") {
        m_Path = wxFileName::CreateTempFileName(prefix);
        wxRemoveFile(m_Path);
        wxMkdir(m_Path);
    }
    ~TempDir() { wxFileName::Rmdir(m_Path, wxPATH_RMDIR_RECURSIVE); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_Path; }
    wxString File(const wxString& name) const { return m_Path + "/" + name; }

private:
    wxString m_Path;
};
