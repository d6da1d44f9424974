// The desktop harness: Xvfb and openbox started once for the test program, the program run
// in its own process group, XTest input, window-tree queries and window captures.
#include "Desktop.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "ScreenCapture.h"
#include "Wait.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// Owns the two child processes and the display connection. The initial -1 and null mark what has
// not been started, so a Server left half built by a failed start can still be destroyed. The
// connection is closed first, then the window manager ends before the server it depends on.
struct Server {
    pid_t xvfb = -1, wm = -1;
    std::string name;
    Display* display = nullptr;

    ~Server() {
        if (display != nullptr)
            XCloseDisplay(display);
        for (pid_t pid : {wm, xvfb}) {
            // A pid of -1 must not reach kill, which would take it as every process the user may
            // signal.
            if (pid > 0) {
                kill(pid, SIGTERM);
                // Waiting reaps the child, and it makes sure the window manager has gone before
                // the X server is told to stop.
                waitpid(pid, nullptr, 0);
            }
        }
    }
};

// WaitUntil uses this pointer instead of TheDisplay() because StartServer itself waits while the
// static in TheServer is still being initialised; entering that initialisation again is undefined.
Display* g_Display = nullptr;  // set once the server is up

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sends the child's output nowhere: the servers and the window manager talk a lot.
void Quiet() {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    close(null);
}

// Returns a Server even when a step fails, holding whatever was started so far; a null display
// tells that the start did not succeed. Runs once, from TheServer.
Server* StartServer() {
    auto* server = new Server;
    int fds[2];
    if (pipe(fds) != 0)
        return server;
    server->xvfb = fork();
    if (server->xvfb == 0) {
        close(fds[0]);
        Quiet();
        // With -displayfd the server picks a free display number itself and writes it to this
        // descriptor, so parallel runs do not collide. A descriptor from pipe() stays open across
        // exec.
        const std::string fd = std::to_string(fds[1]);
        // Room for a 1024 x 768 canvas at twice the scale.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2400x1900x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached when exec fails. _exit skips the exit handlers and static destructors that the
        // forked copy shares with the test program.
        _exit(127);
    }
    // The parent's copy of the write end has to go, or the read below would not see the end of the
    // pipe if Xvfb died without writing.
    close(fds[1]);
    char buffer[32] = {};
    ssize_t got = 0, n;
    // The number may arrive in pieces, so reading goes on until the newline, the end of the pipe
    // or 31 bytes; the last byte of the buffer stays zero as terminator. "99" and a newline become
    // the display name ":99".
    while (got < 31 && (n = read(fds[0], buffer + got, 31 - got)) > 0) {
        got += n;
        if (std::strchr(buffer, '\n'))
            break;
    }
    close(fds[0]);
    server->name = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
    server->display = XOpenDisplay(server->name.c_str());
    if (server->display == nullptr)
        return server;
    g_Display = server->display;

    server->wm = fork();
    if (server->wm == 0) {
        Quiet();
        // Set in the child, so the test program's own environment stays as it was.
        setenv("DISPLAY", server->name.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // openbox is ready when it has announced itself on the root window.
    Display* d = server->display;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    WaitUntil(
        [&] {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            const bool found =
                XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &after, &data) == Success &&
                count == 1;
            // Xlib allocates the data anew on each poll, so it is freed here whether or not the
            // property matched.
            if (data)
                XFree(data);
            return found;
        },
        "openbox to announce itself on the root window");
    return server;
}

// The first call starts the servers and later calls share them. Being a function static, the
// Server is destroyed when the test program exits normally, which stops both children.
Server& TheServer() {
    static std::unique_ptr<Server> server(StartServer());
    return *server;
}

Atom A(const char* name) {
    return XInternAtom(TheDisplay(), name, False);
}

// Reads a list of 32-bit items. A missing property, another type or a window that has gone gives
// an empty list, so callers need no separate error path.
std::vector<unsigned long> LongsProperty(Window w, const char* name, Atom type) {
    std::vector<unsigned long> values;
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(TheDisplay(), w, A(name), 0, 4096, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands out format 32 items as C longs, eight bytes each on 64-bit Linux, so reading
        // them as 32-bit integers would split every value in two.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

// X errors for windows that vanish between a query and the next are expected here.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the test program. Returning lets the failed call report
    // through its own result, which the queries here check.
    return 0;
}

// Sends the queued requests and waits until the server has handled them; False keeps the events
// already received in the queue.
void Sync() {
    XSync(TheDisplay(), False);
}

bool Exists(Window w) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(TheDisplay(), w, &attributes) != 0;
}

// A wait for a state of window w that stops as soon as w is gone (its program has ended), which
// the failure then says.
::testing::AssertionResult WaitOnWindow(Window w, const std::function<bool()>& cond,
                                        const std::string& what, int ms) {
    bool gone = false;
    ::testing::AssertionResult waited = WaitUntil(
        [&] {
            // The condition is tried before the window is checked, so a state reached just as the
            // program ends still counts.
            if (cond())
                return true;
            gone = !Exists(w);
            return gone;
        },
        what, ms);
    // The poll also ends with success when the window is gone, so this has to be told apart before
    // its result is passed on.
    if (gone)
        return ::testing::AssertionFailure()
               << "the window is gone (has the program ended?) while waiting for " << what;
    return waited;
}

}  // namespace

// The error handler is installed before the first call of TheServer(), so it already covers the
// requests made during startup.
Display* TheDisplay() {
    static const bool handler = [] {
        XSetErrorHandler(IgnoreErrors);
        return true;
    }();
    (void)handler;
    return TheServer().display;
}

::testing::AssertionResult WaitUntil(const std::function<bool()>& cond, const std::string& what,
                                     int ms) {
    // The display is synchronised between polls once it exists; before that the step does nothing.
    return PollUntil(cond, what, ms, [] {
        if (g_Display != nullptr)
            XSync(g_Display, False);
    });
}

// Accepts any type as long as the items are bytes, since text properties come as STRING or
// UTF8_STRING. The length is given in units of four bytes, so up to 4 MiB are read. A missing
// property and an empty one both give an empty string.
std::string TextProperty(Window w, const char* name) {
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(TheDisplay(), w, A(name), 0, 1 << 20, False, AnyPropertyType, &actual,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

// The UTF-8 name is preferred; WM_NAME is the older property, used when the first is missing or
// empty.
std::string Title(Window w) {
    std::string title = TextProperty(w, "_NET_WM_NAME");
    return title.empty() ? TextProperty(w, "WM_NAME") : title;
}

Rect RootRect(Window w) {
    Display* d = TheDisplay();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes))
        return {};
    int x = 0, y = 0;
    Window child;
    // The position in the attributes is relative to the parent, which is the window manager's
    // frame once it has reparented the window. Translating the window's own origin gives root
    // coordinates, without title bar and borders.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::vector<Window> WindowsTitled(pid_t pid, const std::string& title) {
    std::vector<Window> found;
    for (unsigned long w :
         LongsProperty(DefaultRootWindow(TheDisplay()), "_NET_CLIENT_LIST", XA_WINDOW)) {
        // The process id tells apart windows with the same title from two programs. A window
        // without the property gives an empty list and is passed over.
        const auto pids = LongsProperty(w, "_NET_WM_PID", XA_CARDINAL);
        if (pids.size() == 1 && static_cast<pid_t>(pids[0]) == pid && Title(w) == title)
            found.push_back(w);
    }
    return found;
}

// Menus bypass the window manager and so are missing from its client list; they are looked for
// among the direct children of the root window instead.
std::vector<Window> Popups(const std::string& type) {
    Display* d = TheDisplay();
    std::vector<Window> found;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return found;
    // The caller passes the end of the name: "POPUP_MENU" becomes _NET_WM_WINDOW_TYPE_POPUP_MENU.
    const Atom wanted = A(("_NET_WM_WINDOW_TYPE_" + type).c_str());
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes attributes;
        // Besides ordinary windows this drops menus that exist but are not shown, and windows that
        // vanished after the tree was read.
        if (!XGetWindowAttributes(d, children[i], &attributes) || !attributes.override_redirect ||
            attributes.map_state != IsViewable)
            continue;
        const auto types = LongsProperty(children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM);
        if (!types.empty() && types[0] == wanted)
            found.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

// Searches depth first, a window before its children, and stops at the first non-empty property.
// Returns 0 when none has it, so a property set to empty text counts as absent.
Window FindWithProperty(Window w, const char* name) {
    if (!TextProperty(w, name).empty())
        return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(TheDisplay(), w, &root, &parent, &children, &n))
        for (unsigned int i = 0; i < n && found == 0; ++i)
            found = FindWithProperty(children[i], name);
    if (children)
        XFree(children);
    return found;
}

namespace {

void RootMessage(Window w, const char* type, long l0, long l1) {
    Display* d = TheDisplay();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = A(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    // Requests to the window manager go to the root window with these two masks; the manager
    // selects for them there. The window concerned travels inside the event.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    Sync();
}

}  // namespace

// The 2 is the EWMH source indication for a direct user action, as opposed to a request by an
// ordinary application.
void CloseByWindowManager(Window w) {
    RootMessage(w, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

Window ActiveWindow() {
    const auto active =
        LongsProperty(DefaultRootWindow(TheDisplay()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active[0];
}

// By the EWMH convention the list runs from the bottom window to the top one.
std::vector<Window> StackingOrder() {
    std::vector<Window> order;
    for (const unsigned long w :
         LongsProperty(DefaultRootWindow(TheDisplay()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        order.push_back(static_cast<Window>(w));
    return order;
}

namespace {

// GTK turns two presses of one button within its double-click time and distance into a
// double click; presses at one spot are kept that far apart.
Clock::time_point g_LastPress;
// Starts far off the screen so that the first press is not taken as near an earlier one.
Point g_LastPressAt{-100, -100};
// The last position set by MoveTo, in root coordinates. Press measures its distance from this, so
// the pointer has to be moved through MoveTo.
Point g_Pointer;

}  // namespace

void MoveTo(Point p) {
    XTestFakeMotionEvent(TheDisplay(), -1, p.x, p.y, CurrentTime);
    g_Pointer = p;
    Sync();
}

void Press(int button) {
    // Both axes must be within 8 pixels for the delay to apply. A press 100 ms after the last one
    // at the same spot sleeps for the remaining 350 ms; one 9 pixels away goes out at once. The
    // button is not compared, so a different button waits too.
    if (std::abs(g_Pointer.x - g_LastPressAt.x) <= 8 &&
        std::abs(g_Pointer.y - g_LastPressAt.y) <= 8) {
        const auto since = Clock::now() - g_LastPress;
        const auto apart = std::chrono::milliseconds(450);
        if (since < apart)
            std::this_thread::sleep_for(apart - since);
    }
    XTestFakeButtonEvent(TheDisplay(), button, True, CurrentTime);
    g_LastPress = Clock::now();
    g_LastPressAt = g_Pointer;
    Sync();
}

void Release(int button) {
    XTestFakeButtonEvent(TheDisplay(), button, False, CurrentTime);
    Sync();
}

void Click(Point p, int button) {
    MoveTo(p);
    Press(button);
    Release(button);
}

void Drag(Point a, Point b, int button) {
    MoveTo(a);
    Press(button);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the rounding from adding up, and step 10 lands exactly
        // on b: a distance of 25 gives offsets 2, 5, 7, 10 and so on to 25.
        MoveTo({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
        Pause(15);  // lets the program see each step as a motion of its own
    }
    Release(button);
}

namespace {

// Letters and digits are their own keysym names, but punctuation and the short modifier names need
// the table. The result names a physical key without its shift state, which is why Type adds shift
// for an underscore.
KeyCode CodeOf(const std::string& name) {
    static const std::map<std::string, std::string> kAliases = {
        {"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"shift", "Shift_L"}, {".", "period"},
        {"-", "minus"},        {"/", "slash"},   {" ", "space"},       {"_", "underscore"}};
    const auto alias = kAliases.find(name);
    const KeySym sym =
        XStringToKeysym(alias != kAliases.end() ? alias->second.c_str() : name.c_str());
    return XKeysymToKeycode(TheDisplay(), sym);
}

void KeyEvent(KeyCode code, bool down) {
    XTestFakeKeyEvent(TheDisplay(), code, down ? True : False, CurrentTime);
    Sync();
}

}  // namespace

// Each key goes down in the order written and stays down until the whole chord is pressed, so
// modifiers have to come first, as in "ctrl+shift+s".
void Key(const std::string& chord) {
    std::vector<KeyCode> codes;
    std::stringstream parts(chord);
    std::string part;
    while (std::getline(parts, part, '+'))
        codes.push_back(CodeOf(part.empty() ? "+" : part));
    for (KeyCode code : codes)
        KeyEvent(code, true);
    // Released in reverse, so the modifiers are still held when the main key comes up.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        KeyEvent(*it, false);
}

void Type(const std::string& text) {
    for (char c : text) {
        const std::string key(1, c);
        // Capitals become shift and the small letter: "A" is sent as "shift+a". tolower leaves the
        // underscore as it is, and CodeOf then finds it in its table.
        if (c == '_' || (c >= 'A' && c <= 'Z'))
            Key("shift+" + std::string(1, static_cast<char>(std::tolower(c))));
        else
            Key(key);
    }
}

int Image::Count(Rect r, const std::function<bool(int, int, int)>& pred) const {
    int n = 0;
    // The rectangle is clipped to the picture, so one that reaches over an edge, or lies wholly
    // outside, does not read past the pixels.
    for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x) {
            const std::uint8_t* p = At(x, y);
            if (pred(p[0], p[1], p[2]))
                ++n;
        }
    return n;
}

// The mean position of the matching pixels, rounded down, or (-1, -1) if there are none. The point
// need not match itself: for a ring it falls in the hole.
Point Image::Centroid(Rect r, const std::function<bool(int, int, int)>& pred) const {
    long sx = 0, sy = 0, n = 0;
    for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x) {
            const std::uint8_t* p = At(x, y);
            if (pred(p[0], p[1], p[2])) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    if (n == 0)
        return {-1, -1};
    return {static_cast<int>(sx / n), static_cast<int>(sy / n)};
}

Point Image::Nearest(Point p, const std::function<bool(int, int, int)>& pred) const {
    // Searches square rings of growing radius, so distance here is the larger of the x and y
    // offsets, not the straight line. Within a ring the first match in reading order wins. For a
    // start inside the picture, these radii reach every pixel.
    for (int r = 0; r < std::max(w, h); ++r)
        for (int y = p.y - r; y <= p.y + r; ++y)
            for (int x = p.x - r; x <= p.x + r; ++x) {
                // Skips the inside of the square, which smaller radii have already covered, and
                // positions outside the picture.
                if (std::max(std::abs(x - p.x), std::abs(y - p.y)) != r || x < 0 || y < 0 ||
                    x >= w || y >= h)
                    continue;
                const std::uint8_t* c = At(x, y);
                if (pred(c[0], c[1], c[2]))
                    return {x, y};
            }
    return {-1, -1};
}

bool Image::SavePng(const std::string& path) const {
    const std::string command = "convert ppm:- png:'" + path + "'";
    FILE* out = popen(command.c_str(), "w");
    if (out == nullptr)
        return false;
    // A binary PPM is just this header followed by the raw RGB bytes, so the picture can be piped
    // to ImageMagick without a temporary file.
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    std::fwrite(rgb.data(), 1, rgb.size(), out);
    // pclose waits for convert to finish, so the file is complete when this returns true.
    return pclose(out) == 0;
}

Image Capture(Window w) {
    return Image(CaptureScreen(TheServer().name, w));
}

// Asks for two successive captures that are equal and both pass the test, which rules out a
// picture caught halfway through drawing. On a timeout the Image returned is still the default
// one, and that is the caller's sign of failure.
Image CaptureWhen(Window w, const std::function<bool(const Image&)>& shows, int ms) {
    Image last;
    Image settled;
    WaitUntil(
        [&] {
            Image now = Capture(w);
            const bool same =
                now.Ok() && shows(now) && now.w == last.w && now.h == last.h && now.rgb == last.rgb;
            // Kept on every poll, matching or not, because the next capture is compared with it.
            last = std::move(now);
            if (same)
                settled = last;
            return same;
        },
        "a capture of the window that shows what the test looks for, twice alike", ms);
    return settled;
}

App::App(const std::map<std::string, std::string>& env, int processors) {
    // Starts the servers before the fork. Otherwise the child would start a pair of its own when
    // it asks for the display name.
    TheDisplay();
    char dir[] = "/tmp/zorv-desktop-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return;
    m_Dir = dir;
    m_Pid = fork();
    if (m_Pid == 0) {
        // A process group of its own lets the destructor signal the program together with any
        // children it starts.
        setpgid(0, 0);
        // The program runs in its temporary directory, so the log and files it writes by relative
        // path are removed with it.
        if (chdir(m_Dir.c_str()) != 0)
            _exit(126);
        const int log = open("log.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        close(log);
        setenv("DISPLAY", TheServer().name.c_str(), 1);
        // Settings are held in memory, so the run neither depends on nor changes the user's stored
        // desktop settings.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // Mesa then renders on the processor, so the pictures do not depend on a graphics card.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        // Scale factors of the surrounding session would change window sizes. They are cleared
        // before the caller's variables are applied, so a test can still set a scale on purpose.
        unsetenv("GDK_SCALE");
        unsetenv("GDK_DPI_SCALE");
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        if (processors > 0) {
            cpu_set_t all, some;
            CPU_ZERO(&some);
            // Picks from the processors this process may already use, as a container may not allow
            // the lowest numbers. With processors = 2 and 4 to 7 allowed, the program gets 4 and
            // 5. The choice survives the exec.
            if (sched_getaffinity(0, sizeof all, &all) == 0)
                for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < processors; ++cpu)
                    if (CPU_ISSET(cpu, &all)) {
                        CPU_SET(cpu, &some);
                        ++kept;
                    }
            if (sched_setaffinity(0, sizeof some, &some) != 0)
                _exit(125);
        }
        // ZORV_DESKTOP_BINARY runs the suite against another build (an older one, say).
        const char* other = std::getenv("ZORV_DESKTOP_BINARY");
        const char* binary = other != nullptr && *other != '\0' ? other : ZORV_BINARY;
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
}

App::~App() {
    // Ends the program in two stages: a polite signal with three seconds to react, then SIGKILL to
    // the whole group. The directory is removed after that, when the program no longer writes to
    // it.
    if (m_Pid > 0 && Running()) {
        kill(-m_Pid, SIGTERM);
        int status;
        if (!WaitForExit(3000, status)) {
            kill(-m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    if (!m_Dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
}

bool App::Running() {
    int status;
    // A result of 0 means the child is still running. If it has ended, this call reaps it and
    // discards its status, so a later WaitForExit finds no child left to wait for.
    return m_Pid > 0 && waitpid(m_Pid, &status, WNOHANG) == 0;
}

::testing::AssertionResult App::WaitForExit(int ms, int& status) {
    bool ended = false;
    ::testing::AssertionResult waited = WaitUntil(
        [&] {
            const pid_t r = waitpid(m_Pid, &status, WNOHANG);
            ended = (r == m_Pid);
            // An error from waitpid also ends the poll, since waiting longer cannot help; the code
            // below turns it into a failure.
            return ended || r < 0;
        },
        "the program to end", ms);
    if (ended)
        m_Pid = -1;
    else if (waited)
        return ::testing::AssertionFailure() << "the program could not be waited for";
    return waited;
}

// Unlike WindowsTitled this matches part of the title, and it is limited to this program's own
// windows.
std::vector<Window> App::WindowsTitledLike(const std::string& part) {
    std::vector<Window> found;
    for (unsigned long w :
         LongsProperty(DefaultRootWindow(TheDisplay()), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto pids = LongsProperty(w, "_NET_WM_PID", XA_CARDINAL);
        if (pids.size() == 1 && static_cast<pid_t>(pids[0]) == m_Pid &&
            Title(w).find(part) != std::string::npos)
            found.push_back(w);
    }
    return found;
}

std::vector<Window> App::WaitForFrames(size_t n, int ms) {
    std::vector<Window> frames;
    // The outcome of the wait is not returned: after a timeout the frames seen at the last poll
    // come back, so callers have to check how many they got.
    WaitUntil(
        [&] {
            frames = Frames();
            if (frames.size() != n || Controllers().size() != n)
                return false;
            // Each frame's canvas publishes its status once it exists.
            for (Window f : frames)
                if (FindWithProperty(f, "_ZORV_STATUS") == 0)
                    return false;
            return true;
        },
        std::to_string(n) + " main windows and controllers", ms);
    // Known windows first, in the order they appeared.
    std::vector<Window> ordered;
    // The manager's list need not keep the order of earlier calls. With A and B known and C, B, A
    // found, the result is A, B, C; a window that has closed drops out. Indexes a test holds thus
    // stay valid while no earlier window closes.
    for (Window k : m_Known)
        for (Window f : frames)
            if (f == k)
                ordered.push_back(f);
    for (Window f : frames)
        if (std::find(ordered.begin(), ordered.end(), f) == ordered.end())
            ordered.push_back(f);
    m_Known = ordered;
    return ordered;
}

// The canvas is found by the status property it publishes, so a Frame should be made after
// WaitForFrames has seen it; before that the canvas would be 0.
Frame::Frame(Window w, int scale)
    : m_Window(w), m_Canvas(FindWithProperty(w, "_ZORV_STATUS")), m_Scale(scale) {}

// Takes canvas units and gives root pixels: x = 10 at scale 2 on a canvas starting at 100 gives
// 120. The rectangle is read on each call, so the window may have moved in between.
Point Frame::At(int x, int y) const {
    const Rect r = CanvasRect();
    return {r.x + x * m_Scale, r.y + y * m_Scale};
}

::testing::AssertionResult Frame::Hover(int x, int y) const {
    char expected[64];
    // The text must match the field to the last blank: %3i pads to three places, so 5 is written
    // with two leading spaces.
    std::snprintf(expected, sizeof expected, "MouseX = %3i :: MouseY = %3i", x, y);
    // A motion can be lost (into a window still being mapped), so the pointer is moved again
    // when the field does not follow; but a busy canvas (a drag's frames under load) shows
    // the motion late, so each attempt waits twice as long as the one before.
    int wait = 400;
    // The five waits are 400, 800, 1600, 3200 and 6400 ms, 12.4 seconds at the longest.
    for (int attempt = 0; attempt < 5; ++attempt, wait *= 2) {
        if (attempt % 2 == 1)
            MoveTo(At(x + 1, y));  // the same position again would be no motion
        MoveTo(At(x, y));
        if (WaitUntil([&] { return StatusField(3) == expected; }, "the motion in status field 3",
                      wait))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "waited five times for status field 3 to read \"" << expected << "\" (it reads \""
           << StatusField(3) << "\")";
}

// Empty lines in the middle are kept, so a blank status field does not shift the ones after it. A
// final newline adds no extra line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Frame::StatusFields() const {
    return SplitLines(TextProperty(m_Canvas, "_ZORV_STATUS"));
}

std::string Frame::StatusField(int i) const {
    const auto fields = StatusFields();
    // A field that is not there reads as empty text, so the polls can compare it before the
    // program has published anything.
    return i < static_cast<int>(fields.size()) ? fields[i] : std::string();
}

std::vector<std::string> Frame::Objects() const {
    const std::string text = TextProperty(m_Canvas, "_ZORV_OBJECTS");
    // Without a published list the scene counts as holding this one entry, so a count of 1 fits a
    // scene with nothing added.
    if (text.empty())
        return {"Coordinate system"};
    return SplitLines(text);
}

::testing::AssertionResult Frame::WaitForStatus(int i, const std::string& text, int ms) const {
    ::testing::AssertionResult waited = WaitOnWindow(
        m_Canvas, [&] { return StatusField(i) == text; },
        "status field " + std::to_string(i) + " to read \"" + text + "\"", ms);
    // The field is read again after the wait, so the failure shows what it held then.
    if (!waited)
        waited << " (it reads \"" << StatusField(i) << "\")";
    return waited;
}

::testing::AssertionResult Frame::WaitForObjects(size_t n, int ms) const {
    ::testing::AssertionResult waited = WaitOnWindow(
        m_Canvas, [&] { return Objects().size() == n; },
        std::to_string(n) + " objects in the scene", ms);
    if (!waited)
        waited << " (there are " << Objects().size() << ")";
    return waited;
}

::testing::AssertionResult Frame::Spins() const {
    // Has to be read before the key is sent, or a quick reaction would already be in it and no
    // change would be seen.
    const std::string before = StatusField(2);
    Key("Right");
    return WaitUntil(
        [&] { return StatusField(2) != before; },
        "the Right key to turn the selection (status field 2 to change from \"" + before + "\")",
        3000);
}

::testing::AssertionResult Frame::Activate() const {
    // As a person does it: a click on the title bar. The window manager may still be moving
    // the focus after a window closed; let it settle first.
    Window settled = 0;
    WaitUntil(
        [&] {
            const Window now = ActiveWindow();
            // Two polls in a row must name the same window; 0, meaning no active window, does not
            // count as settled.
            const bool same = now != 0 && now == settled;
            settled = now;
            return same;
        },
        "the focus to settle", 2000);
    const Rect r = RootRect(m_Window);
    // The rectangle leaves out the window manager's decoration, so 10 pixels above its top edge
    // falls on the title bar.
    Click({r.x + r.w / 2, r.y - 10});
    return WaitUntil([&] { return ActiveWindow() == m_Window; },
                     "the window to be active after a click on its title bar");
}

void Frame::Menu(const std::string& menuChord, const std::string& itemKey) const {
    Key(menuChord);
    // The item key must wait for the open menu, or it would go to the main window. The second wait
    // keeps the next input from landing in a menu that is still closing.
    WaitUntil([] { return !Popups("DROPDOWN_MENU").empty() || !Popups("POPUP_MENU").empty(); },
              "the menu of " + menuChord + " to open", 3000);
    Key(itemKey);
    WaitUntil([] { return Popups("DROPDOWN_MENU").empty() && Popups("POPUP_MENU").empty(); },
              "the menu to close after " + itemKey, 3000);
}

}  // namespace desktop
