// The help window: the program's user guide in an HTML view. It opens at once with the copy
// built into the program and shows the online page instead when that arrives; nothing of
// the fetch waits on the GUI thread.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

class wxHtmlWindow;
class wxSocketClient;
class wxSocketEvent;

class ZorvHelp : public wxDialog {
public:
    static const char kGuideUrl[];

    explicit ZorvHelp(wxFrame* parent, const wxString& url = kGuideUrl);
    ~ZorvHelp() override;

    wxHtmlWindow* GetHtmlWindow() const { return m_Html; }
    // True once the online page is shown, false while the built-in copy is.
    bool IsOnline() const { return m_Online; }
    // False once the online page has arrived or the attempt has been given up.
    bool IsFetching() const { return m_Timer.IsRunning(); }

    struct Lookup;  // the server's address, looked up off the GUI thread

private:
    void OnTimer(wxTimerEvent& event);
    void OnSocket(wxSocketEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void Connect(const wxString& address);
    // Appends what the socket has; false when the page grows beyond any guide's size.
    bool ReadAvailable();
    void ShowResponse();
    void StopFetching();

    wxHtmlWindow* m_Html;
    bool m_Online;
    wxString m_Host, m_Port, m_Path;
    std::shared_ptr<Lookup> m_Lookup;
    wxSocketClient* m_Socket;
    std::string m_Response;
    wxTimer m_Timer;
    wxStopWatch m_Since;
};
