// The editor used as a person uses it: the object selector's list, a window at twice the
// scale, the status bar and controller under the pointer, the help window, and a
// short working session from the first shape to the saved document and a closed window.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "Desktop.h"
#include "TestFiles.h"

using namespace desktop;

namespace {

bool IsWhite(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}
bool IsDark(int r, int g, int b) {
    return r < 90 && g < 90 && b < 90;
}

// The toolbar row and the combo box's drop-down button, from the canvas's top edge.
Point ToolAt(const Frame& frame, int x) {
    const Rect window = RootRect(frame.Id());
    return {window.x + x, frame.CanvasRect().y - 22};
}

// The wire nearest the canvas's centre of the sphere just made there, once it is drawn inside
// `middle` (the wire is taken from the painted sphere, not from what a closing menu left);
// x is -1 when no sphere was drawn there.
Point SphereWireAtTheMiddle(const Frame& frame, const Rect& middle) {
    const Image picture = CaptureWhen(
        frame.Canvas(), [&](const Image& shot) { return shot.Count(middle, IsWhite) > 400; });
    if (!picture.Ok())
        return {-1, -1};
    const Rect canvas = frame.CanvasRect();
    return picture.Nearest({canvas.w / 2, canvas.h / 2}, IsWhite);
}

int OpenSelectorHeight(const Frame& frame) {
    Click(ToolAt(frame, 940));
    if (!WaitUntil([] { return !Popups("COMBO").empty(); }, "the object selector's list to open"))
        return -1;
    const int height = RootRect(Popups("COMBO")[0]).h;
    Key("Escape");
    WaitUntil([] { return Popups("COMBO").empty(); }, "the object selector's list to close");
    return height;
}

// Rests the pointer on p until a tooltip shows. A motion into a window that is still being
// mapped is not seen, so the pointer is nudged by a pixel when nothing shows for a while;
// not sooner, as every motion starts GTK's tooltip delay again.
::testing::AssertionResult TooltipAt(Point p) {
    ::testing::AssertionResult shown = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 4 && !shown; ++attempt) {
        MoveTo({p.x + attempt % 2, p.y});
        shown = WaitUntil(
            [] { return !Popups("TOOLTIP").empty(); },
            "a tooltip at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), four times",
            2000);
    }
    return shown;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(Editor, TheObjectSelectorListsEveryObjectFromItsFirstOpening) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    for (int i = 0; i < 3; ++i)
        frame.Menu("alt+s", "s");
    ASSERT_TRUE(frame.WaitForObjects(4));
    const int four = OpenSelectorHeight(frame);
    frame.Menu("alt+s", "s");
    frame.Menu("alt+s", "s");
    ASSERT_TRUE(frame.WaitForObjects(6));
    const int six = OpenSelectorHeight(frame);
    // A row is about 25 pixels high; an empty list is 37 pixels of scroll arrows.
    EXPECT_GT(four, 4 * 20) << "the first opening was not sized for four rows";
    EXPECT_GT(six - four, 2 * 20) << "the list did not grow by two rows: " << four << " " << six;
    const std::vector<std::string> expected = {"Coordinate system::99999999",
                                               "Sphere::1",
                                               "Sphere::2",
                                               "Sphere::3",
                                               "Sphere::4",
                                               "Sphere::5"};
    EXPECT_EQ(frame.Objects(), expected);
}

TEST(Editor, AtTwiceTheScaleThePictureAndTheClicksMeetTheObjects) {
    App app(std::map<std::string, std::string>{{"GDK_SCALE", "2"}});
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0], 2);
    const Rect canvas = frame.CanvasRect();
    ASSERT_GE(canvas.w, 2000) << "the window is not at twice the scale";
    frame.Menu("alt+s", "s");
    ASSERT_TRUE(frame.WaitForObjects(2));

    // The sphere is drawn at the middle of the canvas, not in its lower-left quarter.
    const Rect middle{canvas.w / 2 - 80, canvas.h / 2 - 80, 160, 160};
    const Point wire = SphereWireAtTheMiddle(frame, middle);
    ASSERT_GE(wire.x, 0) << "no sphere drawn at the middle";

    // A press on the drawn wire picks the sphere.
    ASSERT_TRUE(frame.Hover(wire.x / 2, wire.y / 2));
    Press(1);
    // Dragged: the sphere follows the pointer in the picture.
    ASSERT_TRUE(frame.Hover(wire.x / 2 + 50, wire.y / 2));
    ASSERT_TRUE(frame.Hover(wire.x / 2 + 150, wire.y / 2 - 100));
    Release(1);
    EXPECT_TRUE(frame.WaitForStatus(4, "Action moving surface", 1000))
        << "the press on the drawn wire missed";
    Image picture;
    ASSERT_TRUE(WaitUntil(
        [&] {
            picture = Capture(frame.Canvas());
            return picture.Count({wire.x + 300 - 80, wire.y - 200 - 80, 160, 160}, IsWhite) > 400;
        },
        "the sphere's wires under the pointer where the drag ended"))
        << "the dragged sphere is not under the pointer";
    EXPECT_EQ(picture.Count(middle, IsWhite), 0);
}

// Zoomed in with the keypad, a sphere dragged by a wire comes to rest with its centre under
// the pointer, as in the unzoomed view.
TEST(Editor, InAZoomedViewADraggedSphereComesToThePointer) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    ASSERT_TRUE(frame.Activate());
    frame.Menu("alt+s", "s");
    ASSERT_TRUE(frame.WaitForObjects(2));
    for (int i = 0; i < 10; ++i)
        Key("KP_Add");  // zoom +20: the scene 20 units nearer the eye
    ASSERT_TRUE(frame.WaitForStatus(4, "Zooming Z+"));
    const Rect canvas = frame.CanvasRect();
    const Rect middle{canvas.w / 2 - 150, canvas.h / 2 - 150, 300, 300};
    const Point wire = SphereWireAtTheMiddle(frame, middle);
    ASSERT_GE(wire.x, 0) << "no sphere drawn at the middle";
    ASSERT_TRUE(frame.Hover(wire.x, wire.y));
    Press(1);
    const Point to{220, 170};
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(
            frame.Hover(wire.x + (to.x - wire.x) * i / 4, wire.y + (to.y - wire.y) * i / 4));
    Release(1);
    ASSERT_TRUE(frame.WaitForStatus(4, "Action moving surface", 3000))
        << "the press on the drawn wire missed: " << frame.StatusField(4);
    const Rect around{to.x - 170, to.y - 170, 340, 340};
    const Image picture = CaptureWhen(
        frame.Canvas(), [&](const Image& shot) { return shot.Count(middle, IsWhite) == 0; });
    ASSERT_TRUE(picture.Ok()) << "the sphere did not leave the middle";
    const Point centre = picture.Centroid(around, IsWhite);
    EXPECT_NEAR(centre.x, to.x, 12) << "the sphere's centre is not under the pointer";
    EXPECT_NEAR(centre.y, to.y, 12) << "the sphere's centre is not under the pointer";
}

TEST(Editor, StatusBarTooltipsControllerAndHelpUnderThePointer) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);

    // The controller opens beside the window, away from where new objects appear.
    const auto controllers = app.Controllers();
    ASSERT_EQ(controllers.size(), 1u);
    const Rect controller = RootRect(controllers[0]);
    const Rect window = RootRect(frame.Id());
    const bool overlaps =
        controller.x < window.x + window.w && window.x < controller.x + controller.w &&
        controller.y < window.y + window.h && window.y < controller.y + controller.h;
    EXPECT_FALSE(overlaps) << "controller at " << controller.x << "," << controller.y;

    // With the pointer over a tool, status field 0 still shows the double-buffer report.
    ASSERT_TRUE(TooltipAt(ToolAt(frame, 110)));  // Open
    const Image shot = Capture(frame.Id());
    ASSERT_TRUE(shot.Ok());
    const Rect field0{2, shot.h - 20, shot.w / 5 - 4, 18};
    EXPECT_GT(shot.Count(field0, IsDark), 40) << "status field 0 went blank";
    EXPECT_EQ(frame.StatusField(0), "Doble-buffer supported: YES");

    // Help opens at once and closes with Esc.
    ASSERT_TRUE(frame.Activate());
    Key("F1");
    ASSERT_TRUE(
        WaitUntil([&] { return !WindowsTitled(app.Pid(), "ZORVShape v1.41r HELP").empty(); },
                  "the help window to open after F1", 3000));
    const Window help = WindowsTitled(app.Pid(), "ZORVShape v1.41r HELP")[0];
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == help; }, "the help window to be active"));
    Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return WindowsTitled(app.Pid(), "ZORVShape v1.41r HELP").empty(); },
                          "the help window to close after Esc", 3000))
        << "Esc did not close the help window";
}

TEST(Editor, ASessionFromTheFirstShapeToTheSavedDocumentAndAClosedWindow) {
    App app;
    std::vector<Window> frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    EXPECT_EQ(Title(frame.Id()), "ZORVShape Surface Editor");

    // A sphere, dragged off to the right by one of its wires.
    frame.Menu("alt+s", "s");
    ASSERT_TRUE(frame.WaitForObjects(2));
    const Rect canvas = frame.CanvasRect();
    const Rect middle{canvas.w / 2 - 80, canvas.h / 2 - 80, 160, 160};
    const Point wire = SphereWireAtTheMiddle(frame, middle);
    ASSERT_GE(wire.x, 0) << "no sphere drawn at the middle";
    ASSERT_TRUE(frame.Hover(wire.x, wire.y));
    Press(1);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(frame.Hover(wire.x + 60 * i, wire.y));
    Release(1);
    // The canvas may still be working through the press and the motions under load.
    ASSERT_TRUE(frame.WaitForStatus(4, "Action moving surface", 3000))
        << "the press on the drawn wire missed: " << frame.StatusField(4);

    // A torus, made more transparent and turned twice with the arrow key at once.
    frame.Menu("alt+s", "u");
    ASSERT_TRUE(frame.WaitForObjects(3));
    Drag(ToolAt(frame, 755), ToolAt(frame, 660));
    EXPECT_TRUE(frame.Spins());
    EXPECT_TRUE(frame.Spins());
    EXPECT_EQ(frame.StatusField(2), "X-angle =   0, Y-angle = 10.000");

    // Copied and pasted where the pointer is.
    Key("ctrl+c");
    ASSERT_TRUE(frame.WaitForStatus(4, "Ready to paste"));
    ASSERT_TRUE(frame.Hover(200, 600));
    Key("ctrl+v");
    ASSERT_TRUE(frame.WaitForObjects(4));

    // A Bezier surface whose points are placed with right clicks.
    frame.Menu("alt+s", "b");
    ASSERT_TRUE(frame.WaitForObjects(5));
    const Point points[] = {{150, 150}, {250, 150}, {350, 150}, {150, 250}, {250, 250}};
    for (const Point& p : points) {
        ASSERT_TRUE(frame.Hover(p.x, p.y));
        Press(3);
        Release(3);
        ASSERT_TRUE(frame.WaitForStatus(4, "Modeling..."));
        ASSERT_TRUE(frame.Hover(p.x + 5, p.y + 5));  // the next press is a press of its own
    }
    EXPECT_TRUE(Popups("POPUP_MENU").empty()) << "a right click meant for a point opened the menu";

    // Saved under a name typed into the file dialog; the title names the document.
    frame.Menu("alt+a", "v");
    ASSERT_TRUE(
        WaitUntil([&] { return !WindowsTitled(app.Pid(), "Save XML ZORV format as ").empty(); },
                  "the Save As dialog to open"))
        << "no Save As dialog";
    Key("ctrl+a");
    Type("scene.xml");
    Key("Return");
    const std::string path = app.Dir() + "/scene.xml";
    ASSERT_TRUE(
        WaitUntil([&] { return TestFiles::Read(path).find("</zorvroot>") != std::string::npos; },
                  "a whole document in " + path))
        << "no document written";
    ASSERT_TRUE(frame.WaitForStatus(4, "File saved OK"));
    EXPECT_TRUE(WaitUntil(
        [&] { return Title(frame.Id()) == "scene.xml \xE2\x80\x94 ZORVShape Surface Editor"; },
        "the title to name scene.xml"))
        << Title(frame.Id());
    const std::string document = TestFiles::Read(path);
    EXPECT_EQ(Occurrences(document, "form = \"Sphere\""), 1u) << document;
    EXPECT_EQ(Occurrences(document, "form = \"Torus\""), 2u) << document;
    EXPECT_EQ(Occurrences(document, "form = \"Bezier\""), 1u) << document;
    EXPECT_EQ(Occurrences(document, "<zorvcontrolpoint>"), 5u) << document;
    EXPECT_EQ(Occurrences(document, "<m_yAngle>10</m_yAngle>"), 2u) << "the torus and its copy";
    // The sphere went right with the pointer: its x is well right of the centre.
    const size_t sphere = document.find("form = \"Sphere\"");
    const size_t x = document.find("<m_x>", sphere);
    ASSERT_NE(x, std::string::npos);
    EXPECT_GT(std::stof(document.substr(x + 5)), 10.0f) << document.substr(sphere, 400);

    // A second window; the first is closed and the second stays, with its own fresh title.
    Key("ctrl+n");
    frames = app.WaitForFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Title(frames[1]), "ZORVShape Surface Editor");
    CloseByWindowManager(frame.Id());
    ASSERT_TRUE(WaitUntil([&] { return app.Frames().size() == 1; }, "the first window to close"));
    EXPECT_EQ(app.Frames()[0], frames[1]);
    EXPECT_TRUE(app.Running());
    CloseByWindowManager(frames[1]);
    int status = -1;
    ASSERT_TRUE(app.WaitForExit(10000, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A picture that cannot be written is told in the toolkit's error box, whose caption names the
// program as the program spells itself, and then in the status bar.
TEST(Editor, AFailedPictureExportIsToldInABoxThatNamesTheProgram) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    ASSERT_TRUE(frame.Activate());
    frame.Menu("alt+x", "p");
    const std::string dialog = "Save a image file as PNG files (*.png)|*.png";
    ASSERT_TRUE(WaitUntil([&] { return !WindowsTitled(app.Pid(), dialog).empty(); },
                          "the picture export dialog to open"));
    Key("ctrl+a");
    Type("/proc/picture");  // nobody may make a file there
    Key("Return");
    const std::string caption = "ZORVShape Error";
    EXPECT_TRUE(WaitUntil([&] { return !WindowsTitled(app.Pid(), caption).empty(); },
                          "the error box \"" + caption + "\""))
        << "the box is titled \"" << Title(ActiveWindow()) << "\"";
    Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return WindowsTitled(app.Pid(), caption).empty(); },
                          "Return to close the error box"));
    EXPECT_TRUE(frame.WaitForStatus(4, "Error when exporting"));
}
