// The canvas driven by real pointer and key input: picking, dragging and undo, repaint rules,
// control points and the surface mesh, the context menu and its commands, wheel and keys.
#include <wx/combobox.h>

#include "GuiHarness.h"
#include "main/WindowIds.h"
#include "main/ZorvApp.h"
#include "main/ZorvGLContext.h"
#include "render/GLScene.h"
#include "objects/Object.h"
#include "surfaces/Surface.h"

namespace {

const wxPoint kEmpty(900, 100);  // nothing is drawn there in a fresh scene

}  // namespace

TEST_F(GuiTest, SphereFromTheMenuIsDrawnListedPickedDraggedAndUndone) {
    const Picture before = Painted();
    const int centreBefore = before.CountNonBackground(462, 334, 562, 434);
    Command(WindowId::Sphere);
    ASSERT_EQ(ObjectCount(), 2u);
    Box* sphere = ObjectAt(1);
    EXPECT_EQ(Field(4), "Change dimensions or move");
    const Picture drawn = Painted();
    EXPECT_EQ(centreBefore, 0);
    EXPECT_GT(drawn.CountNonBackground(462, 334, 562, 434), 100);

    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, WindowId::ObjectSelector);
    m_Frame->ProcessWindowEvent(drop);
    EXPECT_NE(m_Frame->GetComboObject()->FindString("Sphere::1"), wxNOT_FOUND);

    // A click on empty canvas drops the selection; a click on the sphere's pixel selects it.
    Click(kEmpty.x, kEmpty.y);
    EXPECT_EQ(TheWorld().m_SelObject, nullptr);
    Click(Centre().x, Centre().y);
    EXPECT_EQ(TheWorld().m_SelObject, sphere);
    EXPECT_EQ(Field(4), "Ready to get orders");
    EXPECT_TRUE(m_Frame->GetCanvas()->HasFocus());
    // Picks run in a context of their own, which draws no frames: the drawing context keeps
    // the one pool of frame threads.
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    EXPECT_EQ(GetPickContext(canvas)->FramePool(), nullptr);
    EXPECT_EQ(GLScene::FramePool(), GetSharedContext(canvas)->FramePool());

    const Tool::Vector3D start = sphere->GetCoords();
    Drag(Centre().x, Centre().y, Centre().x + 160, Centre().y - 120);
    const Tool::Vector3D moved = sphere->GetCoords();
    EXPECT_GT(moved.x, start.x + 4.0f);
    EXPECT_GT(moved.y, start.y + 3.0f);
    const Picture after = Painted();
    EXPECT_GT(after.CountNonBackground(622, 214, 722, 314), 100);
    EXPECT_EQ(after.CountNonBackground(462, 334, 562, 434), 0);

    Command(wxID_UNDO);
    EXPECT_NEAR(sphere->GetCoords().x, start.x, 0.5f);
    EXPECT_NEAR(sphere->GetCoords().y, start.y, 0.5f);
    EXPECT_EQ(Field(4), "Just undone!");
    Command(wxID_REDO);  // positions are kept as whole units for undo and redo
    EXPECT_NEAR(sphere->GetCoords().x, moved.x, 1.0f);
    EXPECT_NEAR(sphere->GetCoords().y, moved.y, 1.0f);
}

TEST_F(GuiTest, OnlyReleasesAndDragsRepaintNotPressesOrPlainMotion) {
    Command(WindowId::Sphere);
    Pump(60);
    const int base = m_Paints;
    // Plain motion must not repaint: a paint that does not come cannot be waited for, so each
    // motion has a fixed time to bring one.
    MoveTo(300, 300);
    Pump(30);
    MoveTo(320, 310);
    Pump(30);
    EXPECT_EQ(m_Paints, base) << "plain motion repainted";
    EXPECT_EQ(Field(3), "MouseX = 320 :: MouseY = 310");  // the World still saw the motion

    Press(wxMOUSE_BTN_LEFT);
    Pump(40);
    EXPECT_EQ(m_Paints, base) << "a left press repainted";
    MoveTo(330, 320);
    EXPECT_GT(m_Paints, base) << "a drag did not repaint";
    const int dragged = m_Paints;
    Release();
    EXPECT_GT(m_Paints, dragged) << "the release did not repaint";
}

TEST_F(GuiTest, RightClicksAddControlPointsUntilTheMeshShowsThenTheMenuWhenFull) {
    Command(WindowId::Bezier);  // a new Bezier surface, selected
    auto* surface = dynamic_cast<Surface*>(ObjectAt(1));
    ASSERT_NE(surface, nullptr);
    const auto points = [&] { return surface->GetCtrlPoints()->GetCount(); };

    // Rows of eight, each row below the last so that no click lands on the surface itself.
    const auto place = [&](int i) {
        Click(140 + (i % 8) * 100, 60 + (i / 8) * 85, wxMOUSE_BTN_RIGHT);
    };
    for (int i = 0; i < 7; ++i)
        place(i);
    EXPECT_EQ(points(), 7u);
    EXPECT_EQ(Field(4), "Modeling...");
    const Picture seven = Painted();
    place(7);
    ASSERT_EQ(points(), 8u);
    const Picture eight = Painted();
    // The mesh of the first complete row joins the points: far more wire than one point.
    EXPECT_GT(eight.CountNonBackground(0, 0, 1024, 200),
              seven.CountNonBackground(0, 0, 1024, 200) + 300);
    Pump(30);  // a menu that did not open cannot be waited for
    EXPECT_TRUE(m_Popups.empty()) << "a context menu opened while modelling";

    for (int i = 8; i < 64; ++i)
        place(i);
    EXPECT_EQ(points(), 64u);
    Pump(30);
    EXPECT_TRUE(m_Popups.empty());
    // Full: the next right click opens the context menu instead of adding a point.
    Click(60, 740, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(points(), 64u);
    ASSERT_EQ(m_Popups.size(), 1u);
    const std::vector<wxString> expected = {
        "&Delete object/control point", "-", "&Copy object\tCtrl+C", "&Paste object\tCtrl+V",
        "Cu&t object\tCtrl+X",          "-", "Trans&form Quadric"};
    EXPECT_EQ(m_Popups[0], expected);
}

TEST_F(GuiTest, ContextMenuCommandsSplitBetweenCanvasAndFrame) {
    Command(WindowId::Sphere);
    Command(WindowId::Cylinder);
    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, WindowId::ObjectSelector);
    m_Frame->ProcessWindowEvent(drop);
    wxComboBox* combo = m_Frame->GetComboObject();
    ASSERT_EQ(combo->GetCount(), 3u);

    // A right click on empty canvas without a surface opens the menu.
    Click(kEmpty.x, kEmpty.y);
    Click(kEmpty.x + 40, kEmpty.y, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(m_Popups.size(), 1u);

    // Copy from the menu goes up to the frame's copy command.
    TheWorld().m_SelObject = ObjectAt(2);
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    canvas->ProcessWindowEvent(copy);
    EXPECT_EQ(Field(4), "Ready to paste");
    EXPECT_TRUE(TheWorld().m_PastePending);

    // Delete from the menu is the canvas's own: the object goes, the selector is not refilled.
    wxCommandEvent remove(wxEVT_MENU, wxID_DELETE);
    canvas->ProcessWindowEvent(remove);
    EXPECT_EQ(ObjectCount(), 2u);
    EXPECT_EQ(combo->GetCount(), 3u);
    // The frame's Delete refills it.
    TheWorld().m_SelObject = ObjectAt(1);
    Command(wxID_DELETE);
    EXPECT_EQ(ObjectCount(), 1u);
    EXPECT_EQ(combo->GetCount(), 1u);
}

TEST_F(GuiTest, TransformModeRepaintsEveryMotionUntilTheNextLeftPress) {
    Command(WindowId::Sphere);
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    const int before = m_Paints;
    wxCommandEvent transform(wxEVT_MENU, WindowId::TransformQuadric);
    canvas->ProcessWindowEvent(transform);
    Pump(40);
    EXPECT_TRUE(canvas->IsTransforming());
    EXPECT_TRUE(TheWorld().GetInModelMove());
    EXPECT_EQ(m_Paints, before) << "choosing the mode repainted";
    MoveTo(600, 400);
    MoveTo(640, 420);
    EXPECT_GT(m_Paints, before);

    // A right click while the World is in model-move state shows no menu.
    Click(640, 420, wxMOUSE_BTN_RIGHT);
    Pump(30);
    EXPECT_TRUE(m_Popups.empty());

    Click(Centre().x, Centre().y);
    EXPECT_FALSE(canvas->IsTransforming());
    const int settled = m_Paints;
    MoveTo(300, 300);
    Pump(30);
    EXPECT_EQ(m_Paints, settled);
}

TEST_F(GuiTest, WheelKeepsItsRemainderAndIgnoresAZeroDelta) {
    Command(WindowId::Sphere);
    Box* sphere = ObjectAt(1);
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    const auto wheel = [&](int rotation, int delta) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(canvas);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = delta;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        canvas->ProcessWindowEvent(event);
    };
    const float z0 = sphere->GetCoords().z;
    wheel(60, 120);  // half a delta: zero steps, which the World takes as Z+
    EXPECT_EQ(canvas->GetWheelRotation(), 60);
    EXPECT_EQ(Field(4), "Action zooming Z+");
    EXPECT_GT(sphere->GetCoords().z, z0);
    wheel(60, 120);  // the second half makes one step
    EXPECT_EQ(canvas->GetWheelRotation(), 0);
    EXPECT_EQ(Field(4), "Action zooming Z-");
    wheel(-180, 120);  // -1.5 deltas: -1 step, -0.5 kept
    EXPECT_EQ(canvas->GetWheelRotation(), -60);
    EXPECT_EQ(Field(4), "Action zooming Z+");

    m_Frame->SetStatusText("", 4);
    const float z1 = sphere->GetCoords().z;
    wheel(120, 0);
    EXPECT_EQ(canvas->GetWheelRotation(), -60);
    EXPECT_EQ(Field(4), "");
    EXPECT_EQ(sphere->GetCoords().z, z1);
}

TEST_F(GuiTest, HandledKeysAreConsumedAndOthersGoOnToTheToolkit) {
    Command(WindowId::Sphere);
    Box* sphere = ObjectAt(1);
    Click(Centre().x, Centre().y);  // focus and selection
    ASSERT_TRUE(m_Frame->GetCanvas()->HasFocus());
    ASSERT_EQ(TheWorld().m_SelObject, sphere);

    const int paints = m_Paints;
    const int angle = sphere->m_yAngle;
    Key(WXK_LEFT);
    EXPECT_NE(sphere->m_yAngle, angle);
    EXPECT_EQ(Field(4), "Action rotating Y-");
    EXPECT_EQ(m_Chars, 0) << "a handled key went on";
    EXPECT_GT(m_Paints, paints) << "keys repaint";

    Key('q');
    EXPECT_EQ(m_Chars, 1) << "an unhandled key was consumed";
}
