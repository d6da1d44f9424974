// A rectangle redrawn with only the primitives that reach it gives the pixels drawing
// everything gives: random scenes of every kind, each redrawn in rectangles of every shape
// (one-pixel strips, rectangles across the window's edge, the whole window, the squares of
// the shapes' handles) over its full frame, the picture compared with the full frame pixel
// for pixel.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <random>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "PictureCompare.h"
#include "RandomScene.h"
#include "platform/RectCulling.h"
#include "render/GLScene.h"
#include "render/OffscreenTarget.h"
#include "scene/DrawExtent.h"
#include "scene/SceneIndex.h"
#include "scene/World.h"
#include "shapes/Quadric.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

GLTestContext& Context() {
    return GLTestContext::Shared(kW, kH);
}

// Rectangles of the shapes a redraw meets: thin strips across and along, small squares,
// large ones, some reaching past the window.
std::vector<WindowRect> Rectangles(std::mt19937& random) {
    const auto in = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    std::vector<WindowRect> rects = {{0, 0, kW, kH}, {0, 100, kW, 101}, {150, 0, 151, kH}};
    for (int i = 0; i < 14; ++i) {
        const int w = i % 3 == 0 ? in(1, 4) : in(5, 160);
        const int h = i % 4 == 1 ? in(1, 4) : in(5, 120);
        const int x = in(-20, kW - 5), y = in(-20, kH - 5);
        rects.push_back({x, y, x + w, y + h});
    }
    return rects;
}

}  // namespace

TEST(RectCulling, RedrawnRectanglesEqualTheFullFrameOverRandomScenes) {
    Context();
    ASSERT_TRUE(RectCulling::IsEnabled());
    std::string why;
    ASSERT_TRUE(RectCulling::Usable(why)) << why;
    OffscreenTarget target;
    ASSERT_TRUE(target.Resize(kW, kH));
    const RectCulling::Counts before = RectCulling::CountsSoFar();
    std::mt19937 random(7);
    for (unsigned int seed = 1; seed <= 8; ++seed) {
        RandomScene scene(seed);
        World world(nullptr, nullptr);
        scene.Fill(world, 400);
        target.Bind();
        GLScene::DrawScene(false, &world);
        const Picture full = ReadPicture();
        EXPECT_GT(full.CountNonBackground(0, 0, kW, kH), kW * kH / 20) << "seed " << seed;
        const auto projector =
            DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
        const SceneIndex& index = world.Index(projector);
        std::vector<WindowRect> rects = Rectangles(random);
        // Around each shape's handle, drawn after a shape that may lie wholly outside.
        for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst(); node;
             node = node->GetNext())
            if (const auto* q = dynamic_cast<const Quadric*>(node->GetData())) {
                Extent handle;
                handle.Add(q->m_tx, q->m_ty, q->m_tz);
                handle.Add(q->m_tx + 2.0, q->m_ty + 2.0, q->m_tz);
                const WindowRect r = projector.Rect(handle);
                if (r.Area() < kW * kH / 4)
                    rects.push_back(r);
            }
        for (const WindowRect& r : rects) {
            SceneIndex::Selection objects;
            index.Select(r, {}, objects);
            glEnable(GL_SCISSOR_TEST);
            {
                const RectCulling::Scope culled(r);
                GLScene::DrawRect(world, r, objects, nullptr);
            }
            glDisable(GL_SCISSOR_TEST);
            ASSERT_TRUE(SamePicture(full, ReadPicture()))
                << "seed " << seed << ", rectangle " << r.x0 << " " << r.y0 << " " << r.x1 << " "
                << r.y1;
        }
    }
    OffscreenTarget::BindWindow();
    // Every way a primitive can go was taken, or the comparison proved nothing.
    const RectCulling::Counts after = RectCulling::CountsSoFar();
    EXPECT_GT(after.whole, before.whole);
    EXPECT_GT(after.split, before.split);
    EXPECT_GT(after.dropped, before.dropped);
    EXPECT_GT(after.arraysSkipped, before.arraysSkipped);
    EXPECT_GT(after.arraysDrawn, before.arraysDrawn);
    EXPECT_LT(after.verticesSent - before.verticesSent,
              (after.verticesSeen - before.verticesSeen) / 2);
}

// Outside a Scope, and in a Scope switched off, every primitive goes to OpenGL as made.
TEST(RectCulling, NothingIsCulledOutsideAScopeOrSwitchedOff) {
    Context();
    RandomScene scene(3);
    World world(nullptr, nullptr);
    scene.Fill(world, 100);
    const RectCulling::Counts before = RectCulling::CountsSoFar();
    GLScene::DrawScene(false, &world);
    RectCulling::SetEnabled(false);
    {
        const RectCulling::Scope off({0, 0, 10, 10});
        GLScene::DrawScene(false, &world);
    }
    RectCulling::SetEnabled(true);
    const RectCulling::Counts after = RectCulling::CountsSoFar();
    EXPECT_EQ(after.verticesSeen, before.verticesSeen);
    EXPECT_EQ(after.arraysDrawn + after.arraysSkipped, before.arraysDrawn + before.arraysSkipped);
}
