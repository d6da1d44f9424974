// A full frame drawn as strips by several threads must be the single-threaded frame byte
// for byte: random scenes of every kind, translucent colours, selections with their frames,
// handles and control-point markers, turned and zoomed views.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "PictureCompare.h"
#include "RandomScene.h"
#include "Wait.h"
#include "render/GLScene.h"
#include "render/OffscreenTarget.h"
#include "platform/ParallelFrame.h"
#include "platform/RendererThreads.h"
#include "scene/DrawExtent.h"
#include "scene/SceneMix.h"
#include "scene/World.h"
#include "surfaces/BezierNurbs.h"

namespace {

// Small, so that the test stays quick, and cut into uneven strips.
constexpr int kW = 300;
constexpr int kH = 224;
constexpr int kThreads = 7;

GLTestContext& Context() {
    return GLTestContext::Shared(kW, kH);
}

// Colours and opacities at random (a third of the objects translucent); NURBS patches with
// their drawn rows as a finished surface has them, so that the meshes show.
void Paint(World& world, RandomScene& scene) {
    for (ListBox::compatibility_iterator node = world.m_Objects->GetFirst(); node;
         node = node->GetNext()) {
        Box* obj = node->GetData();
        obj->SetColor(wxColour(static_cast<unsigned char>(scene.Int(0, 255)),
                               static_cast<unsigned char>(scene.Int(0, 255)),
                               static_cast<unsigned char>(scene.Int(0, 255))));
        obj->SetAlpha(scene.Int(0, 2) == 0 ? scene.Int(10, 90) : 100);
        if (auto* nurbs = dynamic_cast<NURBS*>(obj)) {
            const int count = static_cast<int>(nurbs->GetCtrlPoints()->GetCount());
            nurbs->m_UpToRender = static_cast<unsigned int>(count / 8 * 8);
            nurbs->m_OldCount = count / 8 * 8;
            nurbs->GenerateKnots();
        }
    }
}

// The bound framebuffer: the window's back buffer, or an offscreen target.
Picture ReadBack() {
    return ReadBackBuffer(kW, kH);
}

// The threads of this process, as the system counts them.
int ProcessThreads() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

// Adds objects of every kind to world until it holds n (the axis counts).
void GrowTo(World& world, int n) {
    SceneMix::Append(world, n - static_cast<int>(world.m_Objects->GetCount()));
}

// Removes the last objects of world until it holds n.
void ShrinkTo(World& world, std::size_t n) {
    while (world.m_Objects->GetCount() > n) {
        ListBox::compatibility_iterator last = world.m_Objects->GetLast();
        delete last->GetData();
        world.m_Objects->Erase(last);
    }
}

}  // namespace

TEST(ParallelFrame, StripsEqualTheSingleThreadedFrameOverRandomScenes) {
    Context();
    ParallelFrame pool(kThreads);
    ASSERT_TRUE(pool.WaitUntilReady());
    ASSERT_EQ(pool.Threads(), kThreads) << "the workers' contexts did not start";
    pool.SetMinObjects(0);
    OffscreenTarget target;
    for (unsigned int seed = 1; seed <= 6; ++seed) {
        RandomScene scene(seed);
        World world(nullptr, nullptr);
        scene.Fill(world, 250);
        Paint(world, scene);
        // The parts first: the frame must itself make the changes a first frame makes. The
        // calling thread draws its part into the bound offscreen buffer, as into the kept
        // picture.
        ASSERT_TRUE(target.Resize(kW, kH));
        target.Bind();
        const unsigned char* rgba = pool.Draw(world, kW, kH);
        ASSERT_NE(rgba, nullptr);
        const Picture strips = Picture::FromBottomUpRgba(rgba, kW, kH);
        // The single-threaded frame in the kind of offscreen buffer the parts are drawn into.
        Context();
        target.Bind();
        GLScene::DrawScene(false, &world);
        const Picture single = ReadBack();
        EXPECT_GT(single.CountNonBackground(0, 0, kW, kH), kW * kH / 20)
            << "seed " << seed << ": too little drawn to compare";
        ASSERT_TRUE(strips.Width() == single.Width() && strips.Height() == single.Height());
        EXPECT_TRUE(SamePicture(single, strips)) << "seed " << seed;

        // The same frame as the program draws it: put into the current buffer unchanged.
        GLScene::SetFramePool(&pool);
        GLScene::DrawFullFrame(&world);
        GLScene::SetFramePool(nullptr);
        EXPECT_TRUE(SamePicture(single, ReadBack())) << "seed " << seed << ", put in unchanged";
        OffscreenTarget::BindWindow();
    }
}

// The separate rectangles of a partial frame drawn by the threads: the bytes the calling
// thread draws alone, each rectangle in its place and nothing outside them touched, whether
// there are fewer rectangles than threads, as many or more (a thread draws several), with
// the objects that reach each rectangle and those that are drawn in every one (changed).
TEST(ParallelFrame, RectanglesInThreadsEqualTheOneThreadRedraw) {
    Context();
    ParallelFrame pool(3);
    ASSERT_TRUE(pool.WaitUntilReady());
    ASSERT_EQ(pool.Threads(), 3);
    pool.SetMinRectObjects(0);
    OffscreenTarget alone, shared;
    ASSERT_TRUE(alone.Resize(kW, kH) && shared.Resize(kW, kH));
    // What was in the kept picture before: a colour no frame draws, so that a rectangle put
    // in the wrong place, or one left out, shows.
    const auto stale = [](const OffscreenTarget& target) {
        target.Bind();
        glClearColor(0.9f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    };
    struct Case {
        const char* what;
        std::vector<WindowRect> rects;
    };
    const Case cases[] = {
        {"two apart", {{20, 30, 110, 90}, {180, 120, 290, 200}}},
        {"one a thread", {{0, 0, 60, 50}, {100, 0, 180, 70}, {220, 150, kW, kH}}},
        {"more than threads",
         {{0, 0, 80, 100},
          {110, 0, 190, 100},
          {220, 0, kW, 100},
          {0, 124, 80, kH},
          {110, 124, 190, kH},
          {220, 124, kW, kH}}},
        {"single pixels in the corners", {{0, 0, 1, 1}, {kW - 1, kH - 1, kW, kH}}},
    };
    // An extent under this projector reaches no pixel of the window: only the changed
    // objects are drawn.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int away[4] = {100000, 100000, kW, kH};
    const DrawExtent::Projector nowhere(identity, away);
    int compared = 0;
    for (unsigned int seed = 11; seed <= 13; ++seed) {
        RandomScene scene(seed);
        World world(nullptr, nullptr);
        scene.Fill(world, 250);
        Paint(world, scene);
        std::vector<const Box*> changed;
        int at = 0;
        for (ListBox::compatibility_iterator node = world.m_Objects->GetFirst(); node;
             node = node->GetNext(), ++at)
            if (at % 9 == 0)
                changed.push_back(node->GetData());
        const auto view =
            DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
        for (const Case& c : cases)
            for (const DrawExtent::Projector* projector : {&view, &nowhere}) {
                const std::string what = std::string(c.what) +
                                         (projector == &nowhere ? ", changed only" : "") +
                                         ", seed " + std::to_string(seed);
                // The threads first: they must themselves make the changes a first frame
                // makes to the scene.
                stale(shared);
                const int before = pool.RectFrames();
                GLScene::SetFramePool(&pool);
                GLScene::DrawDamaged(world, c.rects, *projector, changed);
                GLScene::SetFramePool(nullptr);
                EXPECT_EQ(pool.RectFrames(), before + 1) << what << ": not drawn by the threads";
                const Picture threads = ReadBack();
                stale(alone);
                GLScene::DrawDamaged(world, c.rects, *projector, changed);
                const Picture one = ReadBack();
                EXPECT_TRUE(SamePicture(one, threads)) << what;
                // The comparison means something only where the rectangles show the scene.
                int shown = 0;
                for (const WindowRect& r : c.rects)
                    shown += one.CountNonBackground(r.x0, kH - r.y1, r.x1, kH - r.y0);
                compared += shown > 0;
            }
        OffscreenTarget::BindWindow();
    }
    EXPECT_GT(compared, 16) << "too little drawn in the rectangles to compare";
}

TEST(ParallelFrame, OneThreadOrASmallSceneIsDrawnAsBefore) {
    Context();
    ParallelFrame none(1);
    EXPECT_FALSE(none.WaitUntilReady());
    EXPECT_EQ(none.Threads(), 0);
    RandomScene scene(42);
    World world(nullptr, nullptr);
    scene.Fill(world, 60);
    Paint(world, scene);
    EXPECT_EQ(none.Draw(world, kW, kH), nullptr);
    // A small scene is left to the calling thread even with workers.
    ParallelFrame two(2);
    EXPECT_EQ(two.Threads(), 0) << "started before a frame needed it";
    ASSERT_TRUE(two.WaitUntilReady());
    EXPECT_EQ(two.Draw(world, kW, kH), nullptr);
    // So are a partial frame of a small scene, one rectangle (not shared), and any partial
    // frame without workers.
    const auto projector =
        DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
    const SceneIndex& index = world.Index(projector);
    const std::vector<WindowRect> apart = {{0, 0, 50, 50}, {200, 100, 260, 160}};
    std::vector<SceneIndex::Selection> unchanged(apart.size());
    for (std::size_t i = 0; i < apart.size(); ++i)
        index.Select(apart[i], {}, unchanged[i]);
    std::vector<WindowRect> theirs;
    EXPECT_EQ(two.DrawRects(world, kW, kH, apart, unchanged, theirs), nullptr);
    two.SetMinRectObjects(0);
    EXPECT_EQ(two.DrawRects(world, kW, kH, {apart[0]}, {unchanged[0]}, theirs), nullptr);
    EXPECT_EQ(none.DrawRects(world, kW, kH, apart, unchanged, theirs), nullptr);
    EXPECT_EQ(two.RectFrames() + none.RectFrames(), 0);
    EXPECT_NE(two.DrawRects(world, kW, kH, apart, unchanged, theirs), nullptr);
    EXPECT_EQ(theirs.size(), 1u) << "the caller draws one of two rectangles itself";
    const Picture single = RenderWorld(world);
    GLScene::SetFramePool(&none);
    GLScene::DrawFullFrame(&world);
    GLScene::SetFramePool(nullptr);
    EXPECT_TRUE(SamePicture(single, ReadBack()));
    EXPECT_GE(ParallelFrame::DefaultThreads(), 1);
    EXPECT_LE(ParallelFrame::DefaultThreads(), ParallelFrame::kMaxThreads);
}

TEST(ParallelFrame, AFirstFrameIsCutByWhatItsKindsCost) {
    // Teapots in the left quarter of the view, three times as many tetrahedra (a fiftieth of
    // a teapot's cost each) over the rest: nothing of the scene is measured yet, and counting
    // objects would give most threads to the tetrahedra.
    Context();
    ParallelFrame pool(kThreads);
    ASSERT_TRUE(pool.WaitUntilReady());
    pool.SetMinObjects(0);
    World world(nullptr, nullptr);
    RandomScene scene(7);
    for (int i = 0; i < 320; ++i) {
        const bool teapot = i % 4 == 0;
        OneDimension* shape = teapot ? static_cast<OneDimension*>(new Teapot(world.m_NextName++))
                                     : new Tetrahedron(world.m_NextName++);
        shape->ChangeDimensions(0.6f);
        shape->ChangeCoords(teapot ? scene.In(-26, -16) : scene.In(-12, 26), scene.In(-24, 24), 0);
        world.m_Objects->Append(shape);
    }
    OffscreenTarget target;
    ASSERT_TRUE(target.Resize(kW, kH));
    target.Bind();
    ASSERT_NE(pool.Draw(world, kW, kH), nullptr);
    OffscreenTarget::BindWindow();
    ASSERT_EQ(pool.Parts().size(), static_cast<std::size_t>(kThreads));
    // Nearly every thread must share the teapots (counted: 3 of 7 parts reach their quarter).
    int teapots = 0;
    for (const WindowRect& part : pool.Parts())
        if (!part.IsEmpty() && part.x0 < kW / 4)
            ++teapots;
    EXPECT_GE(teapots, kThreads - 2)
        << "only " << teapots << " of " << kThreads << " parts reach the teapots' quarter";
}

// The pool the program sets up holds no thread until a frame of a scene large enough asks
// for one; it then has as many as the scene pays for (kObjectsPerThread each, at most the
// processors'), grows with the scene, and goes (every thread, every worker screen's own
// rasteriser threads with it) when the scene shrinks below the minimum or when no frame came
// for the quiet period; the next large frame starts it again. Every frame drawn is the
// single-threaded one.
TEST(ParallelFrame, TheWorkersComeWithALargeSceneAndGoWhenIdleOrWhenItShrinks) {
    Context();
    ParallelFrame pool;
    const int most = ParallelFrame::DefaultThreads();
    const auto expected = [most](int objects) {
        return most < 2 ? 0
                        : std::min(std::max(objects / ParallelFrame::kObjectsPerThread, 2), most);
    };
    // Each worker screen of the renderer, told to start no rasteriser thread, still has one
    // idle thread of its own.
    const bool limited = RendererThreads::ProgramChoseThreads();
    const int before = ProcessThreads();
    OffscreenTarget target;
    ASSERT_TRUE(target.Resize(kW, kH));
    World world(nullptr, nullptr);
    const auto frameIsTheSingleThreadedOne = [&](const char* what) {
        target.Bind();
        const unsigned char* rgba = pool.Draw(world, kW, kH);
        if (rgba == nullptr)
            return ::testing::AssertionFailure() << what << ": the pool drew nothing";
        const Picture parts = Picture::FromBottomUpRgba(rgba, kW, kH);
        target.Bind();
        GLScene::DrawScene(false, &world);
        const bool same = SamePicture(ReadBack(), parts);
        OffscreenTarget::BindWindow();
        return same ? ::testing::AssertionSuccess()
                    : ::testing::AssertionFailure() << what << ": the pixels differ";
    };

    GrowTo(world, ParallelFrame::kMinObjects - 1);
    target.Bind();
    EXPECT_EQ(pool.Draw(world, kW, kH), nullptr);
    OffscreenTarget::BindWindow();
    EXPECT_FALSE(pool.HasWorkers()) << "a small scene started the workers";
    EXPECT_EQ(ProcessThreads(), before);
    if (most < 2)
        GTEST_SKIP() << "one processor: the pool never starts";

    GrowTo(world, 70);
    ASSERT_TRUE(frameIsTheSingleThreadedOne("70 objects"));
    EXPECT_EQ(pool.Threads(), expected(70));
    if (limited) {
        EXPECT_EQ(ProcessThreads(), before + 2 * (expected(70) - 1))
            << "each worker and its screen's one idle thread, no rasteriser threads";
    }

    GrowTo(world, 200);
    ASSERT_TRUE(frameIsTheSingleThreadedOne("200 objects"));
    EXPECT_EQ(pool.Threads(), expected(200));
    EXPECT_EQ(pool.Starts(), expected(200) > expected(70) ? 2 : 1);

    // Deleted down to fewer than the minimum: the next frame is the caller's, the pool gone.
    ShrinkTo(world, ParallelFrame::kMinObjects - 1);
    target.Bind();
    EXPECT_EQ(pool.Draw(world, kW, kH), nullptr);
    OffscreenTarget::BindWindow();
    EXPECT_FALSE(pool.HasWorkers());
    EXPECT_EQ(ProcessThreads(), before);

    // Large again, then left alone for the quiet period (made short): the workers leave by
    // themselves.
    GrowTo(world, 100);
    ASSERT_TRUE(frameIsTheSingleThreadedOne("after shrinking"));
    EXPECT_GT(ProcessThreads(), before);
    pool.SetQuietPeriod(std::chrono::milliseconds(200));
    EXPECT_TRUE(PollUntil([&] { return !pool.HasWorkers() && ProcessThreads() == before; },
                          "the workers to leave after the quiet period", 10000))
        << ProcessThreads() << " threads, " << before << " before the pool";
    EXPECT_EQ(pool.Threads(), 0);
    const int starts = pool.Starts();
    pool.SetQuietPeriod(std::chrono::milliseconds(ParallelFrame::kQuietMilliseconds));
    ASSERT_TRUE(frameIsTheSingleThreadedOne("after the quiet period"));
    EXPECT_EQ(pool.Starts(), starts + 1);
    EXPECT_EQ(pool.Threads(), expected(100));
}

// A frame that takes longer than the quiet period is not cut short by it: the workers stay
// until the caller has its frame, and leave only afterwards. With a quiet period shorter than
// any frame, each frame still comes whole from the pool and equals the single-threaded one.
TEST(ParallelFrame, AFrameLongerThanTheQuietPeriodIsDrawnWhole) {
    Context();
    if (ParallelFrame::DefaultThreads() < 2)
        GTEST_SKIP() << "one processor: the pool never starts";
    ParallelFrame pool;
    pool.SetQuietPeriod(std::chrono::milliseconds(0));
    OffscreenTarget target;
    ASSERT_TRUE(target.Resize(kW, kH));
    World world(nullptr, nullptr);
    GrowTo(world, 2000);
    int drawnByThePool = 0;
    for (int frame = 0; frame < 6; ++frame) {
        target.Bind();
        const unsigned char* rgba = pool.Draw(world, kW, kH);
        if (rgba == nullptr) {
            OffscreenTarget::BindWindow();
            continue;  // the pool had retired and was released: the caller drew it
        }
        ++drawnByThePool;
        const Picture parts = Picture::FromBottomUpRgba(rgba, kW, kH);
        GLScene::DrawScene(false, &world);
        EXPECT_TRUE(SamePicture(ReadBack(), parts)) << "frame " << frame;
        OffscreenTarget::BindWindow();
    }
    EXPECT_GE(drawnByThePool, 3);
    EXPECT_TRUE(PollUntil([&] { return !pool.HasWorkers(); },
                          "the workers to leave once no frame holds them", 10000));
}
