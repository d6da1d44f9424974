// zorvguibench: what a person waits for in the editor's real window, measured from outside
// the process: XTest input into the window, and the canvas's damage events (XDamage) as the
// moments its picture changed on the screen.
// Usage (the editor's main window shown on $DISPLAY):
//   zorvguibench drag X Y DX STEPS INTERVAL_MS   press at canvas point (X, Y) (negative: from
//                                                 the far side), move DX pixels right in STEPS
//                                                 motions, release
//   zorvguibench click X Y DX COUNT               COUNT clicks at (X, Y) and DX pixels right of
//                                                 it in turn
//   zorvguibench expose COUNT                     COUNT exposes of the unchanged canvas
//   zorvguibench free TIMEOUT_S [DIALOG]          presses Return (into the focused Open or Save
//                                                 As dialog, X window DIALOG), then the time
//                                                 until the window shows the scene and answers
//                                                 again, and when DIALOG was no longer shown
//   zorvguibench popup X Y TIMEOUT_S              clicks canvas point (X, Y) (the object
//                                                 selector's button, above the canvas), then
//                                                 the time until its list is shown and drawn,
//                                                 and until it has closed again after Escape
// Each prints one line of key=value figures in milliseconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Session {
    Display* display = nullptr;
    Window canvas = 0;
    int canvasX = 0, canvasY = 0;  // the canvas's origin on the root window
    int width = 0, height = 0;
    int damageEvent = 0;
    Damage damage = 0;
};

bool TitleIsEditor(Display* d, Window w) {
    char* name = nullptr;
    if (!XFetchName(d, w, &name) || !name)
        return false;
    const bool editor = std::strstr(name, "ZORVShape Surface Editor") != nullptr;
    XFree(name);
    return editor;
}

// The editor's main window: the first window titled as it is, depth first from root.
Window FindEditor(Display* d, Window w) {
    if (TitleIsEditor(d, w))
        return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = FindEditor(d, children[i]);
        if (children)
            XFree(children);
    }
    return found;
}

// The canvas: the largest viewable window below the main window (the OpenGL canvas is the
// one child that has an X window of its own).
void Largest(Display* d, Window w, Window& best, long& area) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
            const long size = static_cast<long>(a.width) * a.height;
            if (size > area) {
                area = size;
                best = children[i];
            }
            Largest(d, children[i], best, area);
        }
    }
    if (children)
        XFree(children);
}

// Windows come and go while the tree is walked (menus, tooltips, a closing dialog): an
// error about one that has gone is no reason to stop.
int IgnoreGoneWindow(Display*, XErrorEvent* e) {
    if (e->error_code != BadWindow && e->error_code != BadDrawable && e->error_code != BadMatch)
        std::fprintf(stderr, "zorvguibench: X error %d\n", e->error_code);
    return 0;
}

bool Open(Session& s) {
    s.display = XOpenDisplay(nullptr);
    if (!s.display)
        return false;
    XSetErrorHandler(IgnoreGoneWindow);
    const Window root = DefaultRootWindow(s.display);
    const Window editor = FindEditor(s.display, root);
    if (!editor) {
        std::fprintf(stderr, "zorvguibench: no editor window\n");
        return false;
    }
    long area = 0;
    Largest(s.display, editor, s.canvas, area);
    if (!s.canvas)
        return false;
    XWindowAttributes a;
    XGetWindowAttributes(s.display, s.canvas, &a);
    s.width = a.width;
    s.height = a.height;
    Window child;
    XTranslateCoordinates(s.display, s.canvas, root, 0, 0, &s.canvasX, &s.canvasY, &child);
    int error = 0;
    if (!XDamageQueryExtension(s.display, &s.damageEvent, &error)) {
        std::fprintf(stderr, "zorvguibench: the display has no DAMAGE extension\n");
        return false;
    }
    s.damage = XDamageCreate(s.display, s.canvas, XDamageReportRawRectangles);
    if (std::getenv("ZORV_GUIBENCH_VERBOSE"))
        std::fprintf(stderr, "editor 0x%lx canvas 0x%lx %dx%d at %d,%d\n", editor, s.canvas,
                     s.width, s.height, s.canvasX, s.canvasY);
    XSync(s.display, False);
    return true;
}

// Damage events until `until` (with first, until the first has come); returns the moments
// they arrived.
std::vector<Clock::time_point> Collect(Session& s, Clock::time_point until, bool first = false) {
    std::vector<Clock::time_point> seen;
    for (;;) {
        while (XPending(s.display)) {
            XEvent e;
            XNextEvent(s.display, &e);
            if (e.type == s.damageEvent + XDamageNotify)
                seen.push_back(Clock::now());
        }
        const double left = Ms(Clock::now(), until);
        if (left <= 0 || (first && !seen.empty()))
            return seen;
        pollfd p{ConnectionNumber(s.display), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min(left, 5.0)) + 1);
    }
}

// Damage events closer than this are one update of the picture (one swap may come in parts).
constexpr double kSameUpdateMs = 3.0;

std::vector<Clock::time_point> Updates(const std::vector<Clock::time_point>& events) {
    std::vector<Clock::time_point> updates;
    for (const auto& t : events)
        if (updates.empty() || Ms(updates.back(), t) > kSameUpdateMs)
            updates.push_back(t);
        else
            updates.back() = t;
    return updates;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void Move(Session& s, int x, int y) {
    XTestFakeMotionEvent(s.display, -1, s.canvasX + x, s.canvasY + y, CurrentTime);
    XFlush(s.display);
}

int Drag(Session& s, int x, int y, int dx, int steps, int interval) {
    // A negative coordinate counts from the canvas's far side.
    if (x < 0)
        x += s.width;
    if (y < 0)
        y += s.height;
    Move(s, x, y);
    Collect(s, Clock::now() + std::chrono::milliseconds(300));
    XTestFakeButtonEvent(s.display, 1, True, CurrentTime);
    XFlush(s.display);
    // The press picks and may repaint the selection.
    Collect(s, Clock::now() + std::chrono::milliseconds(1500));
    std::vector<Clock::time_point> events;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (int i = 1; i <= steps; ++i) {
        last = start + std::chrono::milliseconds(static_cast<long>(i) * interval);
        auto more = Collect(s, last);
        events.insert(events.end(), more.begin(), more.end());
        Move(s, x + dx * i / steps, y);
    }
    last = Clock::now();
    // The picture settles: no update for two seconds, or for twice the longest time between
    // updates so far when frames take longer than that (at most two minutes).
    const auto settled = [&](double quiet) {
        const std::vector<Clock::time_point> updates = Updates(events);
        double longest = updates.empty() ? Ms(start, Clock::now()) : Ms(start, updates.front());
        for (size_t i = 1; i < updates.size(); ++i)
            longest = std::max(longest, Ms(updates[i - 1], updates[i]));
        return quiet >= std::max(2000.0, 2.0 * longest);
    };
    for (double quiet = 0; !settled(quiet) && Ms(last, Clock::now()) < 120000;) {
        auto more = Collect(s, Clock::now() + std::chrono::milliseconds(100));
        events.insert(events.end(), more.begin(), more.end());
        quiet = more.empty() ? quiet + 100 : 0;
    }
    XTestFakeButtonEvent(s.display, 1, False, CurrentTime);
    XFlush(s.display);
    Collect(s, Clock::now() + std::chrono::milliseconds(1500));

    // The times between updates from the first motion until the picture has caught up with
    // the pointer: the wait for the first update, the updates while the pointer moves and
    // those that follow its last motion (the user still watches the object arrive).
    const std::vector<Clock::time_point> updates = Updates(events);
    std::vector<double> gaps;
    if (!updates.empty())
        gaps.push_back(Ms(start, updates.front()));
    for (size_t i = 1; i < updates.size(); ++i)
        gaps.push_back(Ms(updates[i - 1], updates[i]));
    const double maxGap = gaps.empty() ? -1 : *std::max_element(gaps.begin(), gaps.end());
    const double behind = updates.empty() ? -1 : Ms(last, updates.back());
    std::printf("canvas=%dx%d ", s.width, s.height);
    std::printf(
        "drag updates=%zu between_median=%.1f between_max=%.1f behind_at_stop=%.1f "
        "motions=%d drag_ms=%.1f\n",
        updates.size(), Median(gaps), maxGap, std::max(behind, 0.0), steps, Ms(start, last));
    return updates.empty() ? 1 : 0;
}

// Clicks at canvas point (X, Y) and DX pixels to its right in turn, as a person clicks: the
// release 80 ms after the press. Each click selects what lies under the pointer (or nothing),
// and the canvas shows the new selection: the time from the release (and from the press, the
// pick included) to the first change of the picture.
int Clicks(Session& s, int x, int y, int dx, int count) {
    if (x < 0)
        x += s.width;
    if (y < 0)
        y += s.height;
    std::vector<double> fromRelease, fromPress;
    int unchanged = 0;
    for (int i = 0; i < count; ++i) {
        Move(s, x + (i % 2) * dx, y);
        Collect(s, Clock::now() + std::chrono::milliseconds(300));
        const Clock::time_point pressed = Clock::now();
        XTestFakeButtonEvent(s.display, 1, True, CurrentTime);
        XFlush(s.display);
        std::vector<Clock::time_point> seen = Collect(s, pressed + std::chrono::milliseconds(80));
        const Clock::time_point released = Clock::now();
        XTestFakeButtonEvent(s.display, 1, False, CurrentTime);
        XFlush(s.display);
        while (seen.empty() && Ms(released, Clock::now()) < 10000)
            seen = Collect(s, Clock::now() + std::chrono::milliseconds(2));
        if (seen.empty()) {
            ++unchanged;
        } else {
            fromRelease.push_back(std::max(0.0, Ms(released, seen.front())));
            fromPress.push_back(Ms(pressed, seen.front()));
        }
        // The picture settles before the next click.
        while (!Collect(s, Clock::now() + std::chrono::milliseconds(500)).empty()) {
        }
    }
    std::printf(
        "canvas=%dx%d click release_median=%.1f release_max=%.1f press_median=%.1f "
        "press_max=%.1f unchanged=%d count=%d\n",
        s.width, s.height, Median(fromRelease),
        fromRelease.empty() ? -1.0 : *std::max_element(fromRelease.begin(), fromRelease.end()),
        Median(fromPress),
        fromPress.empty() ? -1.0 : *std::max_element(fromPress.begin(), fromPress.end()), unchanged,
        count);
    return fromRelease.empty() ? 1 : 0;
}

// An expose of the unchanged canvas, answered by its paint.
double AnswerExpose(Session& s, double timeoutMs, int settleMs = 50) {
    Collect(s, Clock::now() + std::chrono::milliseconds(settleMs));
    const Clock::time_point sent = Clock::now();
    XClearArea(s.display, s.canvas, 0, 0, 0, 0, True);
    XFlush(s.display);
    for (;;) {
        const auto seen = Collect(s, Clock::now() + std::chrono::milliseconds(2));
        if (!seen.empty())
            return Ms(sent, seen.front());
        if (Ms(sent, Clock::now()) > timeoutMs)
            return -1;
    }
}

int Exposes(Session& s, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(AnswerExpose(s, 5000));
    std::printf("expose median=%.2f max=%.2f count=%d\n", Median(times),
                *std::max_element(times.begin(), times.end()), count);
    return 0;
}

// Whether the canvas shows a scene: more than 2 % of a sample of its pixels are not the
// background grey (an empty scene shows only the small axis).
bool ShowsScene(Session& s) {
    XImage* image = XGetImage(s.display, s.canvas, 0, 0, s.width, s.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    long samples = 0, drawn = 0;
    for (int y = 0; y < s.height; y += 4)
        for (int x = 0; x < s.width; x += 4) {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const auto grey = [](int v) { return v == 127 || v == 128; };
            ++samples;
            if (!(grey(r) && grey(g) && grey(b)))
                ++drawn;
        }
    XDestroyImage(image);
    return drawn * 50 > samples;
}

// Exposes every 20 ms for ms: whether every one was answered within 100 ms.
constexpr double kStaysFreeMs = 1500;
bool StaysAnswering(Session& s, double ms) {
    const Clock::time_point start = Clock::now();
    while (Ms(start, Clock::now()) < ms) {
        const double answer = AnswerExpose(s, 100, 20);
        if (answer < 0)
            return false;
    }
    return true;
}

// Return into the focused dialog; once the canvas shows the scene, exposes every 20 ms
// until one is answered within 30 ms. The window is free again from the change of its
// picture that such an answer follows: the picture it showed once done (the scene opened,
// the hole the dialog left filled after the save) when the first expose is answered at once,
// else its first change after an expose went unanswered. (The answer itself comes up to a
// frame later: the toolkit paints at most once per display refresh; both are printed.) An
// expose answered while the dialog closes, before the open has begun, does not count, nor
// does an answer after which the window stops answering again within 1.5 s.
// With the dialog's window given, also the moment it was no longer shown (the toolkit's
// dialog has closed and the window's own work begins).
int Free(Session& s, double timeoutS, Window dialog) {
    const KeyCode ret = XKeysymToKeycode(s.display, XK_Return);
    const Clock::time_point start = Clock::now();
    double closed = -1;
    const auto watchDialog = [&]() {
        XWindowAttributes a;
        if (dialog != 0 && closed < 0 &&
            (!XGetWindowAttributes(s.display, dialog, &a) || a.map_state != IsViewable))
            closed = Ms(start, Clock::now());
    };
    XTestFakeKeyEvent(s.display, ret, True, CurrentTime);
    XTestFakeKeyEvent(s.display, ret, False, CurrentTime);
    XFlush(s.display);
    // The last change of the picture the window made unasked (none: it was busy).
    Clock::time_point changed{};
    while (Ms(start, Clock::now()) < timeoutS * 1000) {
        // At the first change of the picture, not at the end of a 20 ms wait for one.
        const auto seen = Collect(s, Clock::now() + std::chrono::milliseconds(20), true);
        watchDialog();
        if (!seen.empty() && ShowsScene(s)) {
            changed = seen.back();
            break;
        }
    }
    while (Ms(start, Clock::now()) < timeoutS * 1000) {
        // Late answers to exposes that went unanswered: the window's first change since.
        const auto late = Collect(s, Clock::now());
        if (!late.empty() && changed == Clock::time_point{})
            changed = late.front();
        const Clock::time_point sent = Clock::now();
        const double answer = AnswerExpose(s, 20, 0);
        watchDialog();
        if (answer >= 0 && answer < 30) {
            const double answered = Ms(start, sent) + answer;
            const double free = changed == Clock::time_point{} ? answered : Ms(start, changed);
            // Free means it stays free: work the window does after its first answer (at idle
            // time, say) makes it stop answering again, and the window is free after that.
            if (!StaysAnswering(s, kStaysFreeMs)) {
                changed = Clock::time_point{};
                continue;
            }
            std::printf("free after_return=%.1f answered=%.1f", free, answered);
            if (dialog != 0)
                std::printf(" dialog_closed=%.1f after_dialog=%.1f", closed,
                            closed < 0 ? -1.0 : free - closed);
            std::printf("\n");
            return 0;
        }
        if (answer < 0)
            changed = Clock::time_point{};  // busy: the next change decides
    }
    std::printf("free after_return=-1\n");
    return 1;
}

// The root's children that are viewable override-redirect windows: the popups on show.
std::vector<Window> ShownPopups(Display* d) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    std::vector<Window> shown;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
                a.map_state == IsViewable)
                shown.push_back(children[i]);
        }
        if (children)
            XFree(children);
    }
    return shown;
}

// A click on the selector's button: the time until its list window is viewable, until that
// window's first picture (its first damage after mapping, the list drawn), and after Escape
// until it is gone again. The list is the popup that comes up and stays: one that is mapped
// and gone again within kStaysMs (a toolkit's popup put up and replaced by another) is not
// it. A popup window the toolkit keeps and maps again counts as new at every opening.
int Popup(Session& s, int x, int y, double timeoutS) {
    constexpr double kStaysMs = 150;
    struct Seen {
        Window window;
        double shown, drawn;
        Damage damage;
    };
    const std::vector<Window> before = ShownPopups(s.display);
    Move(s, x, y);
    Collect(s, Clock::now() + std::chrono::milliseconds(300));
    const Clock::time_point start = Clock::now();
    XTestFakeButtonEvent(s.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(s.display, 1, False, CurrentTime);
    XFlush(s.display);
    std::vector<Seen> seen;
    const Seen* list = nullptr;
    while (!list && Ms(start, Clock::now()) < timeoutS * 1000) {
        const std::vector<Window> now = ShownPopups(s.display);
        const double t = Ms(start, Clock::now());
        for (Window w : now)
            if (std::find(before.begin(), before.end(), w) == before.end() &&
                std::none_of(seen.begin(), seen.end(),
                             [w](const Seen& e) { return e.window == w; }))
                seen.push_back({w, t, -1, XDamageCreate(s.display, w, XDamageReportNonEmpty)});
        while (XPending(s.display)) {
            XEvent e;
            XNextEvent(s.display, &e);
            if (e.type != s.damageEvent + XDamageNotify)
                continue;
            const Window drawable = reinterpret_cast<XDamageNotifyEvent*>(&e)->drawable;
            for (Seen& e2 : seen)
                if (e2.window == drawable && e2.drawn < 0)
                    e2.drawn = Ms(start, Clock::now());
        }
        for (const Seen& e : seen)
            if (e.drawn >= 0 && t - e.drawn >= kStaysMs &&
                std::find(now.begin(), now.end(), e.window) != now.end())
                list = &e;
        pollfd p{ConnectionNumber(s.display), POLLIN, 0};
        poll(&p, 1, 1);
    }
    for (const Seen& e : seen)
        XDamageDestroy(s.display, e.damage);
    if (!list) {
        std::printf("popup shown=-1\n");
        return 1;
    }
    const Clock::time_point escape = Clock::now();
    const KeyCode esc = XKeysymToKeycode(s.display, XK_Escape);
    XTestFakeKeyEvent(s.display, esc, True, CurrentTime);
    XTestFakeKeyEvent(s.display, esc, False, CurrentTime);
    XFlush(s.display);
    double closed = -1;
    while (closed < 0 && Ms(escape, Clock::now()) < timeoutS * 1000) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(s.display, list->window, &a) || a.map_state != IsViewable)
            closed = Ms(escape, Clock::now());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("popup shown=%.1f drawn=%.1f closed_after_escape=%.1f\n", list->shown, list->drawn,
                closed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Session s;
    if (argc < 2 || !Open(s)) {
        std::fprintf(stderr,
                     "usage: zorvguibench drag X Y DX STEPS INTERVAL_MS | click X Y DX COUNT | "
                     "expose COUNT | free TIMEOUT_S [DIALOG] | popup X Y TIMEOUT_S\n");
        return 2;
    }
    const std::string mode = argv[1];
    int result = 2;
    if (mode == "drag" && argc == 7)
        result = Drag(s, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                      std::atoi(argv[5]), std::atoi(argv[6]));
    else if (mode == "click" && argc == 6)
        result = Clicks(s, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        std::atoi(argv[5]));
    else if (mode == "expose" && argc == 3)
        result = Exposes(s, std::atoi(argv[2]));
    else if (mode == "free" && (argc == 3 || argc == 4))
        result = Free(s, std::atof(argv[2]), argc == 4 ? std::strtoul(argv[3], nullptr, 0) : 0);
    else if (mode == "popup" && argc == 5)
        result = Popup(s, std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
    XDamageDestroy(s.display, s.damage);
    XCloseDisplay(s.display);
    return result;
}
