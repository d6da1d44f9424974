// The controller window in a real main window: the 3 x 3 button layout, and every button
// sending its code to the canvas's World and repainting the canvas.
#include <gtest/gtest.h>

#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>

#include "DialogsFixture.h"
#include "main/WindowIds.h"
#include "main/ZorvControl.h"
#include "main/ZorvFrame.h"
#include "main/ZorvGLCanvas.h"
#include "objects/Object.h"
#include "scene/Commands.h"
#include "scene/World.h"

namespace {

// A main window whose message boxes are recorded instead of shown.
class TestFrame : public ZorvFrame {
public:
    TestFrame() : ZorvFrame(nullptr) {}
    // Keeps the text alone, in order of arrival, and drops the other two arguments, so a test can
    // both count the messages and compare their wording.
    void ShowMessage(const wxString& text, const wxString&, long) override {
        m_Messages.push_back(text);
    }
    std::vector<wxString> m_Messages;
};

// Each test gets its own frame. Once SetUp has passed, the three pointers are set and the canvas
// has painted at least once. A fatal failure in SetUp skips the test body, so the tests use the
// pointers unchecked.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogsTest::EnsureResources();
        m_Frame = new TestFrame;
        // The loop runs on after a match, so that a second controller among the frame's children
        // fails the assertion instead of being overlooked.
        for (wxWindow* child : m_Frame->GetChildren()) {
            if (auto* c = dynamic_cast<ZorvControl*>(child)) {
                ASSERT_EQ(nullptr, m_Control) << "more than one controller";
                m_Control = c;
            }
        }
        ASSERT_NE(nullptr, m_Control);
        m_Canvas = m_Frame->GetCanvas();
        // Skip lets the canvas's own paint handling run after the count; without it this handler
        // would swallow the event and nothing would be drawn.
        m_Canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++m_Paints;
            e.Skip();
        });
        ASSERT_TRUE(PumpUntil([&] { return m_Canvas->GetXWindow() != 0 && m_Paints > 0; },
                              "the canvas's first paint"));
        // Flushes a repaint still pending from start-up, which would otherwise be counted as the
        // answer to the first click.
        m_Canvas->Update();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, when the frame may
        // already exist.
        if (m_Frame)
            DestroyNow(m_Frame);
    }

    // Clicks the button with the identifier and returns whether the canvas repainted.
    bool Click(int id) {
        wxWindow* button = m_Control->FindWindow(id);
        // An ASSERT cannot be used in a function that returns bool, hence the expectation followed
        // by a plain return.
        EXPECT_NE(nullptr, button) << id;
        if (!button)
            return false;
        // Taken before the event is sent, because the repaint may come while it is still being
        // processed.
        const int before = m_Paints;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        m_Canvas->Update();
        // After one click that did not repaint, the others wait a moment only.
        const bool painted =
            PumpUntil([&] { return m_Paints > before; }, "the repaint after a button",
                      m_Unpainted ? 200 : kStateDeadlineMs);
        // Stays set for the rest of the test, even if a later click repaints. If none of eleven
        // clicks repainted, the first would take the full deadline and the other ten 200 ms each,
        // about two seconds together.
        m_Unpainted |= !painted;
        return painted;
    }
    World& Scene() { return *m_Canvas->GetWorld(); }

    TestFrame* m_Frame = nullptr;
    ZorvControl* m_Control = nullptr;
    ZorvGLCanvas* m_Canvas = nullptr;
    int m_Paints = 0;
    bool m_Unpainted = false;  // a click did not repaint
};

}  // namespace

TEST_F(ControllerTest, IsASmallToolWindowOfNineButtonsWithoutCloseBox) {
    EXPECT_EQ(m_Frame, m_Control->GetParent());
    EXPECT_TRUE(m_Control->IsShown());
    EXPECT_FALSE(m_Control->IsModal());
    EXPECT_EQ("Controller", m_Control->GetTitle());
    const long style = m_Control->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_TRUE(style & wxSYSTEM_MENU);
    EXPECT_TRUE(style & wxMINIMIZE_BOX);
    EXPECT_FALSE(style & wxCLOSE_BOX);
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_EQ(wxSize(120, 120), m_Control->GetClientSize());

    auto* grid = dynamic_cast<wxGridSizer*>(m_Control->GetSizer());
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(3, grid->GetCols());
    EXPECT_EQ(0, grid->GetHGap());
    EXPECT_EQ(0, grid->GetVGap());
    // In the sizer's order, row by row from the top left; tips below follows the same order.
    const int ids[9] = {
        WindowId::ControlZoomOut,      WindowId::ControlUp,     WindowId::ControlZoomIn,
        WindowId::ControlLeft,         WindowId::ControlCenter, WindowId::ControlRight,
        WindowId::ControlRotateYMinus, WindowId::ControlDown,   WindowId::ControlRotateYPlus};
    const char* tips[9] = {"Zoom out",
                           "Pan up",
                           "Zoom in",
                           "Pan left",
                           "Centre the view",
                           "Pan right",
                           "Turn the selected object left",
                           "Pan down",
                           "Turn the selected object right"};
    ASSERT_EQ(9u, grid->GetItemCount());
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        auto* button = dynamic_cast<wxBitmapButton*>(grid->GetItem(i)->GetWindow());
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(ids[i], button->GetId());
        // Cells are 40 pixels square with no gaps, which fills the 120 x 120 client area. Item 5,
        // Pan right, has column 5 % 3 = 2 and row 5 / 3 = 1, so it lies at (80, 40).
        EXPECT_EQ(wxRect(40 * (i % 3), 40 * (i / 3), 40, 40), button->GetRect());
        EXPECT_TRUE(button->GetBitmap().IsOk());
        EXPECT_EQ(tips[i], button->GetToolTipText());
    }
}

TEST_F(ControllerTest, PansAndZoomsTheViewAndRepaintsEveryTime) {
    struct Step {
        int id;
        float x, y, zoom;
    };
    // The starting zoom is read, not assumed, while the centre is expected to start at (0, 0).
    const float z0 = Scene().m_Zoom;
    // Each row holds the whole view after its click, not the change, so the order matters: two
    // presses right give x = 6, and one left brings it back to 3. A pan moves by 3 and a zoom by
    // 2. Centre resets x and y but leaves the zoom at z0 - 2.
    const Step steps[] = {
        {WindowId::ControlRight, 3, 0, z0},
        {WindowId::ControlRight, 6, 0, z0},
        {WindowId::ControlUp, 6, 3, z0},
        {WindowId::ControlLeft, 3, 3, z0},
        {WindowId::ControlDown, 3, 0, z0},
        {WindowId::ControlDown, 3, -3, z0},
        {WindowId::ControlZoomIn, 3, -3, z0 + 2},
        {WindowId::ControlZoomOut, 3, -3, z0},
        {WindowId::ControlZoomOut, 3, -3, z0 - 2},
        // Centre brings the view home; a second press changes nothing but still repaints.
        {WindowId::ControlCenter, 0, 0, z0 - 2},
        {WindowId::ControlCenter, 0, 0, z0 - 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        EXPECT_TRUE(Click(s.id));
        EXPECT_FLOAT_EQ(s.x, Scene().m_CenterX);
        EXPECT_FLOAT_EQ(s.y, Scene().m_CenterY);
        EXPECT_FLOAT_EQ(s.zoom, Scene().m_Zoom);
    }
}

TEST_F(ControllerTest, RotationsNeedASelectedObjectAndRepaintEitherWay) {
    // Nothing is selected in the new scene, so the button gives a message, yet the canvas must
    // still repaint.
    EXPECT_TRUE(Click(WindowId::ControlRotateYPlus));
    ASSERT_EQ(1u, m_Frame->m_Messages.size());
    EXPECT_EQ("You must select a 3D object", m_Frame->m_Messages[0]);
    EXPECT_TRUE(Click(WindowId::ControlRotateYMinus));
    EXPECT_EQ(2u, m_Frame->m_Messages.size());

    m_Canvas->OnMenu(Commands::NewSphere);  // a sphere, selected
    ASSERT_NE(nullptr, Scene().m_SelObject);
    const float angle = Scene().m_SelObject->GetAngleY();
    EXPECT_TRUE(Click(WindowId::ControlRotateYPlus));
    const float turned = Scene().m_SelObject->GetAngleY();
    // Checks only that the angle changed, not by how much or which way.
    EXPECT_NE(angle, turned);
    EXPECT_TRUE(Click(WindowId::ControlRotateYMinus));
    // The opposite button must undo the turn exactly, so both steps have to be the same size.
    EXPECT_FLOAT_EQ(angle, Scene().m_SelObject->GetAngleY());
    // Still the two messages from before the sphere: with an object selected, neither button may
    // complain.
    EXPECT_EQ(2u, m_Frame->m_Messages.size());
}
