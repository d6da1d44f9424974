// Desktop test harness: the built program on a display of its own with a real window manager
// (Xvfb and openbox), driven with XTest input through the X server, observed through the X
// window tree, the window properties the program publishes (_ZORV_STATUS, _ZORV_OBJECTS),
// window captures (XGetImage) and the files it writes. Every step waits for a state; none
// sleeps for a fixed time.
#pragma once

#include <sys/types.h>

// Before Xlib.h, whose macros (None, Bool) would otherwise rename the test framework's names.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScreenCapture.h"

#include <X11/Xlib.h>

namespace desktop {

// The display of the test program: Xvfb with openbox, started on first use, ended at exit.
Display* TheDisplay();

struct Point {
    int x = 0, y = 0;
};
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    Point Centre() const { return {x + w / 2, y + h / 2}; }
};

// Polls cond every few milliseconds (flushing the X connection) for up to ms, as PollUntil
// (Wait.h): success when it held, otherwise a failure that says "waited <ms> ms for <what>". what
// names the state waited for, as the failure should read ("the Save As dialog to open").
::testing::AssertionResult WaitUntil(const std::function<bool()>& cond, const std::string& what,
                                     int ms = 8000);

// Window tree.
std::string Title(Window w);
Rect RootRect(Window w);  // position on the screen and size, physical pixels
// Top-level windows (as the window manager lists them) of process pid titled title.
std::vector<Window> WindowsTitled(pid_t pid, const std::string& title);
// The viewable override-redirect windows (menus, combo lists, tooltips) whose window type
// is _NET_WM_WINDOW_TYPE_<type> (POPUP_MENU, COMBO, TOOLTIP, ...).
std::vector<Window> Popups(const std::string& type);
// A text property of w ("" when absent).
std::string TextProperty(Window w, const char* name);
// The first window at or below w that has the property name; 0 if none.
Window FindWithProperty(Window w, const char* name);
// Asks the window manager to close w as its close box does.
void CloseByWindowManager(Window w);
Window ActiveWindow();
// The window manager's top-level windows from bottom to top (_NET_CLIENT_LIST_STACKING).
std::vector<Window> StackingOrder();

// XTest input; positions are screen (root) pixels.
void MoveTo(Point p);
void Press(int button);
void Release(int button);
void Click(Point p, int button = 1);
// Moves from a to b in steps with the button held.
void Drag(Point a, Point b, int button = 1);
// A key chord such as "Right", "ctrl+n", "alt+s", "Escape", "shift+ctrl+s".
void Key(const std::string& chord);
void Type(const std::string& text);

// A capture of one window as the screen shows it, rows top-down, RGB.
struct Image : ScreenPixels {
    Image() = default;
    explicit Image(ScreenPixels pixels) : ScreenPixels(std::move(pixels)) {}
    const std::uint8_t* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * w + x) * 3];
    }
    // Pixels in the rectangle (clipped) for which pred(r, g, b) holds.
    int Count(Rect r, const std::function<bool(int, int, int)>& pred) const;
    // The centre of the pixels in r for which pred holds; (-1, -1) when there are none.
    Point Centroid(Rect r, const std::function<bool(int, int, int)>& pred) const;
    // The pixel nearest to p for which pred holds; (-1, -1) when there is none.
    Point Nearest(Point p, const std::function<bool(int, int, int)>& pred) const;
    bool SavePng(const std::string& path) const;
};
Image Capture(Window w);
// Captures w until a capture shows what shows asks for and the next one is the same picture.
// The screen keeps what covered a window (a menu that just closed) and what it showed before
// a change until the program has painted it again. Empty when that does not happen within ms.
Image CaptureWhen(Window w, const std::function<bool(const Image&)>& shows, int ms = 8000);

// One run of the program in a fresh working directory, on the test display.
class App {
public:
    // env: variables set for the program; processors > 0: it may run on only that many of
    // the processors this process may (its affinity mask, as taskset sets it).
    explicit App(const std::map<std::string, std::string>& env = {}, int processors = 0);
    ~App();  // ends the program if it still runs, and removes the directory
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    pid_t Pid() const { return m_Pid; }
    const std::string& Dir() const { return m_Dir; }
    // Waits until the program has ended; success with its exit status in status.
    ::testing::AssertionResult WaitForExit(int ms, int& status);
    bool Running();

    // Waits for n main windows and n controllers; returns the main windows, newest last
    // (windows already known stay in their order).
    std::vector<Window> WaitForFrames(size_t n, int ms = 15000);
    std::vector<Window> Frames() { return WindowsTitledLike("ZORVShape Surface Editor"); }
    std::vector<Window> Controllers() { return WindowsTitled(m_Pid, "Controller"); }
    std::vector<Window> WindowsTitledLike(const std::string& part);

private:
    pid_t m_Pid = -1;
    std::string m_Dir;
    std::vector<Window> m_Known;
};

// A main window of the program, seen from outside.
class Frame {
public:
    // scale: the program's content scale (GDK_SCALE); canvas positions are in its logical
    // pixels, as the program's mouse events and status texts are.
    explicit Frame(Window w, int scale = 1);
    Window Id() const { return m_Window; }
    Window Canvas() const { return m_Canvas; }
    Rect CanvasRect() const { return RootRect(m_Canvas); }
    // Screen point of logical canvas pixel (x, y).
    Point At(int x, int y) const;
    // Moves the pointer to logical canvas pixel (x, y) and waits until the program has seen
    // the motion (status field 3). The window manager holds the pointer for a moment after
    // a click it acts on; a motion sent then is lost, so it is sent again.
    ::testing::AssertionResult Hover(int x, int y) const;
    Point CanvasCentre() const { return CanvasRect().Centre(); }
    std::vector<std::string> StatusFields() const;
    std::string StatusField(int i) const;
    std::vector<std::string> Objects() const;
    // Waits until status field i equals text; the failure shows what the field holds.
    ::testing::AssertionResult WaitForStatus(int i, const std::string& text, int ms = 8000) const;
    // Waits until the scene lists n objects (the coordinate system counts).
    ::testing::AssertionResult WaitForObjects(size_t n, int ms = 8000) const;
    // Activates the window through the window manager and waits until it has the focus.
    ::testing::AssertionResult Activate() const;
    // Presses the Right key and waits for the angles in status field 2 to change: the key
    // reached a canvas with a selected object.
    ::testing::AssertionResult Spins() const;
    // A menu command by its keyboard path, e.g. MenuKeys("alt+s", "s").
    void Menu(const std::string& menuChord, const std::string& itemKey) const;

private:
    Window m_Window;
    Window m_Canvas;
    int m_Scale;
};

std::vector<std::string> SplitLines(const std::string& text);

}  // namespace desktop
