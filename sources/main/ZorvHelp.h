// The help window: the program's user guide in an HTML view, fetched from its online
// address, or the copy built into the program when the page cannot be fetched.
#pragma once

#include <wx/dialog.h>

class wxHtmlWindow;

class ZorvHelp : public wxDialog {
public:
    static const char kGuideUrl[];

    explicit ZorvHelp(wxFrame* parent);

    wxHtmlWindow* GetHtmlWindow() const { return m_Html; }
    // True when the page came from the network, false when the built-in copy is shown.
    bool IsOnline() const { return m_Online; }

private:
    wxHtmlWindow* m_Html;
    bool m_Online;
};
