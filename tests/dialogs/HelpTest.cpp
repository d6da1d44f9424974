// The help window: it opens at once with the guide built into the program, shows the
// online page when a server sends it, never waits for the network on the GUI thread, and
// closes with Esc.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/html/htmlwin.h>
#include <wx/stopwatch.h>

#include "DialogsFixture.h"
#include "main/Resources.h"
#include "main/ZorvHelp.h"

TEST(Help, WithoutNetworkShowsTheBuiltInGuideQuickly) {
    DialogsTest::EnsureResources();
    wxStopWatch watch;
    ZorvHelp help(nullptr);
    EXPECT_LT(watch.Time(), 8000) << "the dialog waited too long for the network";
    EXPECT_EQ("ZORVShape v1.41r HELP", help.GetTitle());
    EXPECT_EQ(wxSize(680, 500), help.GetSize());
    EXPECT_TRUE(help.HasFlag(wxCLOSE_BOX));
    EXPECT_FALSE(help.HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(help.IsOnline());
    EXPECT_TRUE(wxString(ZorvHelp::kGuideUrl).StartsWith("http://"));

    wxHtmlWindow* html = help.GetHtmlWindow();
    ASSERT_NE(nullptr, html);
    EXPECT_EQ("htmlWindow", html->GetName());
    const wxString text = html->ToText();
    for (const char* phrase : {"ZORVShape user guide", "Controller", "Open XML",
                               "Export as JPEG with 100% of quality", "zorvroot"}) {
        EXPECT_NE(wxNOT_FOUND, text.Find(phrase)) << phrase;
    }
    EXPECT_EQ(wxNOT_FOUND, text.Find("<h1")) << "markup shown as text";
    EXPECT_NE(wxNOT_FOUND, GetEmbeddedGuide().Find("<html"));
}

namespace {

// A one-request HTTP server on the loopback interface that answers after a delay, as a slow
// documentation server does.
class SlowServer {
public:
    explicit SlowServer(int delayMs) {
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_Listen, 1);
        socklen_t length = sizeof address;
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this, delayMs] {
            const int client = accept(m_Listen, nullptr, nullptr);
            if (client < 0)
                return;
            char request[2048];
            m_Request.assign(request, std::max<ssize_t>(0, read(client, request, sizeof request)));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            // Set before the page goes out, so whoever reads the page sees it set.
            m_Replied = true;
            const std::string reply =
                "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                "<html><body><h1>Online guide</h1><p>From the server.</p></body></html>";
            (void)!write(client, reply.data(), reply.size());
            close(client);
        });
    }
    ~SlowServer() {
        shutdown(m_Listen, SHUT_RDWR);
        m_Thread.join();
        close(m_Listen);
    }
    wxString Url() const { return wxString::Format("http://127.0.0.1:%d/guide.html", m_Port); }
    bool Replied() const { return m_Replied; }
    std::string m_Request;

private:
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Replied{false};
    std::thread m_Thread;
};

}  // namespace

TEST(Help, OpensAtOnceAndShowsTheOnlinePageWhenASlowServerSendsIt) {
    DialogsTest::EnsureResources();
    SlowServer server(700);
    ZorvHelp help(nullptr, server.Url());
    // Not a time bound: a loaded machine can take the server's delay to build the dialog.
    // A dialog that fetched the page before it returned would have had the server's reply.
    EXPECT_FALSE(server.Replied()) << "the dialog waited for the server";
    EXPECT_TRUE(help.IsFetching());
    EXPECT_FALSE(help.IsOnline());
    EXPECT_NE(wxNOT_FOUND, help.GetHtmlWindow()->ToText().Find("ZORVShape user guide"));

    // The event loop goes on (painting, input) while the page comes.
    EXPECT_TRUE(PumpUntil([&] { return !help.IsFetching(); }, "the online page to arrive", 8000));
    EXPECT_TRUE(help.IsOnline());
    EXPECT_NE(wxNOT_FOUND, help.GetHtmlWindow()->ToText().Find("Online guide"));
    EXPECT_EQ(0u, server.m_Request.find("GET /guide.html HTTP/1.0\r\nHost: 127.0.0.1\r\n"))
        << server.m_Request;
}

TEST(Help, EscapeClosesTheModalWindow) {
    DialogsTest::EnsureResources();
    ZorvHelp help(nullptr, "http://127.0.0.1:1/guide.html");  // nothing listens there
    help.CallAfter([&help] {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&help);
        help.ProcessWindowEvent(escape);
    });
    wxStopWatch watch;
    EXPECT_EQ(wxID_CANCEL, help.ShowModal());
    EXPECT_LT(watch.Time(), 3000);
}
