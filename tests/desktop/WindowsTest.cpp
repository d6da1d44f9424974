// Windows in a person's hands: several main windows closed in every order, the context menu
// under a shaky right click, and the keyboard after each kind of control.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Desktop.h"

using namespace desktop;

namespace {

bool IsGrey(int r, int g, int b) {
    return r == 127 && g == 127 && b == 127;
}
bool IsDrawn(int r, int g, int b) {
    return !IsGrey(r, g, b);
}
// The white wires of a new shape (not the yellow selection frame).
bool IsWhite(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}

// "X-angle = ..., Y-angle = ..." or the press's "X-angle = ... :: Y-angle = ...".
std::string Angles(const Frame& frame) {
    return frame.StatusField(2);
}

}  // namespace

TEST(Windows, EachWindowLivesUntilItIsClosedAndTheLastOneEndsTheProgram) {
    App app;
    std::vector<Window> frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame first(frames[0]);
    // New from the first, New from the second: three windows.
    ASSERT_TRUE(first.Activate());
    Key("ctrl+n");
    frames = app.WaitForFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    const Frame second(frames[1]);
    ASSERT_TRUE(second.Activate());
    Key("ctrl+n");
    frames = app.WaitForFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    const Frame third(frames[2]);

    // The middle one goes alone.
    CloseByWindowManager(second.Id());
    frames = app.WaitForFrames(2);
    ASSERT_EQ(frames.size(), 2u) << "closing the second window took others with it";
    EXPECT_EQ(frames[0], first.Id());
    EXPECT_EQ(frames[1], third.Id());

    // The third window still works: a sphere from its menu is drawn at its centre.
    ASSERT_TRUE(third.Activate());
    third.Menu("alt+s", "s");
    ASSERT_TRUE(third.WaitForObjects(2));
    const Rect canvas = third.CanvasRect();
    Image picture = CaptureWhen(third.Canvas(), [&](const Image& shot) {
        return shot.Count({canvas.w / 2 - 30, canvas.h / 2 - 30, 60, 60}, IsDrawn) > 200;
    });
    ASSERT_TRUE(picture.Ok()) << "no sphere drawn at the centre";

    // The first window closes while the sphere is dragged in the third.
    const Point wire = picture.Nearest({canvas.w / 2, canvas.h / 2}, IsWhite);
    ASSERT_TRUE(third.Hover(wire.x, wire.y));
    Press(1);
    ASSERT_TRUE(third.Hover(wire.x + 20, wire.y + 10));
    ASSERT_EQ(third.StatusField(4), "Action moving surface");
    CloseByWindowManager(first.Id());
    ASSERT_TRUE(WaitUntil([&] { return app.Frames().size() == 1; }, "the first window to close"));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(third.Hover(wire.x + 20 + 20 * i, wire.y + 10)) << third.StatusField(3);
    Release(1);
    picture = CaptureWhen(third.Canvas(), [&](const Image& shot) {
        return shot.Count({canvas.w / 2 + 90, canvas.h / 2 - 20, 60, 60}, IsDrawn) > 200;
    });
    EXPECT_TRUE(picture.Ok()) << "the drag did not go on after the other window closed";
    EXPECT_TRUE(app.Running());

    // The last window ends the program, cleanly.
    CloseByWindowManager(third.Id());
    int status = -1;
    ASSERT_TRUE(app.WaitForExit(10000, status)) << "the program did not end with its last window";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Windows, AShakyRightClickOpensTheMenuAndDeletesNothing) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    ASSERT_TRUE(frame.Activate());
    frame.Menu("alt+s", "s");
    ASSERT_TRUE(frame.WaitForObjects(2));

    // Press on empty canvas, slip four pixels, release.
    const Point at = frame.At(200, 150);
    MoveTo(at);
    Press(3);
    const auto pressed = std::chrono::steady_clock::now();
    MoveTo({at.x + 3, at.y + 4});
    // A hand holds the button a good half second; GTK ignores a release that comes sooner
    // after a menu opened, which no person's slip does. Any menu opened at the press shows by
    // then.
    WaitUntil([] { return !Popups("POPUP_MENU").empty(); }, "a menu opened at the press", 700);
    std::this_thread::sleep_until(pressed + std::chrono::milliseconds(700));
    Release(3);
    ASSERT_TRUE(WaitUntil([] { return !Popups("POPUP_MENU").empty(); },
                          "the context menu to open after the release"))
        << "no context menu after the release";
    EXPECT_EQ(frame.Objects().size(), 2u) << "the release chose an item of the menu";
    const Rect menu = RootRect(Popups("POPUP_MENU")[0]);
    EXPECT_NEAR(menu.x, at.x + 3, 12);
    EXPECT_NEAR(menu.y, at.y + 4, 12);

    // The menu is the context menu: its first item deletes the selected sphere.
    Click({menu.x + menu.w / 2, menu.y + 14});
    EXPECT_TRUE(frame.WaitForObjects(1));
    EXPECT_TRUE(WaitUntil([] { return Popups("POPUP_MENU").empty(); },
                          "the context menu to close after its item"));
}

TEST(Windows, KeysReachTheCanvasAfterEveryKindOfControl) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    // Without any click: the new window has the keys, and so does it after a menu command.
    ASSERT_TRUE(
        WaitUntil([&] { return ActiveWindow() == frame.Id(); }, "the new window to be active"));
    frame.Menu("alt+s", "s");  // Sphere::1
    ASSERT_TRUE(frame.WaitForObjects(2));
    EXPECT_TRUE(frame.Spins()) << "after the window opened and a menu command";

    // After the opacity slider: drag its thumb from the right end towards the middle.
    Window toolbarOwner = frame.Id();
    const Rect window = RootRect(toolbarOwner);
    const Rect canvas = frame.CanvasRect();
    const int toolbarY = canvas.y - 22;
    Drag({window.x + 755, toolbarY}, {window.x + 680, toolbarY});
    EXPECT_TRUE(frame.Spins()) << "after the slider";

    // After choosing in the object selector: a cone is made and selected, the sphere chosen.
    frame.Menu("alt+s", "e");  // a teapot
    ASSERT_TRUE(frame.WaitForObjects(3));
    Click({window.x + 940, toolbarY});
    ASSERT_TRUE(
        WaitUntil([] { return !Popups("COMBO").empty(); }, "the object selector's list to open"));
    const Rect list = RootRect(Popups("COMBO")[0]);
    const int row = list.h / 3;
    Click({list.x + 40, list.y + row + row / 2});  // "Sphere::1"
    ASSERT_TRUE(WaitUntil([] { return Popups("COMBO").empty(); },
                          "the object selector's list to close after the choice"));
    const std::string sphereAngles = Angles(frame);
    EXPECT_TRUE(frame.Spins()) << "after the object selector";
    EXPECT_NE(Angles(frame).find("Y-angle = 15"), std::string::npos)
        << "the key did not turn the sphere chosen in the selector: " << Angles(frame) << " after "
        << sphereAngles;

    // After a toolbar button (Copy) and a controller button (Pan up).
    Click({window.x + 234, toolbarY});
    ASSERT_TRUE(frame.WaitForStatus(4, "Ready to paste"));
    EXPECT_TRUE(frame.Spins()) << "after a toolbar button";
    const auto controllers = app.Controllers();
    ASSERT_EQ(controllers.size(), 1u);
    const Rect controller = RootRect(controllers[0]);
    Click({controller.x + 60, controller.y + 20});
    EXPECT_TRUE(frame.Spins()) << "after a controller button";

    // After a dialog: the text entry, cancelled with Esc.
    frame.Menu("alt+t", "c");
    ASSERT_TRUE(WaitUntil([&] { return !WindowsTitled(app.Pid(), "Input text").empty(); },
                          "the text entry dialog to open"));
    Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return WindowsTitled(app.Pid(), "Input text").empty(); },
                          "the text entry dialog to close after Esc"));
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == frame.Id(); },
                          "the main window to be active again after the dialog"));
    EXPECT_TRUE(frame.Spins()) << "after a dialog";
    EXPECT_NE(Angles(frame).find("Y-angle = 30"), std::string::npos) << Angles(frame);
}
