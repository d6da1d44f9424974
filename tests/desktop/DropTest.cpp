// Scene documents dropped onto the canvas from outside, as a file manager drops them: the
// test is the drag's source, speaking the XDND protocol to the program's window through the
// X server (XdndEnter, XdndPosition, XdndDrop, and the files as text/uri-list in the
// XdndSelection), and the program opens the file as Open opens it.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Desktop.h"
#include "DocumentLiterals.h"
#include "TestFiles.h"

// Last: their macros (None, Bool, Status) would rename the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace desktop;

namespace {

// The source side of one drag on a connection of its own, so that its events (the
// target's status, its selection requests, its finish) come to it alone.
class XdndSource {
public:
    XdndSource() {
        m_Display = XOpenDisplay(DisplayString(TheDisplay()));
        if (!m_Display)
            return;
        m_Window =
            XCreateSimpleWindow(m_Display, DefaultRootWindow(m_Display), 0, 0, 1, 1, 0, 0, 0);
        for (const char* name :
             {"XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished",
              "XdndLeave", "XdndSelection", "XdndActionCopy", "text/uri-list"})
            m_Atoms.push_back(XInternAtom(m_Display, name, False));
    }
    ~XdndSource() {
        if (m_Display) {
            XDestroyWindow(m_Display, m_Window);
            XCloseDisplay(m_Display);
        }
    }
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // Drags the files (absolute paths) to the screen point over target, a top-level window,
    // and drops them; success when the target took the drop and said it has finished.
    ::testing::AssertionResult Drop(Window target, Point at,
                                    const std::vector<std::string>& files) {
        if (!m_Display)
            return ::testing::AssertionFailure() << "no X connection for the drag";
        m_UriList.clear();
        for (const std::string& file : files)
            m_UriList += "file://" + file + "\r\n";
        const int version = AwareVersion(target);

        if (version < 3)
            return ::testing::AssertionFailure() << "the window does not take drops (XdndAware)";
        XSetSelectionOwner(m_Display, A(kSelection), m_Window, CurrentTime);

        Send(target, kEnter,
             {long(m_Window), long(std::min(version, 5)) << 24, long(A(kUriList)), 0, 0});
        Send(target, kPosition,
             {long(m_Window), 0, (long(at.x) << 16) | at.y, CurrentTime, long(A(kCopy))});
        XEvent status;
        if (!WaitFor(kStatus, status))
            return ::testing::AssertionFailure() << "no XdndStatus after XdndPosition";
        if (!(status.xclient.data.l[1] & 1)) {
            Send(target, kLeave, {long(m_Window), 0, 0, 0, 0});
            return ::testing::AssertionFailure() << "the window refused the drag";
        }
        Send(target, kDrop, {long(m_Window), 0, CurrentTime, 0, 0});
        XEvent finished;
        if (!WaitFor(kFinished, finished))
            return ::testing::AssertionFailure()
                   << "no XdndFinished after XdndDrop (the files asked for: " << m_Served << ")";
        if (m_Served == 0)
            return ::testing::AssertionFailure() << "the window never asked for the files";
        if (version >= 5 && !(finished.xclient.data.l[1] & 1))
            return ::testing::AssertionFailure() << "the window did not accept the drop";
        return ::testing::AssertionSuccess();
    }

private:
    enum {
        kAware,
        kEnter,
        kPosition,
        kStatus,
        kDrop,
        kFinished,
        kLeave,
        kSelection,
        kCopy,
        kUriList
    };
    ::Atom A(int which) const { return m_Atoms[static_cast<size_t>(which)]; }

    int AwareVersion(Window w) {
        ::Atom type = None;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        int version = 0;
        if (XGetWindowProperty(m_Display, w, A(kAware), 0, 1, False, XA_ATOM, &type, &format,
                               &count, &after, &data) == Success &&
            data && count == 1)
            version = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return version;
    }

    void Send(Window target, int message, std::vector<long> l) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = m_Display;
        e.xclient.window = target;
        e.xclient.message_type = A(message);
        e.xclient.format = 32;
        for (size_t i = 0; i < 5; ++i)
            e.xclient.data.l[i] = l[i];
        XSendEvent(m_Display, target, False, NoEventMask, &e);
        XFlush(m_Display);
    }

    // Answers the target's requests for the files until the message comes (or 8 s pass).
    bool WaitFor(int message, XEvent& out) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (std::chrono::steady_clock::now() < end) {
            while (XPending(m_Display)) {
                XEvent e;
                XNextEvent(m_Display, &e);
                if (e.type == SelectionRequest)
                    Serve(e.xselectionrequest);
                else if (e.type == ClientMessage && e.xclient.message_type == A(message)) {
                    out = e;
                    return true;
                }
            }
            struct timespec pause = {0, 2000000};
            nanosleep(&pause, nullptr);
        }
        return false;
    }

    void Serve(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = m_Display;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        if (request.target == A(kUriList) && request.property != None) {
            XChangeProperty(m_Display, request.requestor, request.property, request.target, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_UriList.data()),
                            static_cast<int>(m_UriList.size()));
            reply.xselection.property = request.property;
            ++m_Served;
        }
        XSendEvent(m_Display, request.requestor, False, NoEventMask, &reply);
        XFlush(m_Display);
    }

    Display* m_Display = nullptr;
    Window m_Window = 0;
    std::vector<::Atom> m_Atoms;
    std::string m_UriList;
    int m_Served = 0;
};

const char kTitle[] = " \xE2\x80\x94 ZORVShape Surface Editor";

}  // namespace

// A document dropped onto the canvas opens as Open opens it: the scene, the status, the title
// and the path that Save then writes to. A file that is no document is refused with Open's
// own message, and the scene, title and path stay; several files at once are refused.
TEST(Drop, ADocumentDroppedOnTheCanvasOpensAsOpenOpensIt) {
    App app;
    std::vector<Window> frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    const std::string doc = app.Dir() + "/dropped scene.xml";
    TestFiles::Write(wxString::FromUTF8(doc), Doc::File(Doc::NewSphere() + Doc::NewSphere()));
    XdndSource source;

    ASSERT_TRUE(source.Drop(frame.Id(), frame.CanvasCentre(), {doc}));
    ASSERT_TRUE(frame.WaitForStatus(4, "File open OK"));
    ASSERT_TRUE(frame.WaitForObjects(3));
    EXPECT_TRUE(
        WaitUntil([&] { return Title(frame.Id()) == "dropped scene.xml" + std::string(kTitle); },
                  "the title to name the dropped document"))
        << Title(frame.Id());
    // Save writes to the dropped document, as after Open.
    frame.Menu("alt+s", "s");  // a third sphere
    ASSERT_TRUE(frame.WaitForObjects(4));
    Key("ctrl+s");
    ASSERT_TRUE(frame.WaitForStatus(4, "File saved OK"));
    const std::string saved = TestFiles::Read(wxString::FromUTF8(doc));
    size_t spheres = 0;
    for (size_t at = saved.find("form = \"Sphere\""); at != std::string::npos;
         at = saved.find("form = \"Sphere\"", at + 1))
        ++spheres;
    EXPECT_EQ(spheres, 3u) << saved;

    // A file that is no document: Open's error box; scene, title and path stay.
    const std::string bad = app.Dir() + "/notes.xml";
    TestFiles::Write(wxString::FromUTF8(bad), "hello");
    ASSERT_TRUE(source.Drop(frame.Id(), frame.CanvasCentre(), {bad}));
    ASSERT_TRUE(WaitUntil([&] { return !WindowsTitled(app.Pid(), "XML open error").empty(); },
                          "the open error box"));
    Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return WindowsTitled(app.Pid(), "XML open error").empty(); },
                          "the open error box to close"));
    ASSERT_TRUE(frame.WaitForStatus(4, "Error when opening"));
    EXPECT_EQ(frame.Objects().size(), 4u);
    EXPECT_EQ(Title(frame.Id()), "dropped scene.xml" + std::string(kTitle));
    Key("ctrl+s");
    ASSERT_TRUE(frame.WaitForStatus(4, "File saved OK"));
    EXPECT_EQ(TestFiles::Read(wxString::FromUTF8(bad)), "hello");

    // Two files: which one was meant cannot be told; neither is opened.
    ASSERT_TRUE(source.Drop(frame.Id(), frame.CanvasCentre(), {bad, doc}));
    // The toolkit leaves a message box with the default caption untitled.
    ASSERT_TRUE(WaitUntil([&] { return !WindowsTitled(app.Pid(), "").empty(); },
                          "the message about two files"));
    Key("Return");
    ASSERT_TRUE(
        WaitUntil([&] { return WindowsTitled(app.Pid(), "").empty(); }, "the message to close"));
    EXPECT_EQ(frame.StatusField(4), "File saved OK");
    EXPECT_EQ(frame.Objects().size(), 4u);
    EXPECT_EQ(Title(frame.Id()), "dropped scene.xml" + std::string(kTitle));
}
