// The scene core: a fresh and a reset scene, and what Render draws in normal painting,
// during a pick and during an image export.
#include "WorldFixture.h"
#include "scene/Commands.h"

namespace {

bool Yellow(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b < 100;
}
bool Blue(Rgb c) {
    return c.b > 200 && c.r < 90 && c.g < 90;
}
bool HandleColour(Rgb c) {
    return c.r > 200 && c.g > 90 && c.g < 170 && c.b > 90 && c.b < 170;
}

}  // namespace

using WorldCore = WorldFixture;

TEST_F(WorldCore, FreshSceneHoldsOnlyTheAxis) {
    ASSERT_EQ(Count(), 1);
    Axis* axis = dynamic_cast<Axis*>(Nth(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis, W().m_Axis);
    EXPECT_EQ(axis->GetName(), 99999999u);
    const Tool::Vector3D c = axis->GetCoords();
    EXPECT_EQ(c.x, -20.0f);
    EXPECT_EQ(c.y, -20.0f);
    EXPECT_EQ(c.z, 0.0f);
    EXPECT_EQ(axis->GetWidth(), 2.5f);
    EXPECT_EQ(axis->GetHeight(), 2.5f);
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_EQ(W().m_SelPoint, nullptr);
    EXPECT_EQ(W().m_NextName, 1u);
    W().OnMenu(Commands::NewSphere);
    EXPECT_EQ(Nth(1)->GetName(), 1u);
}

TEST_F(WorldCore, ResetKeepsClipboardMouseAndViewSize) {
    W().OnMenu(Commands::NewSphere);
    W().OnMouseMove(300, 200, 800, 600);
    W().OnCopyPaste(Commands::ClipCopy);
    W().m_Zoom = 10;
    W().m_SceneAngleX = 20;
    W().Destroy();
    W().Create();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(W().m_NextName, 1u);
    EXPECT_EQ(W().m_Zoom, 0.0f);
    EXPECT_EQ(W().m_SceneAngleX, 0);
    EXPECT_FALSE(W().m_PastePending);
    EXPECT_EQ(W().m_ClipMode, 0);
    EXPECT_EQ(W().m_LastMouseX, 300);
    EXPECT_EQ(W().m_ViewWidth, 800);
    ASSERT_NE(W().m_Memory.m_Clip, nullptr);
    // A paste after the reset inserts the object copied from the old scene.
    W().OnCopyPaste(Commands::ClipPaste);
    EXPECT_NE(Selected<Sphere>(), nullptr);
    EXPECT_EQ(Count(), 2);
}

TEST_F(WorldCore, SavingLeavesOutEveryDecoration) {
    W().OnMenu(Commands::NewSphere);  // a selected sphere: frame and handle
    BEZIER* surface = BezierWith({{-10, 5}, {-6, 8}});
    W().m_SelObject = surface;
    W().m_SelPoint = surface->GetCtrlPoints()->GetFirst()->GetData();

    // The control points' markers (the axis's Z line is blue too, elsewhere).
    const PixelPos p0 = At(-11, 9), p1 = At(-5, 4);
    const Picture normal = RenderWorld(W());
    EXPECT_GT(normal.Count(0, 0, kW, kH, Yellow), 0);
    EXPECT_GT(normal.Count(p0.x, p0.y, p1.x, p1.y, Blue), 0);
    EXPECT_GT(normal.Count(0, 0, kW, kH, HandleColour), 0);

    W().m_Saving = true;
    const Picture saving = RenderWorld(W());
    EXPECT_EQ(saving.Count(0, 0, kW, kH, Yellow), 0);
    EXPECT_EQ(saving.Count(p0.x, p0.y, p1.x, p1.y, Blue), 0);
    EXPECT_EQ(saving.Count(0, 0, kW, kH, HandleColour), 0);
    // The objects themselves are still drawn: the sphere's wires around the centre.
    const PixelPos c = At(0, 0);
    EXPECT_GT(saving.CountNonBackground(c.x - 40, c.y - 40, c.x + 40, c.y + 40), 0);

    // OnSaving(false) brings the decorations back.
    W().OnSaving(false);
    EXPECT_FALSE(W().m_Saving);
    EXPECT_GT(RenderWorld(W()).Count(0, 0, kW, kH, Yellow), 0);
}

TEST_F(WorldCore, OnlyTheSelectedObjectHasAFrame) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    W().m_SelObject = nullptr;
    EXPECT_EQ(RenderWorld(W()).Count(0, 0, kW, kH, Yellow), 0);
    W().m_SelObject = sphere;
    EXPECT_GT(RenderWorld(W()).Count(0, 0, kW, kH, Yellow), 0);
}

TEST_F(WorldCore, PickingLeavesOutTheSurfaceMesh) {
    // Two full rows: the mesh covers the band between y = 0 and y = 6.
    std::initializer_list<std::pair<float, float>> points = {
        {-7, 0}, {-5, 0}, {-3, 0}, {-1, 0}, {1, 0}, {3, 0}, {5, 0}, {7, 0},
        {-7, 6}, {-5, 6}, {-3, 6}, {-1, 6}, {1, 6}, {3, 6}, {5, 6}, {7, 6}};
    BEZIER* surface = BezierWith(points);
    W().m_SelObject = nullptr;
    ASSERT_TRUE(surface->GetReady());

    // Normal painting shows the mesh inside the band, away from points and handle...
    const Picture picture = RenderWorld(W());
    const PixelPos a = At(-4.5f, 2.0f), b = At(4.5f, 4.0f);
    EXPECT_GT(picture.CountNonBackground(a.x, b.y, b.x, a.y), 0);
    // ...but a pick there finds nothing, while a control point is still hit.
    std::unique_ptr<Tool::Idents> inside(PickScene(0.2f, 3.0f));
    EXPECT_EQ(inside->GetHits(), 0);
    std::unique_ptr<Tool::Idents> point(PickScene(1.25f, 0.25f));
    ASSERT_EQ(point->GetHits(), 1);
    EXPECT_EQ(point->GetItem(0), surface->GetCtrlPoints()->Item(4)->GetData()->GetName());
}

TEST_F(WorldCore, SurfaceWithTooFewPointsShowsPointsAndHandleOnly) {
    BEZIER* surface = BezierWith({{-3, 0}, {3, 0}, {3, 5}});
    W().m_SelObject = nullptr;
    ASSERT_FALSE(surface->GetReady());
    const Picture picture = RenderWorld(W());
    const PixelPos p0 = At(-4, 6), p1 = At(4, -1);
    EXPECT_GT(picture.Count(p0.x, p0.y, p1.x, p1.y, Blue), 0);
    EXPECT_GT(picture.Count(0, 0, kW, kH, HandleColour), 0);
    // Nothing between the points: the inside of their triangle stays background.
    const PixelPos a = At(0.5f, 1.0f), b = At(2.0f, 2.5f);
    EXPECT_EQ(picture.CountNonBackground(a.x, b.y, b.x, a.y), 0);
}

TEST_F(WorldCore, NullViewAndMessagesAreAllowed) {
    World world(nullptr, nullptr);
    world.OnMenu(Commands::NewSphere);
    world.OnMouseMove(10, 10, kW, kH);
    world.OnSetControlOrder(Commands::RotateYPlus);
    world.m_SelObject = nullptr;
    world.OnSetControlOrder(Commands::RotateYPlus);
    world.OnCopyPaste(Commands::ClipPaste);
    wxString line;
    EXPECT_TRUE(world.OnXMLFileSave(line));
    EXPECT_FALSE(world.OnXMLFileOpen("hello"));
    EXPECT_TRUE(world.OnXMLFileOpen("<zorvroot version=\"1.0\"></zorvroot>"));
}
