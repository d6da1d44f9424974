// The help window: shows the built-in user guide at once and fetches the online page in the
// background: the name is looked up on a worker thread (the resolver blocks), the page comes
// over a non-blocking socket driven by the event loop. Esc closes the window.
#include "main/ZorvHelp.h"

#include <mutex>
#include <thread>

#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/socket.h>
#include <wx/uri.h>

#include "main/Resources.h"

const char ZorvHelp::kGuideUrl[] = "http://zorvshape.example/guide.html";

namespace {

constexpr int kSocketId = 1;
constexpr int kPollMs = 50;
constexpr long kConnectMs = 3000;     // a server that has not answered by then is not there
constexpr long kFetchMs = 10000;      // nor is one that has not sent the page by then
constexpr size_t kMaxPage = 4 << 20;  // a guide page is a few kilobytes

}  // namespace

// Written by the worker thread, read by the dialog's timer. The worker holds its own
// reference, so a dialog closed during a slow look-up leaves it nothing dangling.
struct ZorvHelp::Lookup {
    std::mutex mutex;
    bool done = false;
    wxString address;  // numeric, empty when the name did not resolve
};

ZorvHelp::ZorvHelp(wxFrame* parent, const wxString& url)
    : wxDialog(parent, wxID_ANY, _("ZORVShape v1.41r HELP"), wxDefaultPosition, wxSize(680, 500),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX, "dialog"),
      m_Html(nullptr),
      m_Online(false),
      m_Socket(nullptr),
      m_Timer(this) {
    m_Html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(680, 400),
                              wxHW_SCROLLBAR_AUTO, "htmlWindow");
    m_Html->SetPage(GetEmbeddedGuide());
    m_Html->Show();

    Bind(wxEVT_CHAR_HOOK, &ZorvHelp::OnCharHook, this);
    Bind(wxEVT_TIMER, &ZorvHelp::OnTimer, this);
    Bind(wxEVT_SOCKET, &ZorvHelp::OnSocket, this, kSocketId);

    const wxURI uri(url);
    if (uri.GetScheme() != "http" || !uri.HasServer())
        return;
    m_Host = uri.GetServer();
    m_Port = uri.HasPort() ? uri.GetPort() : wxString("80");
    m_Path = uri.HasPath() ? uri.GetPath() : wxString("/");
    if (uri.HasQuery())
        m_Path << '?' << uri.GetQuery();

    // Address objects set the socket layer up on first use; that must happen on this thread.
    if (!wxSocketBase::IsInitialized())
        wxSocketBase::Initialize();
    m_Lookup = std::make_shared<Lookup>();
    std::thread([lookup = m_Lookup, host = m_Host.ToStdString()] {
        wxIPV4address address;
        const bool found = address.Hostname(wxString(host));
        const wxString numeric = found ? address.IPAddress() : wxString();
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->address = numeric;
        lookup->done = true;
    }).detach();
    m_Since.Start();
    m_Timer.Start(kPollMs);
}

ZorvHelp::~ZorvHelp() {
    StopFetching();
}

void ZorvHelp::StopFetching() {
    m_Timer.Stop();
    if (m_Socket != nullptr) {
        m_Socket->Notify(false);
        m_Socket->Destroy();
        m_Socket = nullptr;
    }
}

void ZorvHelp::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Close();
}

void ZorvHelp::OnTimer(wxTimerEvent&) {
    const long elapsed = m_Since.Time();
    if (m_Socket == nullptr) {
        wxString address;
        bool done;
        {
            std::lock_guard<std::mutex> lock(m_Lookup->mutex);
            done = m_Lookup->done;
            address = m_Lookup->address;
        }
        if (done && address.empty()) {
            StopFetching();  // no such server: the built-in guide stays
            return;
        }
        if (done)
            Connect(address);
    }
    const bool connected = m_Socket != nullptr && m_Socket->IsConnected();
    if (elapsed > kFetchMs || (!connected && elapsed > kConnectMs))
        StopFetching();
}

void ZorvHelp::Connect(const wxString& address) {
    wxIPV4address server;
    if (!server.Hostname(address) || !server.Service(m_Port)) {
        StopFetching();
        return;
    }
    m_Socket = new wxSocketClient(wxSOCKET_NOWAIT);
    m_Socket->SetEventHandler(*this, kSocketId);
    m_Socket->SetNotify(wxSOCKET_CONNECTION_FLAG | wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
    m_Socket->Notify(true);
    m_Socket->Connect(server, false);
}

void ZorvHelp::OnSocket(wxSocketEvent& event) {
    if (m_Socket == nullptr)
        return;
    switch (event.GetSocketEvent()) {
        case wxSOCKET_CONNECTION: {
            const std::string request = "GET " + std::string(m_Path.utf8_str()) +
                                        " HTTP/1.0\r\nHost: " + std::string(m_Host.utf8_str()) +
                                        "\r\nConnection: close\r\n\r\n";
            m_Socket->Write(request.data(), static_cast<wxUint32>(request.size()));
            break;
        }
        case wxSOCKET_INPUT:
            if (!ReadAvailable())
                StopFetching();
            break;
        case wxSOCKET_LOST:
            if (ReadAvailable())
                ShowResponse();
            StopFetching();
            break;
        default:
            break;
    }
}

bool ZorvHelp::ReadAvailable() {
    char buffer[8192];
    do {
        m_Socket->Read(buffer, sizeof buffer);
        m_Response.append(buffer, m_Socket->LastReadCount());
        if (m_Response.size() > kMaxPage)
            return false;
    } while (m_Socket->LastReadCount() > 0);
    return true;
}

void ZorvHelp::ShowResponse() {
    // "HTTP/1.x 200 ..." then the headers, an empty line and the page.
    if (m_Response.compare(0, 5, "HTTP/") != 0)
        return;
    const size_t space = m_Response.find(' ');
    if (space == std::string::npos || m_Response.compare(space + 1, 3, "200") != 0)
        return;
    const size_t body = m_Response.find("\r\n\r\n");
    if (body == std::string::npos)
        return;
    const wxString page =
        wxString::FromUTF8(m_Response.data() + body + 4, m_Response.size() - body - 4);
    if (page.empty())
        return;
    m_Html->SetPage(page);
    m_Online = true;
}
