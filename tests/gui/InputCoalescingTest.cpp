// Pointer and key input that arrives faster than the canvas paints a large scene: every
// motion, wheel step and key repeat must reach the scene, however many paints are merged;
// and the pick, which runs in a context of its own, gives the shared context's records.
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "GuiHarness.h"
#include "main/WindowIds.h"
#include "main/ZorvApp.h"
#include "render/GLScene.h"
#include "objects/Object.h"
#include "base/Tool.h"
#include "shapes/Quadric.h"

extern char** environ;

namespace {

// Runs a command (xdotool) beside the event loop, which keeps processing events (and
// painting) until the command has ended.
bool RunWhilePumping(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
        Pump(5);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class InputCoalescing : public GuiTest {
protected:
    // Enough objects around the border of the view that one frame takes a long time.
    void Crowd(int n) {
        World& world = TheWorld();
        for (int i = 0; i < n; ++i) {
            auto* sphere = new Sphere(world.m_NextName++);
            sphere->ChangeCoords(-26.0f + static_cast<float>(i % 53), -26.0f, 0.0f);
            world.m_Objects->Append(sphere);
        }
    }
};

}  // namespace

TEST_F(InputCoalescing, DragEndsUnderThePointerWhateverTheFrameTime) {
    Command(WindowId::Sphere);  // a sphere at the centre, selected
    auto* sphere = dynamic_cast<Sphere*>(ObjectAt(1));
    const Tool::Vector3D placed = sphere->GetCoords();
    Crowd(1500);
    Painted();
    wxStopWatch frame;
    Painted();
    std::printf("one paint of the crowded scene: %ld ms\n", frame.Time());

    const wxPoint start = Centre();
    MoveTo(start.x, start.y);
    Press(wxMOUSE_BTN_LEFT);
    ASSERT_EQ(TheWorld().m_SelObject, sphere);

    // 30 motions 15 ms apart, sent by another client while the canvas paints.
    std::vector<std::string> args{"xdotool"};
    const wxPoint origin = m_Frame->GetCanvas()->ClientToScreen(wxPoint(0, 0));
    wxPoint end;
    for (int i = 1; i <= 30; ++i) {
        end = wxPoint(start.x + 10 * i, start.y - 4 * i);
        args.insert(args.end(), {"mousemove", std::to_string(origin.x + end.x),
                                 std::to_string(origin.y + end.y), "sleep", "0.015"});
    }
    ASSERT_TRUE(RunWhilePumping(args));
    const wxSize size = CanvasSize();
    const Tool::Vector3D expected = Tool::Math::GetOGLPos(end.x, end.y, size.x, size.y);
    // While the button is still held, the object comes to rest under the pointer.
    PumpUntil([&] { return sphere->GetCoords().x == expected.x; },
              "the object to come to rest under the held pointer", 3000);
    EXPECT_EQ(sphere->GetCoords().x, expected.x) << "the object lags behind the held pointer";
    EXPECT_EQ(sphere->GetCoords().y, expected.y);

    // The same drag released at once after its last motion ends exactly at the release.
    Release();
    sphere->ChangeCoords(placed.x, placed.y, placed.z);
    TheWorld().TouchAll();  // moved behind the World's back
    MoveTo(start.x, start.y);
    Press(wxMOUSE_BTN_LEFT);
    ASSERT_EQ(TheWorld().m_SelObject, sphere);
    args.insert(args.end(), {"mouseup", "1"});
    const int releases = m_Releases[wxMOUSE_BTN_LEFT];
    ASSERT_TRUE(RunWhilePumping(args));
    WaitFor([&] { return m_Releases[wxMOUSE_BTN_LEFT] > releases; },
            "the canvas to see the release");
    Settle();
    EXPECT_EQ(sphere->GetCoords().x, expected.x);
    EXPECT_EQ(sphere->GetCoords().y, expected.y);
    EXPECT_FALSE(TheWorld().m_LeftDown);
}

TEST_F(InputCoalescing, EveryWheelStepAndKeyRepeatReachesTheScene) {
    Command(WindowId::Sphere);
    Box* sphere = ObjectAt(1);
    Crowd(1500);
    Click(Centre().x, Centre().y);  // focus and selection
    ASSERT_EQ(TheWorld().m_SelObject, sphere);
    Painted();

    // Ten wheel notches down and ten presses of the right arrow, 15 ms apart, while the
    // canvas paints: ten Z steps and ten spin steps.
    const float z0 = sphere->GetCoords().z;
    ASSERT_TRUE(RunWhilePumping({"xdotool", "click", "--repeat", "10", "--delay", "15", "5"}));
    Settle();  // every event the server has sent, so all ten steps
    EXPECT_FLOAT_EQ(sphere->GetCoords().z, z0 + 10.0f);
    const int angle = sphere->m_yAngle;
    // The keys go to the window that has the X input focus: wait for it to be the canvas's.
    WaitFor([&] { return m_Frame->GetCanvas()->HasFocus(); }, "the canvas to have the focus");
    Settle();
    ASSERT_TRUE(RunWhilePumping({"xdotool", "key", "--delay", "15", "Right", "Right", "Right",
                                 "Right", "Right", "Right", "Right", "Right", "Right", "Right"}));
    Settle();
    EXPECT_EQ(sphere->m_yAngle, angle + 50);  // 5 degrees a press
}

TEST_F(InputCoalescing, PicksInTheirOwnContextGiveTheSharedContextsHitRecords) {
    // Objects of every kind spread over the view, some stacked, one selected.
    World& world = TheWorld();
    const int commands[] = {WindowId::Sphere, WindowId::Nurbs,  WindowId::Cylinder,
                            WindowId::Cone,   WindowId::Teapot, WindowId::Bezier};
    for (int i = 0; i < 24; ++i) {
        Command(commands[i % 6]);
        if (Box* made = world.m_SelObject)
            made->Paste(static_cast<float>(i % 6) * 7.0f - 18.0f,
                        static_cast<float>(i / 6) * 8.0f - 12.0f, 0.0f, 0.0f);
    }
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    const wxSize size = canvas->GetClientSize();
    int hitting = 0;
    for (int y = 10; y < size.y; y += 37) {
        for (int x = 10; x < size.x; x += 41) {
            const wxRealPoint at = GLScene::WindowPoint(x, y, size.y, 1.0);
            std::unique_ptr<Tool::Idents> own(canvas->Detect(at.x, at.y, 1.0));
            ASSERT_NE(GetSharedContext(canvas), nullptr);
            glViewport(0, 0, size.x, size.y);
            std::unique_ptr<Tool::Idents> shared(GLScene::Pick(&world, at.x, at.y, 1.0));
            ASSERT_EQ(RecordsOf(*own), RecordsOf(*shared)) << x << ", " << y;
            if (own->GetHits() > 0)
                ++hitting;
        }
    }
    EXPECT_GT(hitting, 40) << "too few picks hit anything for the comparison to mean much";
}
