// The help window: loads the online user guide and falls back to the built-in copy, so that
// a machine without network still gets the guide instead of an empty view.
#include "main/ZorvHelp.h"

#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/uri.h>

#include "main/Resources.h"

const char ZorvHelp::kGuideUrl[] = "http://zorvshape.example/guide.html";

namespace {

const int kProbeSeconds = 3;

// The internet file system waits for a dead server for as long as its socket timeout
// (minutes), and the dialog is built on the GUI thread; so try a plain connection with a
// short timeout first. Name resolution fails at once without network.
bool ServerAnswers(const wxString& url) {
    const wxURI uri(url);
    if (uri.GetScheme() != "http" || !uri.HasServer()) {
        return false;
    }
    wxIPV4address address;
    if (!address.Hostname(uri.GetServer()) ||
        !address.Service(uri.HasPort() ? uri.GetPort() : wxString("80"))) {
        return false;
    }
    wxSocketClient socket(wxSOCKET_BLOCK);
    socket.SetTimeout(kProbeSeconds);
    socket.Connect(address, false);
    const bool connected = socket.WaitOnConnect(kProbeSeconds) && socket.IsConnected();
    socket.Close();
    return connected;
}

}  // namespace

ZorvHelp::ZorvHelp(wxFrame* parent)
    : wxDialog(parent, wxID_ANY, _("ZORVShape v1.41r HELP"), wxDefaultPosition, wxSize(680, 500),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX, "dialog"),
      m_Html(nullptr),
      m_Online(false) {
    m_Html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(680, 400),
                              wxHW_SCROLLBAR_AUTO, "htmlWindow");
    if (ServerAnswers(kGuideUrl)) {
        // A failed load would otherwise pop up the toolkit's error log over the dialog.
        wxLogNull quiet;
        m_Online = m_Html->LoadPage(kGuideUrl);
    }
    if (!m_Online) {
        m_Html->SetPage(GetEmbeddedGuide());
    }
    m_Html->Show();
}
