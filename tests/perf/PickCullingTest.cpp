// The pick pass leaves out objects that cannot meet its volume: over random scenes and pick
// points its hit records must be word for word those of the pass that draws everything, the
// bounds it relies on must hold every vertex freeglut emits, and no pick may change a frame.
#include <gtest/gtest.h>

#include <GL/glew.h>
// After GLEW, which must come before every other GL header.
#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "RandomScene.h"
#include "scene/PickVolume.h"
#include "scene/Axis.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;

GLTestContext& Context() {
    static GLTestContext* context = new GLTestContext(kW, kH);
    context->MakeCurrent();
    return *context;
}

struct Record {
    int hits;
    std::vector<unsigned int> words;
    bool operator==(const Record& o) const { return hits == o.hits && words == o.words; }
};

Record Pick(World& world, int x, int yTop, bool cull) {
    world.SetPickCulling(cull);
    std::unique_ptr<Tool::Idents> idents(PickAt(world, x, yTop));
    world.SetPickCulling(true);
    std::vector<unsigned int> words(idents->GetWordCount());
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = idents->GetWord(i);
    return {idents->GetHits(), words};
}

std::string Describe(const Record& r) {
    std::string s = "hits " + std::to_string(r.hits) + ":";
    for (size_t i = 0; i < r.words.size() && i < 4 * static_cast<size_t>(std::max(r.hits, 0)); ++i)
        s += " " + std::to_string(r.words[i]);
    return s;
}

void PrintTo(const Record& r, std::ostream* os) {
    *os << Describe(r);
}

}  // namespace

TEST(PickCulling, HitRecordsEqualTheFullPassOverRandomScenes) {
    Context();
    int picks = 0, withHits = 0, overflows = 0;
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        RandomScene scene(seed);
        World world(nullptr, nullptr);
        scene.Fill(world, seed % 4 == 0 ? 200 : 50);
        std::vector<std::pair<int, int>> points;
        if (seed % 4 == 1) {
            // More than 16 records at one pixel overflow the 64-word buffer.
            for (int i = 0; i < 20; ++i) {
                auto* sphere = new Sphere(world.m_NextName++);
                sphere->ChangeDimensions(1.5f);
                sphere->ChangeCoords(3, 4, static_cast<float>(i % 5));
                world.m_Objects->Append(sphere);
            }
            const PixelPos p = ProjectToWindow(world, 3, 4, 0);
            points.emplace_back(p.x, p.y);
        }
        for (int i = 0; i < 30; ++i)
            points.emplace_back(scene.Int(0, kW - 1), scene.Int(0, kH - 1));
        // Where objects, control points and handles are drawn, so that most picks hit.
        for (ListBox::compatibility_iterator node = world.m_Objects->GetFirst(); node;
             node = node->GetNext()) {
            const Box* b = node->GetData();
            if (scene.Int(0, 3) != 0)
                continue;
            const PixelPos p =
                ProjectToWindow(world, b->m_tx + scene.In(0, 2), b->m_ty + scene.In(0, 2), b->m_tz);
            points.emplace_back(p.x, p.y);
        }
        for (const auto& [x, y] : points) {
            const Record culled = Pick(world, x, y, true);
            const Record full = Pick(world, x, y, false);
            ASSERT_EQ(culled, full) << "seed " << seed << " at (" << x << ", " << y << ")";
            ++picks;
            if (full.hits > 0)
                ++withHits;
            // More records than the 64 words hold: taken again in a larger buffer.
            if (full.hits > Tool::Idents::kMaxRecords)
                ++overflows;
        }
    }
    // The comparison means something only if many picks hit something.
    EXPECT_GT(withHits, picks / 4) << withHits << " of " << picks << " picks hit";
    EXPECT_GT(picks, 400);
    EXPECT_GT(overflows, 0) << "no pick overflowed the buffer";
    std::printf("%d picks, %d with hits, %d overflowing\n", picks, withHits, overflows);
}

namespace {

// Largest distance from the origin of any vertex draw() emits, from the feedback buffer
// with identity projection and a 1/256 scale (so nothing is clipped).
double FeedbackRadius(const std::function<void()>& draw, double* minX = nullptr,
                      double* maxX = nullptr, double* minY = nullptr, double* maxY = nullptr) {
    constexpr double kScale = 256.0;
    std::vector<GLfloat> buffer(1 << 21);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glScaled(1 / kScale, 1 / kScale, 1 / kScale);
    draw();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const int n = glRenderMode(GL_RENDER);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    double radius = 0, x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30;
    ForEachFeedbackVertex(buffer.data(), n, [&](float wx, float wy, float wz) {
        const double x = ((wx - vp[0]) / vp[2] * 2 - 1) * kScale;
        const double y = ((wy - vp[1]) / vp[3] * 2 - 1) * kScale;
        const double z = (wz * 2 - 1) * kScale;
        radius = std::max(radius, std::sqrt(x * x + y * y + z * z));
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    });
    if (minX)
        *minX = x0, *maxX = x1, *minY = y0, *maxY = y1;
    return radius;
}

}  // namespace

TEST(PickCulling, BoundsHoldEveryVertexFreeglutDraws) {
    Context();
    struct Case {
        const char* name;
        void (*draw)();
        double bound;
    } cases[] = {
        {"teapot", [] { glutWireTeapot(1.0); }, PickVolume::kTeapotRadius},
        {"tetrahedron", glutWireTetrahedron, PickVolume::kUnitSolidRadius},
        {"octahedron", glutWireOctahedron, PickVolume::kUnitSolidRadius},
        {"dodecahedron", glutWireDodecahedron, PickVolume::kDodecahedronRadius},
        {"icosahedron", glutWireIcosahedron, PickVolume::kUnitSolidRadius},
        {"rhombic", glutWireRhombicDodecahedron, PickVolume::kUnitSolidRadius},
    };
    for (const Case& c : cases) {
        const double r = FeedbackRadius(c.draw);
        EXPECT_LE(r, c.bound) << c.name;
        EXPECT_GT(r, 0.9 * c.bound) << c.name << ": the bound is far too loose";
    }
    EXPECT_LE(FeedbackRadius([] { glutWireTorus(0.3, 1.2, 10, 10); }), 1.5 + 1e-4);
    // Every glyph of the stroke font within [left, advance] x [bottom, top].
    for (int c = 1; c < 256; ++c) {
        double x0, x1, y0, y1;
        const double r =
            FeedbackRadius([c] { glutStrokeCharacter(GLUT_STROKE_ROMAN, c); }, &x0, &x1, &y0, &y1);
        if (r == 0)
            continue;
        EXPECT_GE(x0, PickVolume::kStrokeLeft) << "glyph " << c;
        EXPECT_LE(x1, glutStrokeWidth(GLUT_STROKE_ROMAN, c) + 1.0) << "glyph " << c;
        EXPECT_GE(y0, PickVolume::kStrokeBottom) << "glyph " << c;
        EXPECT_LE(y1, PickVolume::kStrokeTop) << "glyph " << c;
    }
}

TEST(PickCulling, PicksLeaveTheFrameUnchanged) {
    Context();
    RandomScene scene(99);
    World world(nullptr, nullptr);
    scene.Fill(world, 200);
    const Picture before = RenderWorld(world);
    for (int i = 0; i < 20; ++i)
        delete PickAt(world, scene.Int(0, kW - 1), scene.Int(0, kH - 1));
    const Picture after = RenderWorld(world);
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!(before.At(x, y) == after.At(x, y)))
                ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(before.CountNonBackground(0, 0, kW, kH), 1000);
}
