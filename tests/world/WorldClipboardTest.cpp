// Deletion, the one-level undo/redo toggle and the clipboard, driven as the canvas and the
// menus drive them.
#include <cmath>
#include <typeinfo>

#include "WorldFixture.h"
#include "scene/Commands.h"

using WorldClipboard = WorldFixture;

namespace {

// ASSERT_NE returns from this helper only, so on a null object the failure is recorded and the
// coordinate checks are skipped, but the calling test runs on.
void ExpectAt(const Box* obj, float x, float y) {
    ASSERT_NE(obj, nullptr);
    EXPECT_FLOAT_EQ(obj->GetCoords().x, x);
    EXPECT_FLOAT_EQ(obj->GetCoords().y, y);
}

}  // namespace

// The delete key acts on the selected point before the selected object. The surface has to stay
// selected with two of its three points, so that the user can go on editing it.
TEST_F(WorldClipboard, DeletingAPointKeepsTheSurfaceSelected) {
    for (int code : {Commands::NewNurbs, Commands::NewBezier}) {
        // A new World per code gives both surface kinds the same start, while the recording view
        // is shared between them.
        World world(&m_View, &m_View);
        world.OnMenu(code);
        Surface* surface = dynamic_cast<Surface*>(world.m_SelObject);
        for (int i = 0; i < 3; ++i)
            world.OnMouseRDown(300 + 40 * i, 300, new Tool::Idents(0), kW, kH);
        // The middle point is taken, so a neighbour remains on either side. After the delete this
        // pointer serves only as a value to search for and is not dereferenced here.
        CtrlPoint* doomed = surface->GetCtrlPoints()->Item(1)->GetData();
        world.m_SelPoint = doomed;
        EXPECT_FALSE(world.OnKeyDown(WXK_DELETE));
        EXPECT_EQ(world.m_SelObject, surface);
        EXPECT_EQ(world.m_SelPoint, nullptr);
        EXPECT_EQ(surface->GetCtrlPoints()->GetCount(), 2u);
        // m_LimitCount has to follow the list: three points added and one deleted leaves 2 in
        // both.
        EXPECT_EQ(surface->m_LimitCount, 2);
        EXPECT_EQ(surface->GetCtrlPoints()->Find(doomed), nullptr);
        EXPECT_EQ(m_View.Field(4), "Object deleted");
        RenderWorld(world);  // the remaining points still draw
    }
}

// With no single point selected, Delete removes the whole surface and also ends the modeling mode
// that the right clicks rely on. The one object left is the axis.
TEST_F(WorldClipboard, DeletingTheSurfaceTakesItsPoints) {
    W().OnMenu(Commands::NewBezier);
    for (int i = 0; i < 3; ++i)
        W().OnMouseRDown(300 + 40 * i, 300, new Tool::Idents(0), kW, kH);
    ASSERT_TRUE(W().GetInModeling());
    W().OnMenu(Commands::Delete);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_FALSE(W().GetInModeling());
    EXPECT_TRUE(W().m_KeepStatus);
}

// Delete, Copy and Cut all refuse the axis, yet the delete message is still written and
// m_KeepStatus still set. The flag is cleared first so that the later check proves the key set it.
TEST_F(WorldClipboard, TheAxisIsNeverDeletedNorCopied) {
    W().m_SelObject = W().m_Axis;
    W().m_KeepStatus = false;
    EXPECT_FALSE(W().OnKeyDown(WXK_DELETE));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_View.Field(4), "Object deleted");
    EXPECT_TRUE(W().m_KeepStatus);
    W().OnMenu(Commands::Copy);
    EXPECT_EQ(W().m_Memory.m_Clip, nullptr);
    W().OnMenu(Commands::Cut);
    EXPECT_EQ(W().m_Memory.m_Clip, nullptr);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(W().m_Objects->GetFirst()->GetData(), W().m_Axis);
}

// Names come from one running counter that the clipboard copy also draws on: the original is 1,
// the clipboard copy 2, the first paste 3 and the second paste 4.
TEST_F(WorldClipboard, CopyAndPasteNamesAndPlacement) {
    W().OnMenu(Commands::NewSphere);
    Box* original = W().m_SelObject;
    W().OnMenu(Commands::Copy);
    EXPECT_EQ(m_View.Field(4), "Ready to paste");
    EXPECT_EQ(W().m_ClipMode, 1);
    EXPECT_TRUE(W().m_PastePending);
    ASSERT_NE(W().m_Memory.m_Clip, nullptr);
    EXPECT_EQ(W().m_Memory.m_Clip->GetName(), 2u);

    W().OnMouseMove(kW / 2, kH / 2, kW, kH);  // the pointer at the view centre, no pan
    W().OnMenu(Commands::Paste);
    Sphere* first = Selected<Sphere>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(static_cast<Box*>(first), original);
    EXPECT_EQ(first->GetName(), 3u);
    EXPECT_EQ(Nth(Count() - 1), first);
    // The first paste clears m_PastePending but leaves m_ClipMode at 1. The second paste below
    // still works, so it does not depend on the pending flag.
    EXPECT_FALSE(W().m_PastePending);
    EXPECT_EQ(W().m_ClipMode, 1);
    // The view centre is scene (0, 0), and the sphere measures 2 x 2, so it lands at (0 + 2, 0 -
    // 2).
    ExpectAt(first, 2, -2);

    // Each further paste inserts another copy, under the pointer in the panned view.
    W().m_CenterX = 10;
    W().OnMenu(Commands::Paste);
    EXPECT_EQ(W().m_SelObject->GetName(), 4u);
    // The pan is added to the pointer position: 10 + 0 + 2 gives 12, while y keeps its -2.
    ExpectAt(W().m_SelObject, 12, -2);
    // The axis, the original and two pastes make four. The clipboard's own copy is not in the
    // scene list.
    EXPECT_EQ(Count(), 4);
}

TEST_F(WorldClipboard, PasteOfEveryKindLandsUnderThePointer) {
    // A shape one size right of and below the pointer, a text exactly under it, a surface
    // with its lower-left corner under it.
    W().OnMouseMove(kW / 2, kH / 2, kW, kH);
    W().OnMenu(Commands::NewCylinder);  // cylinder 2 x 5
    W().OnMenu(Commands::Copy);
    W().OnMenu(Commands::Paste);
    // Width shifts x and height shifts y: a 2 x 5 cylinder pasted at (0, 0) goes to (2, -5).
    ExpectAt(W().m_SelObject, 2, -5);
    W().OnText("T");
    W().OnMenu(Commands::Copy);
    W().OnMenu(Commands::Paste);
    ExpectAt(W().m_SelObject, 0, 0);
    EXPECT_EQ(Selected<Text>()->m_Str, "T");

    BEZIER* surface = BezierWith({{4, 4}, {6, 7}});
    RenderWorld(W());
    W().OnMenu(Commands::Copy);
    W().OnMouseMove(kW / 2, kH / 2, kW, kH);
    // Read after the copy, which may use up names itself, so that the difference checked below
    // comes from the paste alone.
    const unsigned int next = W().m_NextName;
    W().OnMenu(Commands::Paste);
    BEZIER* copy = Selected<BEZIER>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, surface);
    // The name, then one per control point.
    EXPECT_EQ(copy->GetName(), next);
    // With two control points the paste takes three names: next for the surface, then next + 1 and
    // next + 2 for the points.
    EXPECT_EQ(W().m_NextName, next + 1 + 2);
    ASSERT_EQ(copy->GetCtrlPoints()->GetCount(), 2u);
    const Tool::Vector3D a = surface->GetCtrlPoints()->Item(0)->GetData()->GetVectorT();
    const Tool::Vector3D b = copy->GetCtrlPoints()->Item(0)->GetData()->GetVectorT();
    // Taking off the source's m_tx and m_ty brings its corner to the pointer at (0, 0), and the
    // point keeps its distance from that corner.
    EXPECT_NEAR(b.x, a.x - surface->m_tx, 1e-5);
    EXPECT_NEAR(b.y, a.y - surface->m_ty, 1e-5);
    RenderWorld(W());
}

// The sphere takes name 1 and the failed paste takes 2, which leaves 3 as the next. The sphere
// stays in the scene and only loses its selection.
TEST_F(WorldClipboard, PasteWithAnEmptyClipboardClearsTheSelection) {
    W().OnMenu(Commands::NewSphere);
    W().OnMenu(Commands::Paste);
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_EQ(W().m_NextName, 3u);  // the name is used up all the same
    EXPECT_EQ(Count(), 2);
}

TEST_F(WorldClipboard, PasteBeforeAnyMotionUsesTheCanvasSize) {
    // Selected from the menus only: the scene has never seen the canvas's size.
    struct Case {
        // False passes null for both World arguments. Positions are then expected as on a 1024 x
        // 768 canvas.
        bool view;
        wxSize size;
    } cases[] = {{true, {1024, 768}}, {true, {800, 600}}, {false, {1024, 768}}};
    for (const Case& c : cases) {
        RecordingView view;
        view.m_ViewSize = c.size;
        World world(c.view ? &view : nullptr, c.view ? &view : nullptr);
        world.OnMenu(Commands::NewSphere);
        world.OnMenu(Commands::Copy);
        // The position is written straight into the fields because OnMouseMove would also hand
        // over the canvas size, which this test needs to stay unknown.
        world.m_LastMouseX = 512;
        world.m_LastMouseY = 384;
        world.OnMenu(Commands::Paste);
        // On the 1024 x 768 canvas this pixel is the centre, but on 800 x 600 it is not, so a size
        // fixed at 1024 x 768 would fail the second case.
        const Tool::Vector3D p = Tool::Math::GetOGLPos(512, 384, c.size.x, c.size.y);
        ASSERT_NE(world.m_SelObject, nullptr);
        const Tool::Vector3D at = world.m_SelObject->GetCoords();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        EXPECT_FLOAT_EQ(at.x, p.x + 2);
        EXPECT_FLOAT_EQ(at.y, p.y - 2);

        // The re-insert of a cut object too: it goes to the release pixel, 512, 384 when
        // there never was one.
        world.OnMenu(Commands::Cut);
        world.OnMenu(Commands::Undo);
        ASSERT_NE(world.m_SelObject, nullptr);
        EXPECT_FLOAT_EQ(world.m_SelObject->GetCoords().x, p.x + 2);
        EXPECT_FLOAT_EQ(world.m_SelObject->GetCoords().y, p.y - 2);
    }
}

// Cut removes the object and keeps a copy in the clipboard, and the undo that follows inserts a
// new object made from that copy. It lands where the last drag was released, not where the pointer
// is now.
TEST_F(WorldClipboard, CutThenUndoReinsertsACopy) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    // Creation leaves the sphere selected. Clearing that makes the check after the mouse press
    // prove that the pick selected it.
    W().m_SelObject = nullptr;
    const PixelPos start = At(0, 0);
    W().OnMouseLDown(PickAt(W(), start.x, start.y));
    ASSERT_EQ(W().m_SelObject, sphere);
    W().OnMouseMove(700, 250, kW, kH);
    W().OnMouseLUp(700, 250);
    W().OnMouseMove(100, 100, kW, kH);  // the pointer wanders off

    W().OnMenu(Commands::Cut);
    EXPECT_EQ(m_View.Field(4), "Ready to paste");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(W().m_SelObject, nullptr);
    // Cut sets mode 2 where Copy sets 1. The undo below resets it to 0, so a second undo moves the
    // object instead of inserting another.
    EXPECT_EQ(W().m_ClipMode, 2);
    EXPECT_TRUE(W().m_PastePending);
    EXPECT_EQ(W().m_Memory.m_UndoX, 700);

    W().OnMenu(Commands::Undo);
    EXPECT_EQ(m_View.Field(4), "Just undone!");
    Sphere* back = Selected<Sphere>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), 3u);  // 1 the original, 2 the clipboard copy
    EXPECT_EQ(W().m_ClipMode, 0);
    EXPECT_FALSE(W().m_PastePending);
    EXPECT_EQ(Count(), 2);
    const Tool::Vector3D p = Tool::Math::GetOGLPos(700, 250, kW, kH);
    ExpectAt(back, p.x + 2, p.y - 2);

    // The copy carries no undo toggle: the next undo goes to the constructed redo (0, 0).
    W().OnMenu(Commands::Undo);
    ExpectAt(back, 0, 0);
    // Moving to the stored position flips the toggle, so the next undo or redo would head for the
    // other position.
    EXPECT_TRUE(back->isUndoToggle());
}

TEST_F(WorldClipboard, UndoAndRedoToggleTheLastDrag) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    // The fractional start makes the rounding visible: a drag from (1.75, -2.5) is undone to (1,
    // -2).
    dynamic_cast<Quadric*>(sphere)->ChangeCoords(1.75f, -2.5f, 1);
    W().m_SelObject = nullptr;
    const PixelPos start = At(1.75f, -2.5f);
    W().OnMouseLDown(PickAt(W(), start.x, start.y));
    ASSERT_EQ(W().m_SelObject, sphere);
    W().OnMouseMove(603, 200, kW, kH);
    W().OnMouseLUp(603, 200);
    const Tool::Vector3D end = sphere->GetCoords();
    W().OnMenu(Commands::Copy);  // a copy does not stand in the way
    // Undo and redo positions are whole numbers: back to (1, -2), then alternating.
    const float xs[] = {1, std::trunc(end.x), 1, std::trunc(end.x)};
    // Truncation goes toward zero, so -2.5 becomes -2, where rounding down would give -3.
    const float ys[] = {-2, std::trunc(end.y), -2, std::trunc(end.y)};
    for (int i = 0; i < 4; ++i) {
        W().OnMenu(i % 2 ? Commands::Redo : Commands::Undo);
        ExpectAt(sphere, xs[i], ys[i]);
        // The copy above set the mode to 1, and the first undo puts it back to 0.
        EXPECT_EQ(W().m_ClipMode, 0);
    }
    EXPECT_EQ(m_View.Field(4), "Just redone!");
}

// The sphere starts at the view centre (5, 0), but with no drag recorded the undo goes to (0, 0)
// and not back to where it was created.
TEST_F(WorldClipboard, UndoWithoutADragGoesToTheConstructedRedo) {
    W().m_CenterX = 5;
    W().OnMenu(Commands::NewSphere);
    ExpectAt(W().m_SelObject, 5, 0);
    W().OnMenu(Commands::Undo);
    ExpectAt(W().m_SelObject, 0, 0);
    // Nothing selected: nothing to undo.
    W().m_SelObject = nullptr;
    W().OnMenu(Commands::Redo);
    EXPECT_EQ(Count(), 2);
}

TEST_F(WorldClipboard, UndoWithAPointSelectedActsOnThePoint) {
    BEZIER* surface = BezierWith({{4, 4}, {10, 4}});
    RenderWorld(W());
    // Two picks are made in turn: one just inside the surface's lower-left corner selects the
    // surface, and one just inside the point then selects that point.
    W().OnMouseLDown(PickScene(surface->m_tx + 0.5f, surface->m_ty + 0.5f));
    W().OnMouseLUp(0, 0);
    ASSERT_EQ(W().m_SelObject, surface);
    CtrlPoint* point = surface->GetCtrlPoints()->Item(1)->GetData();
    const Tool::Vector3D before = point->GetVectorT();
    W().OnMouseLDown(PickScene(before.x + 0.25f, before.y + 0.25f));
    ASSERT_EQ(W().m_SelPoint, point);
    W().OnMouseMove(800, 600, kW, kH);
    W().OnMouseLUp(800, 600);
    const Tool::Vector3D moved = point->GetVectorT();

    // A copy or cut with a point selected does nothing (the message is still written).
    W().OnMenu(Commands::Cut);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(W().m_Memory.m_Clip, nullptr);
    EXPECT_EQ(m_View.Field(4), "Ready to paste");
    // Mode 1 is forced by hand to show that undoing a point leaves it alone, while undoing a whole
    // object resets it to 0.
    W().m_ClipMode = 1;

    W().OnMenu(Commands::Undo);
    EXPECT_FLOAT_EQ(point->GetVectorT().x, std::trunc(before.x));
    EXPECT_FLOAT_EQ(point->GetVectorT().y, std::trunc(before.y));
    EXPECT_EQ(W().m_ClipMode, 1);
    W().OnMenu(Commands::Redo);
    EXPECT_FLOAT_EQ(point->GetVectorT().x, std::trunc(moved.x));
    EXPECT_FLOAT_EQ(point->GetVectorT().y, std::trunc(moved.y));
    // The other point never moved.
    EXPECT_FLOAT_EQ(surface->GetCtrlPoints()->Item(0)->GetData()->GetVectorT().x,
                    Tool::Math::GetOGLPos(ScenePixel(4, 4).x, 0, kW, kH).x);
}

// Each listed creation code gets its own World and its own Memory, so a clip left by one class
// cannot satisfy the check for the next.
TEST_F(WorldClipboard, MemoryCopiesEveryClass) {
    for (int code :
         {Commands::NewNurbs, Commands::NewBezier, Commands::NewCylinder, Commands::NewSphere,
          Commands::NewCone, Commands::NewTeapot, Commands::NewTetrahedron, Commands::NewOctahedron,
          Commands::NewDodecahedron, Commands::NewIcosahedron, Commands::NewRhombicDodecahedron,
          Commands::NewTorus}) {
        World world(&m_View, &m_View);
        world.OnMenu(code);
        Box* source = world.m_SelObject;
        source->SetAlpha(33);
        Memory memory;
        memory.OnCopy(source, 77);
        ASSERT_NE(memory.m_Clip, nullptr) << code;
        // typeid on a dereferenced polymorphic pointer gives the dynamic type, so a copy made as a
        // base class would fail here.
        EXPECT_EQ(typeid(*memory.m_Clip), typeid(*source)) << code;
        EXPECT_EQ(memory.m_Clip->GetName(), 77u);
        EXPECT_EQ(memory.m_Clip->m_Alpha, 33);
        // switchClass builds a further object from the clip under the given name, and the caller
        // owns it, hence the unique_ptr.
        std::unique_ptr<Box> second(memory.switchClass(78));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(typeid(*second), typeid(*source));
        EXPECT_EQ(second->GetName(), 78u);
    }
    Memory empty;
    EXPECT_EQ(empty.switchClass(1), nullptr);
    EXPECT_EQ(empty.OnPaste(1, 1, 0, 0, 10, 10, 0, 1), nullptr);
    Tool::COORDS c;
    c.x = -3.9f;
    c.y = 7.9f;
    // SetUndo drops the fraction toward zero in both directions: -3.9 is kept as -3 and 7.9 as 7.
    empty.SetUndo(c);
    EXPECT_EQ(empty.GetUndo().x, -3.0f);
    EXPECT_EQ(empty.GetUndo().y, 7.0f);
}
