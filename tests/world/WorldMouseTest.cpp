// The World's side of the mouse, driven with real pick records: selection, adding control
// points, dragging and its undo point, the wheel, transform-mode resizing, spin and the
// scene rotation of the axis.
#include <cmath>
#include <set>
#include <vector>

#include "WorldFixture.h"
#include "scene/Commands.h"

using WorldMouse = WorldFixture;

namespace {

Sphere* PlaceSphere(World& world, float x, float y, float z) {
    world.OnMenu(Commands::NewSphere);
    Sphere* sphere = dynamic_cast<Sphere*>(world.m_SelObject);
    sphere->ChangeCoords(x, y, z);
    world.m_SelObject = nullptr;
    return sphere;
}

}  // namespace

TEST_F(WorldMouse, LeftClickSelectsTheFirstListedObjectHit) {
    // A sphere over the axis's square, and two spheres on the same spot, the later one
    // nearer to the eye: depth plays no part, list order decides.
    Sphere* overAxis = PlaceSphere(W(), -20, -20, 0);
    Sphere* first = PlaceSphere(W(), 8, 8, 1);
    PlaceSphere(W(), 8, 8, 6);

    struct Case {
        float x, y, z;
        Box* expected;
    } cases[] = {{-20, -20, 0, W().m_Axis}, {8, 8, 1, first}};
    // The sphere over the axis is hit too, and loses.
    std::unique_ptr<Tool::Idents> both(PickScene(-20, -20, 0));
    ASSERT_EQ(both->GetHits(), 2);
    EXPECT_TRUE(overAxis->CompareName(both->GetItem(0)) || overAxis->CompareName(both->GetItem(1)));
    for (const Case& c : cases) {
        W().OnMouseLDown(PickScene(c.x, c.y, c.z));
        W().OnMouseLUp(0, 0);
        EXPECT_EQ(W().m_SelObject, c.expected);
        EXPECT_TRUE(W().m_AxisFromPick);
        EXPECT_EQ(m_View.Field(4), "Ready to get orders");
    }
}

TEST_F(WorldMouse, ClickOnADenseStackSelectsItsFirstObject) {
    // 40 spheres at one spot give 40 records, more than the 64-word selection buffer holds:
    // the pick is taken again with room for all of them, in the same order.
    PlaceSphere(W(), 30, 30, 1);  // elsewhere: not under the pointer
    std::vector<Sphere*> stack;
    for (int i = 0; i < 40; ++i)
        stack.push_back(PlaceSphere(W(), 8, 8, 1.0f + 0.1f * static_cast<float>(i)));
    std::unique_ptr<Tool::Idents> hits(PickScene(8, 8, 1));
    ASSERT_EQ(hits->GetHits(), 40);
    ASSERT_EQ(hits->GetReadableHits(), 40);
    std::set<unsigned int> names;
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(hits->GetWord(4 * static_cast<size_t>(i)), 1u) << "one name per record";
        names.insert(hits->GetItem(i));
    }
    std::set<unsigned int> expected;
    for (Sphere* s : stack)
        expected.insert(s->GetName());
    EXPECT_EQ(names, expected);
    W().OnMouseLDown(hits.release());
    W().OnMouseLUp(0, 0);
    EXPECT_EQ(W().m_SelObject, stack.front());

    // Sixteen records still fit the small buffer: the record is exactly the 64 words.
    for (size_t i = 16; i < stack.size(); ++i)
        stack[i]->ChangeCoords(-8, -8, 1);
    std::unique_ptr<Tool::Idents> sixteen(PickScene(8, 8, 1));
    EXPECT_EQ(sixteen->GetHits(), 16);
    EXPECT_EQ(sixteen->GetWordCount(), static_cast<size_t>(Tool::Idents::kWords));
}

TEST_F(WorldMouse, ClickOnEmptySpaceClearsAndShowsThePreviousAngles) {
    W().OnMenu(Commands::NewSphere);
    W().m_SelObject->Spin(30, -45);
    W().OnMouseLDown(PickPixel(1000, 20));
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_EQ(W().m_SelPoint, nullptr);
    EXPECT_EQ(m_View.Field(2), "X-angle = 30.000 :: Y-angle = -45.000");
    EXPECT_EQ(m_View.Field(4), "Ready to get orders");
    // An overflowed selection buffer matches nothing, and the World deletes every record.
    W().OnMenu(Commands::NewSphere);
    W().OnMouseLDown(new Tool::Idents(-1));
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_EQ(m_View.Field(2), "X-angle = 0.000 :: Y-angle = 0.000");
}

TEST_F(WorldMouse, PickingAnObjectResetsFlagsAndTakesItsAngles) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    sphere->Spin(20, 10);
    W().OnCopyPaste(Commands::ClipCopy);
    ASSERT_TRUE(W().m_PastePending);
    ASSERT_TRUE(W().m_KeepStatus);
    W().m_SelObject = nullptr;
    ClickScene(0, 0);
    EXPECT_EQ(W().m_SelObject, sphere);
    EXPECT_FALSE(W().m_PastePending);
    EXPECT_FALSE(W().m_KeepStatus);
    EXPECT_EQ(W().m_Axis->GetAngleX(), 20.0f);
    EXPECT_EQ(W().m_Axis->GetAngleY(), 10.0f);
}

TEST_F(WorldMouse, ControlPointIsPickedOnlyWhileItsSurfaceIsSelected) {
    BEZIER* surface = BezierWith({{4, 4}, {10, 4}});
    CtrlPoint* second = surface->GetCtrlPoints()->Item(1)->GetData();
    const Tool::Vector3D p = second->GetVectorT();

    // Nothing selected: a click on the point's marker selects nothing.
    W().m_SelObject = nullptr;
    ClickScene(p.x + 0.25f, p.y + 0.25f);
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_EQ(W().m_SelPoint, nullptr);

    // The handle (at the lower left corner) selects the surface, then the marker the point.
    RenderWorld(W());  // the handle sits where the last ProcessCtrlPoints put the corner
    ClickScene(surface->m_tx + 0.5f, surface->m_ty + 0.5f);
    ASSERT_EQ(W().m_SelObject, surface);
    ClickScene(p.x + 0.25f, p.y + 0.25f);
    EXPECT_EQ(W().m_SelObject, surface);
    EXPECT_EQ(W().m_SelPoint, second);
    EXPECT_EQ(W().m_PressX, p.x);

    // A click elsewhere clears both.
    W().OnMouseLDown(PickPixel(1000, 20));
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_EQ(W().m_SelPoint, nullptr);
}

TEST_F(WorldMouse, RightClickAddsPointsWithinExclusiveBounds) {
    W().OnMenu(Commands::NewBezier);
    Surface* surface = Selected<Surface>();
    struct Case {
        float centerX, centerY;
        bool added;
    } cases[] = {{250, 0, false}, {-250, 0, false}, {0, 250, false}, {0, -250, false},
                 {249, 0, true},  {0, -249, true},  {0, 0, true}};
    for (const Case& c : cases) {
        W().m_CenterX = c.centerX;
        W().m_CenterY = c.centerY;
        const size_t before = surface->GetCtrlPoints()->GetCount();
        const unsigned int name = W().m_NextName;
        RightClick(kW / 2, kH / 2);  // the view centre: scene point (0, 0) before the pan
        EXPECT_EQ(surface->GetCtrlPoints()->GetCount(), before + (c.added ? 1 : 0))
            << c.centerX << ", " << c.centerY;
        EXPECT_EQ(W().GetInModeling(), c.added);
        if (!c.added)
            continue;
        CtrlPoint* point = surface->GetCtrlPoints()->GetLast()->GetData();
        EXPECT_EQ(point->GetName(), name);
        EXPECT_EQ(point->GetCoords().x, c.centerX);
        EXPECT_EQ(point->GetCoords().y, c.centerY);
        EXPECT_EQ(point->GetCoords().z, 1.0f);
        EXPECT_EQ(point->GetWidth(), 0.5f);
        EXPECT_EQ(m_View.Field(4), "Modeling...");
        EXPECT_FALSE(W().m_KeepStatus);
    }
    EXPECT_EQ(surface->m_LimitCount, 3);
}

TEST_F(WorldMouse, SixtyFifthPointIsRefusedWithTheArrowCursor) {
    W().OnMenu(Commands::NewNurbs);
    NURBS* surface = Selected<NURBS>();
    for (int i = 0; i < 64; ++i)
        W().OnMouseRDown(100 + 10 * (i % 8), 100 + 10 * (i / 8), new Tool::Idents(0), kW, kH);
    ASSERT_EQ(surface->GetCtrlPoints()->GetCount(), 64u);
    ASSERT_TRUE(surface->CheckLimit());
    EXPECT_NE(m_View.m_Cursor, wxCURSOR_ARROW);
    RightClick(700, 600);
    EXPECT_EQ(surface->GetCtrlPoints()->GetCount(), 64u);
    EXPECT_FALSE(W().GetInModeling());
    EXPECT_FALSE(W().GetInModelMove());
    EXPECT_EQ(m_View.m_Cursor, wxCURSOR_ARROW);
}

TEST_F(WorldMouse, NoPointWhilePastePendingOrOnTheHandleOrSelectedPoint) {
    BEZIER* surface = BezierWith({{4, 4}, {10, 4}});
    RenderWorld(W());

    // Copy: paste pending, right clicks add nothing until a pick clears it.
    W().OnCopyPaste(Commands::ClipCopy);
    RightClick(100, 100);
    EXPECT_EQ(surface->m_LimitCount, 2);
    EXPECT_FALSE(W().GetInModeling());
    ClickScene(surface->m_tx + 0.5f, surface->m_ty + 0.5f);
    ASSERT_FALSE(W().m_PastePending);
    RightClick(100, 100);
    EXPECT_EQ(surface->m_LimitCount, 3);

    // A right click on the surface's own handle adds nothing.
    RenderWorld(W());
    const PixelPos handle = At(surface->m_tx + 0.5f, surface->m_ty + 0.5f);
    RightClick(handle.x, handle.y);
    EXPECT_EQ(surface->m_LimitCount, 3);
    EXPECT_FALSE(W().GetInModeling());

    // Nor does one on the selected control point.
    CtrlPoint* point = surface->GetCtrlPoints()->Item(1)->GetData();
    ClickScene(point->m_tx + 0.25f, point->m_ty + 0.25f);
    ASSERT_EQ(W().m_SelPoint, point);
    const PixelPos marker = At(point->m_tx + 0.25f, point->m_ty + 0.25f);
    RightClick(marker.x, marker.y);
    EXPECT_EQ(surface->m_LimitCount, 3);
}

TEST_F(WorldMouse, DragMovesTheSelectionAndRecordsItsStart) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    W().m_SelObject = nullptr;
    const PixelPos start = At(0, 0);
    W().OnMouseLDown(PickAt(W(), start.x, start.y));
    ASSERT_EQ(W().m_SelObject, sphere);
    W().OnMouseMove(603, 200, kW, kH);
    EXPECT_EQ(m_View.Field(4), "Action moving surface");
    EXPECT_EQ(m_View.m_Cursor, wxCURSOR_HAND);
    const Tool::Vector3D p = Tool::Math::GetOGLPos(603, 200, kW, kH);
    EXPECT_EQ(sphere->GetCoords().x, p.x);
    EXPECT_EQ(sphere->GetCoords().y, p.y);
    EXPECT_EQ(m_View.Field(1), wxString::Format("X = %.3f :: Y = %.3f :: Z = %.3f", p.x, p.y, 1.0));
    EXPECT_EQ(m_View.Field(3), "MouseX = 603 :: MouseY = 200");
    W().OnMouseLUp(603, 200);
    EXPECT_TRUE(sphere->isUndoToggle());
    EXPECT_TRUE(sphere->m_Moved);
    EXPECT_EQ(sphere->GetUndo().x, 0.0f);
    EXPECT_EQ(sphere->GetMouse().x, 603.0f);
    EXPECT_EQ(sphere->GetMouse().y, 200.0f);
    // Motion without the button writes the default message.
    W().OnMouseMove(5, 6, kW, kH);
    EXPECT_EQ(m_View.Field(4), "Action moving");
    EXPECT_EQ(m_View.Field(3), "MouseX =   5 :: MouseY =   6");
}

TEST_F(WorldMouse, UndoPointNeedsBothCoordinatesChanged) {
    struct Case {
        int toX, toY;  // pixel offsets from the press
        bool recorded;
    } cases[] = {{0, 0, false}, {40, 0, false}, {0, 40, false}, {40, 40, true}};
    for (const Case& c : cases) {
        World world(&m_View, &m_View);
        world.OnMenu(Commands::NewSphere);
        Box* sphere = world.m_SelObject;
        world.m_SelObject = nullptr;
        const PixelPos start = ProjectToWindow(world, 0, 0, 1);
        world.OnMouseLDown(PickAt(world, start.x, start.y));
        ASSERT_EQ(world.m_SelObject, sphere);
        if (c.toX || c.toY)
            world.OnMouseMove(kW / 2 + c.toX, kH / 2 - c.toY, kW, kH);
        world.OnMouseLUp(kW / 2 + c.toX, kH / 2 - c.toY);
        EXPECT_EQ(sphere->isUndoToggle(), c.recorded) << c.toX << ", " << c.toY;
        EXPECT_EQ(sphere->m_Moved, c.recorded);
    }
}

TEST_F(WorldMouse, DraggingAControlPointMovesOnlyThePoint) {
    BEZIER* surface = BezierWith({{4, 4}, {10, 4}});
    RenderWorld(W());
    ClickScene(surface->m_tx + 0.5f, surface->m_ty + 0.5f);
    CtrlPoint* first = surface->GetCtrlPoints()->Item(0)->GetData();
    CtrlPoint* second = surface->GetCtrlPoints()->Item(1)->GetData();
    const Tool::Vector3D before = first->GetVectorT();
    const Tool::Vector3D surfacePos = surface->GetCoords();
    const PixelPos marker = At(second->m_tx + 0.25f, second->m_ty + 0.25f);
    W().OnMouseLDown(PickAt(W(), marker.x, marker.y));
    ASSERT_EQ(W().m_SelPoint, second);
    W().OnMouseMove(900, 100, kW, kH);
    EXPECT_EQ(m_View.Field(4), "Action moving control point");
    const Tool::Vector3D p = Tool::Math::GetOGLPos(900, 100, kW, kH);
    EXPECT_EQ(second->GetVectorT().x, p.x);
    EXPECT_EQ(second->GetVectorT().y, p.y);
    EXPECT_EQ(first->GetVectorT().x, before.x);
    // Field 1 keeps showing the surface's position.
    EXPECT_EQ(m_View.Field(1), wxString::Format("X = %.3f :: Y = %.3f :: Z = %.3f", surfacePos.x,
                                                surfacePos.y, surfacePos.z));
    W().OnMouseLUp(900, 100);
    EXPECT_TRUE(second->isUndoToggle());
    EXPECT_EQ(second->GetMouse().x, 900.0f);
}

TEST_F(WorldMouse, WheelStepsTheTargetOnceAlongZ) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    struct Case {
        int steps;
        float z;
        const char* message;
    } cases[] = {{0, 2, "Action zooming Z+"},
                 {-3, 3, "Action zooming Z+"},
                 {1, 2, "Action zooming Z-"},
                 {5, 1, "Action zooming Z-"}};
    for (const Case& c : cases) {
        W().OnMouseWheel(c.steps);
        EXPECT_EQ(sphere->GetCoords().z, c.z) << c.steps;
        EXPECT_EQ(m_View.Field(4), c.message);
        EXPECT_TRUE(W().m_KeepStatus);  // untouched
    }
    W().m_SelObject = nullptr;
    W().OnMouseWheel(0);
    EXPECT_EQ(m_View.Field(4), "Action zooming Z+");
}

TEST_F(WorldMouse, TransformModeResizesFromThePointer) {
    W().OnMenu(Commands::NewCylinder);  // cylinder 2 x 5
    Box* cylinder = W().m_SelObject;
    W().OnMenu(Commands::TransformQuadric);
    ASSERT_TRUE(W().GetInModelMove());
    EXPECT_EQ(m_View.Field(4), "Transforming. Press right button to finish");
    W().OnMouseMove(100, 60, kW, kH);
    EXPECT_EQ(cylinder->GetWidth(), 5.0f);
    EXPECT_EQ(cylinder->GetHeight(), 3.0f);
    W().OnMouseMove(1, 200, kW, kH);  // column 1 changes nothing
    EXPECT_EQ(cylinder->GetWidth(), 5.0f);
    EXPECT_EQ(cylinder->GetHeight(), 3.0f);
    W().OnMouseRUp();
    EXPECT_FALSE(W().GetInModelMove());
    W().OnMouseMove(300, 300, kW, kH);
    EXPECT_EQ(cylinder->GetWidth(), 5.0f);

    // A one-parameter shape follows the X pixel only.
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    W().OnMenu(Commands::TransformQuadric);
    W().OnMouseMove(60, 1, kW, kH);
    EXPECT_EQ(sphere->GetWidth(), 3.0f);
    EXPECT_EQ(sphere->GetHeight(), 3.0f);
}

TEST_F(WorldMouse, SpinningASurfaceTurnsItsPointsAboutTheirMean) {
    BEZIER* surface = BezierWith({{-4, 0}, {4, 0}});
    CtrlPoint* first = surface->GetCtrlPoints()->Item(0)->GetData();
    CtrlPoint* second = surface->GetCtrlPoints()->Item(1)->GetData();
    const Tool::Vector3D a0 = first->GetVectorT(), b0 = second->GetVectorT();
    // The first spin re-bases the points on where they are shown (the switch to spinning
    // moves nothing); the second turns them by its 90 degrees about the kept pivot.
    W().OnSpin(0, 90);
    EXPECT_EQ(surface->GetRotState(), Surface::ROT_SPIN);
    EXPECT_FALSE(surface->m_MkAverage);
    EXPECT_TRUE(W().m_AxisFromSpin);
    EXPECT_EQ(W().m_Axis->GetAngleY(), 90.0f);
    EXPECT_EQ(surface->GetAngleY(), 90.0f);
    EXPECT_NEAR(first->GetVectorT().x, a0.x, 1e-4);
    W().OnSpin(0, 90);
    EXPECT_EQ(W().m_Axis->GetAngleY(), 180.0f);
    // Both go to the mean's x and spread in z.
    const float meanX = (a0.x + b0.x) / 2;
    const Tool::Vector3D a = first->GetVectorT(), b = second->GetVectorT();
    EXPECT_NEAR(a.x, meanX, 1e-4);
    EXPECT_NEAR(b.x, meanX, 1e-4);
    EXPECT_NEAR(std::fabs(a.z - b.z), std::fabs(a0.x - b0.x), 1e-4);
}

TEST_F(WorldMouse, SceneRotationAfterAPickFirstGivesTheAxisTheSceneAngles) {
    W().OnMenu(Commands::NewSphere);
    W().m_SelObject->Spin(40, 0);
    W().m_SelObject = nullptr;
    ClickScene(0, 0);
    ASSERT_EQ(W().m_Axis->GetAngleX(), 40.0f);
    EXPECT_FALSE(W().OnKeyDown(WXK_NUMPAD8));
    EXPECT_EQ(W().m_SceneAngleX, 2);
    // The axis took the scene angle 2 and then turned 2 degrees further.
    EXPECT_EQ(W().m_Axis->GetAngleX(), 4.0f);
    EXPECT_FALSE(W().m_AxisFromPick);
}

namespace {

// Where a drag, a right click and a paste at fixed pointer positions leave their objects in a
// view zoomed by the keypad + and - keys, and whether a pick at the pointer then hits them.
struct ZoomedSession {
    PixelPos dragged, point, pasted;  // window pixels the objects are drawn at
    bool draggedHit = false, pointHit = false, pastedHit = false;
    Tool::Vector3D draggedAt;  // the sphere's model position
};

constexpr int kDragX = 200, kDragY = 150, kPointX = 300, kPointY = 560, kPasteX = 800,
              kPasteY = 500;

bool Names(Tool::Idents* record, unsigned int name) {
    std::unique_ptr<Tool::Idents> hits(record);
    for (int i = 0; i < hits->GetReadableHits(); ++i)
        if (hits->GetItem(i) == name)
            return true;
    return false;
}

ZoomedSession ZoomedBy(World& world, int presses, int w, int h) {
    world.OnMouseMove(w / 2, h / 2, w, h);
    world.OnMenu(Commands::NewSphere);
    Box* sphere = world.m_SelObject;
    for (int i = 0; i < std::abs(presses); ++i)
        world.OnKeyDown(presses > 0 ? WXK_NUMPAD_ADD : WXK_NUMPAD_SUBTRACT);
    ZoomedSession s;

    // The sphere dragged by its centre to the pointer.
    world.m_SelObject = nullptr;
    const PixelPos centre = ProjectToWindow(world, sphere->m_tx, sphere->m_ty, sphere->m_tz);
    world.OnMouseLDown(PickAt(world, centre.x, centre.y));
    EXPECT_EQ(world.m_SelObject, sphere) << presses << " presses: the press missed the sphere";
    world.OnMouseMove(kDragX, kDragY, w, h);
    world.OnMouseLUp(kDragX, kDragY);
    s.draggedAt = sphere->GetCoords();
    s.dragged = ProjectToWindow(world, sphere->m_tx, sphere->m_ty, sphere->m_tz);
    s.draggedHit = Names(PickAt(world, kDragX, kDragY), sphere->GetName());

    // Copied and pasted at the pointer; a shape's centre lies one size right of and below it.
    world.OnMenu(Commands::Copy);
    world.OnMouseMove(kPasteX, kPasteY, w, h);
    world.OnMenu(Commands::Paste);
    Box* copy = world.GetObjects()->GetLast()->GetData();
    s.pasted = ProjectToWindow(world, copy->m_tx - copy->GetWidth(), copy->m_ty + copy->GetHeight(),
                               copy->m_tz);
    s.pastedHit = Names(PickAt(world, s.pasted.x, s.pasted.y), copy->GetName());

    // A control point added with a right click under the pointer.
    world.OnMenu(Commands::NewBezier);
    BEZIER* surface = dynamic_cast<BEZIER*>(world.m_SelObject);
    world.OnMouseRDown(kPointX, kPointY, new Tool::Idents(0), w, h);
    CtrlPoint* point = surface->GetCtrlPoints()->GetLast()->GetData();
    s.point = ProjectToWindow(world, point->m_tx, point->m_ty, point->m_tz);
    // The pointer is at the marker's corner; its middle is a quarter unit in.
    const PixelPos marker =
        ProjectToWindow(world, point->m_tx + 0.25f, point->m_ty + 0.25f, point->m_tz);
    s.pointHit = Names(PickAt(world, marker.x, marker.y), point->GetName());
    return s;
}

}  // namespace

// The scene point under the pointer follows the zoom: what is dragged, pasted or added lands
// where it lands in the unzoomed view, under the pointer, and the unzoomed view keeps its
// placement to the last bit.
TEST_F(WorldMouse, InAZoomedViewDragsPastesAndNewPointsLandUnderThePointer) {
    World unzoomed(&m_View, &m_View);
    const ZoomedSession reference = ZoomedBy(unzoomed, 0, kW, kH);
    const Tool::Vector3D p = Tool::Math::GetOGLPos(kDragX, kDragY, kW, kH);
    EXPECT_EQ(reference.draggedAt.x, p.x);
    EXPECT_EQ(reference.draggedAt.y, p.y);
    EXPECT_TRUE(reference.draggedHit && reference.pointHit && reference.pastedHit);
    const int presses[] = {2, 10, 20, -5, -20};  // zoom +4, +20, +40, -10, -40
    for (const int n : presses) {
        World world(&m_View, &m_View);
        const ZoomedSession s = ZoomedBy(world, n, kW, kH);
        EXPECT_EQ(world.m_Zoom, 2.0f * n);
        const struct {
            const char* what;
            PixelPos at, expected;
            bool hit;
        } placed[] = {{"dragged sphere", s.dragged, reference.dragged, s.draggedHit},
                      {"pasted copy", s.pasted, reference.pasted, s.pastedHit},
                      {"new control point", s.point, reference.point, s.pointHit}};
        for (const auto& c : placed) {
            EXPECT_NEAR(c.at.x, c.expected.x, 1) << c.what << " at zoom " << 2 * n;
            EXPECT_NEAR(c.at.y, c.expected.y, 1) << c.what << " at zoom " << 2 * n;
            EXPECT_TRUE(c.hit) << "a pick there misses the " << c.what << " at zoom " << 2 * n;
        }
    }
}
