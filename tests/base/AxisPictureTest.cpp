// The scene core's picture: a fresh scene is the grey background and the coordinate axis at
// (-20, -20, 0) with its red, green and blue lines, drawn where the projection puts it and
// moved as one by the pan and zoom; an export frame draws no decoration.
#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "RecordingView.h"
#include "scene/Axis.h"
#include "shapes/Quadric.h"
#include "scene/World.h"

namespace {

bool Reddish(Rgb c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
bool Greenish(Rgb c) {
    return c.g > 200 && c.r < 60 && c.b < 60;
}
bool Bluish(Rgb c) {
    return c.b > 200 && c.r < 60 && c.g < 60;
}
bool Yellowish(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b < 60;
}

class AxisPicture : public ::testing::Test {
protected:
    GLTestContext gl{1024, 768};
    RecordingView view;
    World world{&view, &view};

    // Pixels of the colour along the segment between two scene points (a 7-pixel band).
    template <typename Pred>
    int AlongSegment(const Picture& p, float x0, float y0, float x1, float y1, Pred pred) {
        const PixelPos a = ProjectToWindow(world, x0, y0, 0.0f);
        const PixelPos b = ProjectToWindow(world, x1, y1, 0.0f);
        return p.Count(std::min(a.x, b.x) - 3, std::min(a.y, b.y) - 3, std::max(a.x, b.x) + 4,
                       std::max(a.y, b.y) + 4, pred);
    }
};

}  // namespace

TEST_F(AxisPicture, FreshSceneHoldsOnlyTheAxis) {
    ASSERT_EQ(world.m_Objects->GetCount(), 1u);
    Box* first = world.m_Objects->GetFirst()->GetData();
    EXPECT_EQ(first, static_cast<Box*>(world.m_Axis));
    EXPECT_EQ(first->GetName(), 99999999u);
    EXPECT_EQ(first->m_x, -20.0f);
    EXPECT_EQ(first->m_y, -20.0f);
    EXPECT_EQ(first->m_z, 0.0f);
    EXPECT_EQ(first->m_w, 2.5f);
    EXPECT_EQ(first->m_h, 2.5f);
    EXPECT_EQ(world.m_SelObject, nullptr);
    EXPECT_EQ(world.m_NextName, 1u);
}

TEST_F(AxisPicture, AxisLinesSitWhereTheProjectionPutsThem) {
    const Picture p = RenderWorld(world);
    EXPECT_TRUE(p.IsBackground(p.At(512, 384)));
    EXPECT_TRUE(p.IsBackground(p.At(900, 100)));
    EXPECT_GT(AlongSegment(p, -20.0f, -20.0f, -18.0f, -20.0f, Reddish), 20);
    EXPECT_GT(AlongSegment(p, -20.0f, -20.0f, -20.0f, -18.0f, Greenish), 20);
    // The Z line points at the eye: it shows as a short line outwards from the origin.
    const PixelPos o = ProjectToWindow(world, -20.0f, -20.0f, 0.0f);
    EXPECT_GT(p.Count(o.x - 25, o.y - 25, o.x + 25, o.y + 25, Bluish), 5);
    // Nothing of the axis away from its corner of the view.
    EXPECT_EQ(p.CountNonBackground(400, 0, 1024, 768), 0);
    // The labels: stroke text beyond the line ends.
    const PixelPos xEnd = ProjectToWindow(world, -18.0f, -20.0f, 0.0f);
    EXPECT_GT(p.Count(xEnd.x, xEnd.y - 12, xEnd.x + 15, xEnd.y + 2, Reddish), 3);
}

TEST_F(AxisPicture, PanAndZoomMoveTheWholeScene) {
    world.m_CenterX = 5.0f;
    world.m_CenterY = -3.0f;
    world.m_Zoom = 10.0f;
    const Picture p = RenderWorld(world);
    // With the pan the axis is drawn at (-25, -17) seen from 40 units.
    const PixelPos o = ProjectToWindow(world, -20.0f, -20.0f, 0.0f);
    const PixelPos plain = [] {
        World w(nullptr, nullptr);
        return ProjectToWindow(w, -20.0f, -20.0f, 0.0f);
    }();
    EXPECT_LT(o.x, plain.x - 50);  // further left: panned by 5 and closer to the eye
    EXPECT_GT(p.Count(o.x - 2, o.y - 40, o.x + 60, o.y + 3, Reddish), 20);
    EXPECT_EQ(p.Count(plain.x + 5, plain.y - 2, plain.x + 30, plain.y + 3, Reddish), 0);
}

TEST_F(AxisPicture, SelectionFrameIsLeftOutOfAnExport) {
    // (The axis's own frame coincides with its invisible pick square and loses the depth
    // test to it, so the frame is shown on a shape.)
    auto* sphere = new Sphere(1);
    sphere->ChangeCoords(-20.0f, -20.0f, 1.0f);
    sphere->ChangeDimensions(2.0f);
    world.m_Objects->Append(sphere);
    world.m_SelObject = sphere;
    const Picture selected = RenderWorld(world);
    const PixelPos o = ProjectToWindow(world, -20.0f, -20.0f, 0.0f);
    EXPECT_GT(selected.Count(o.x - 60, o.y - 60, o.x + 60, o.y + 60, Yellowish), 20);
    world.m_Saving = true;
    const Picture exported = RenderWorld(world);
    EXPECT_EQ(exported.Count(o.x - 60, o.y - 60, o.x + 60, o.y + 60, Yellowish), 0);
    EXPECT_GT(exported.Count(o.x - 60, o.y - 60, o.x + 60, o.y + 60, Reddish), 20);
}

TEST_F(AxisPicture, AxisSquareIsWhatAPickHits) {
    const PixelPos o = ProjectToWindow(world, -20.0f, -20.0f, 0.0f);
    // Inside the invisible square, away from every line.
    const PixelPos inside = ProjectToWindow(world, -21.5f, -21.5f, 0.0f);
    Tool::Idents* hits = PickAt(world, inside.x, inside.y);
    ASSERT_GE(hits->GetHits(), 1);
    EXPECT_EQ(hits->GetItem(0), Axis::kName);
    delete hits;
    hits = PickAt(world, o.x + 200, o.y - 200);
    EXPECT_EQ(hits->GetHits(), 0);
    delete hits;
}
