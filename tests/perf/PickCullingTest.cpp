// The pick pass leaves out objects that cannot meet its volume and draws its glBegin/glEnd
// vertices from client arrays: over random scenes and pick points its hit records must be
// word for word those of the pass that draws everything and of the pass in immediate mode,
// the bounds it relies on must hold every vertex freeglut emits, and no pick may change a
// frame.
#include <gtest/gtest.h>

#include <GL/glew.h>
// After GLEW, which must come before every other GL header.
#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "PictureCompare.h"
#include "RandomScene.h"
#include "platform/SelectionArrays.h"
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

// fromArrays false: the pass's glBegin/glEnd vertices go to OpenGL in immediate mode as
// called, as before SelectionArrays.
HitRecords Pick(World& world, int x, int yTop, bool cull, bool fromArrays = true) {
    world.SetPickCulling(cull);
    SelectionArrays::SetEnabled(fromArrays);
    std::unique_ptr<Tool::Idents> idents(PickAt(world, x, yTop));
    SelectionArrays::SetEnabled(true);
    world.SetPickCulling(true);
    return RecordsOf(*idents);
}

// draw() under identity projection and modelview matrices, both restored afterwards.
void WithIdentityMatrices(const std::function<void()>& draw) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    draw();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

TEST(PickCulling, HitRecordsEqualTheFullPassOverRandomScenes) {
    Context();
    int picks = 0, withHits = 0, overflows = 0;
    // Sparse scenes, and a dense one (seed 13) where a pixel lies under many objects.
    for (unsigned int seed = 1; seed <= 13; ++seed) {
        RandomScene scene(seed);
        World world(nullptr, nullptr);
        scene.Fill(world, seed > 12 ? 3000 : seed % 4 == 0 ? 200 : 50);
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
            if (scene.Int(0, seed > 12 ? 99 : 3) != 0)
                continue;
            const PixelPos p =
                ProjectToWindow(world, b->m_tx + scene.In(0, 2), b->m_ty + scene.In(0, 2), b->m_tz);
            points.emplace_back(p.x, p.y);
        }
        for (const auto& [x, y] : points) {
            const HitRecords culled = Pick(world, x, y, true);
            const HitRecords full = Pick(world, x, y, false);
            ASSERT_EQ(culled, full) << "seed " << seed << " at (" << x << ", " << y << ")";
            // The vertices from client arrays give the records of immediate mode.
            const HitRecords immediate = Pick(world, x, y, true, false);
            ASSERT_EQ(culled, immediate) << "seed " << seed << " at (" << x << ", " << y << ")";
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
    const SelectionArrays::Counts counts = SelectionArrays::CountsSoFar();
    std::printf("%d picks, %d with hits, %d overflowing; %llu pairs from arrays, %llu as called\n",
                picks, withHits, overflows, static_cast<unsigned long long>(counts.fromArrays),
                static_cast<unsigned long long>(counts.unchanged));
}

// What GLU and freeglut draw with glBegin/glEnd inside the libraries (the quadrics' stacks,
// the stroke font's strokes) and the program's own handle reach the selection pass from
// client arrays, where the driver keeps nothing, and give the immediate-mode records.
TEST(PickCulling, LibraryBeginEndPairsAreDrawnFromArrays) {
    Context();
    struct Case {
        const char* name;
        std::function<Quadric*(unsigned int)> make;
        std::uint64_t pairs;  // glBegin/glEnd pairs at least drawn for one pick of it
        bool selected;
    };
    const auto sized = [](Quadric* q, float a, float b) {
        if (auto* one = dynamic_cast<OneDimension*>(q))
            one->ChangeDimensions(a);
        else
            static_cast<TwoDimension*>(q)->ChangeDimensions(a, b);
        q->ChangeCoords(1, 1, 0);
        return q;
    };
    const std::vector<Case> cases = {
        // gluSphere: a fan at each pole and 28 quad strips; gluCylinder: 30 quad strips.
        {"sphere", [&](unsigned int n) { return sized(new Sphere(n), 3, 0); }, 30, false},
        {"cylinder", [&](unsigned int n) { return sized(new Cylinder(n), 3, 4); }, 30, false},
        {"cone", [&](unsigned int n) { return sized(new Cone(n), 3, 4); }, 30, false},
        {"text",
         [&](unsigned int n) {
             auto* text = new Text(n);
             text->SetText("MW");
             return sized(text, 3, 3);
         },
         2, false},
        // A selected shape adds its handle, drawn by the program itself.
        {"selected tetrahedron", [&](unsigned int n) { return sized(new Tetrahedron(n), 3, 0); }, 1,
         true},
    };
    for (const Case& c : cases) {
        World world(nullptr, nullptr);
        Quadric* shape = c.make(world.m_NextName++);
        world.m_Objects->Append(shape);
        if (c.selected)
            world.m_SelObject = shape;
        const PixelPos p = ProjectToWindow(world, 1.5f, 1.5f, 0);
        const SelectionArrays::Counts before = SelectionArrays::CountsSoFar();
        const HitRecords fromArrays = Pick(world, p.x, p.y, true);
        const SelectionArrays::Counts after = SelectionArrays::CountsSoFar();
        EXPECT_GE(after.fromArrays - before.fromArrays, c.pairs) << c.name;
        EXPECT_GT(fromArrays.hits, 0) << c.name;
        const HitRecords immediate = Pick(world, p.x, p.y, true, false);
        EXPECT_EQ(SelectionArrays::CountsSoFar().fromArrays, after.fromArrays) << c.name;
        EXPECT_EQ(fromArrays, immediate) << c.name;
    }
}

// A pair that evaluates makes its vertices inside OpenGL: it goes to OpenGL as called, the
// vertices collected before the evaluation first, and gives the immediate-mode record.
TEST(PickCulling, PairsThatEvaluateAreDrawnAsCalled) {
    Context();
    const GLfloat line[2][3] = {{-0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, -0.3f}};
    glMap1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 2, &line[0][0]);
    glEnable(GL_MAP1_VERTEX_3);
    const auto select = [](bool fromArrays) {
        std::vector<GLuint> buffer(Tool::Idents::kWords);
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(7);
        SelectionArrays::SetEnabled(fromArrays);
        WithIdentityMatrices([] {
            const SelectionArrays::Scope arrays;
            glBegin(GL_LINE_STRIP);
            glVertex3f(-0.9f, 0.1f, 0.6f);  // the deepest point of the strip
            glEvalCoord1f(0.25f);
            glEvalCoord1f(1.0f);
            glEnd();
        });
        SelectionArrays::SetEnabled(true);
        const GLint hits = glRenderMode(GL_RENDER);
        return HitRecords{hits, std::vector<unsigned int>(buffer.begin(), buffer.end())};
    };
    const SelectionArrays::Counts before = SelectionArrays::CountsSoFar();
    const HitRecords fromArrays = select(true);
    EXPECT_EQ(SelectionArrays::CountsSoFar().unchanged, before.unchanged + 1);
    EXPECT_EQ(SelectionArrays::CountsSoFar().fromArrays, before.fromArrays);
    const HitRecords immediate = select(false);
    glDisable(GL_MAP1_VERTEX_3);
    ASSERT_EQ(fromArrays.hits, 1);
    // The maximum depth is that of the vertex given before the evaluation: (0.6 + 1) / 2.
    EXPECT_NEAR(fromArrays.words[2] / 4294967295.0, 0.8, 1e-6);
    EXPECT_EQ(fromArrays, immediate);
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
    WithIdentityMatrices([&] {
        glScaled(1 / kScale, 1 / kScale, 1 / kScale);
        draw();
    });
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
    EXPECT_TRUE(SamePicture(before, RenderWorld(world)));
    EXPECT_GT(before.CountNonBackground(0, 0, kW, kH), 1000);
}
