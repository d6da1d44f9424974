// Collects what goes to the toolkit's log while it lives, so that a test can check which
// errors and warnings an operation reported (and show all of it when a check fails).
#pragma once

#include <vector>

#include <wx/log.h>
#include <wx/string.h>

class LogCapture : public wxLog {
public:
    LogCapture() : m_Previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_Previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<wxString> m_Errors;  // messages of error level (or worse)
    int m_Warnings = 0;              // messages of warning level or worse, errors included
    wxString m_Text;                 // every message, one a line

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Error)
            m_Errors.push_back(msg);
        if (level <= wxLOG_Warning)
            ++m_Warnings;
        m_Text += msg + "\n";
    }

private:
    wxLog* m_Previous;
};
