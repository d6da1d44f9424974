// The kept frame: a paint after which nothing changed draws nothing, and a paint after a
// change redraws only the rectangles the change touches. Whatever the path, the picture must
// be pixel for pixel the full frame's: two copies of each random scene take the same random
// operations, one painted through the kept frame, the other drawn in full every time.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/defs.h>

#include "GLTestContext.h"
#include "PictureCompare.h"
#include "RandomScene.h"
#include "scene/DrawExtent.h"
#include "scene/SceneIndex.h"
#include "render/GLScene.h"
#include "render/KeptFrame.h"
#include "platform/ParallelFrame.h"
#include "scene/Axis.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;

GLTestContext& Context() {
    return GLTestContext::Shared(kW, kH);
}

Picture Paint(KeptFrame& kept, World& world) {
    kept.Paint(world);
    return ReadPicture();
}

// The full frame to compare with, drawn into a framebuffer object as the kept one is: Mesa
// rasterises into a window's buffer upside down, where a few edge pixels can fall the other
// way.
Picture DrawFull(KeptFrame& frame, World& world) {
    frame.DrawFull(world);
    frame.Present();
    return ReadPicture();
}

// One user operation, chosen by the generator and applied to each copy of the scene through
// the World's own entry points, as the canvas calls them (picks included).
class Operations {
public:
    explicit Operations(unsigned int seed) : m_Random(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }

    // Draws the parameters of one operation; Apply then performs it on either copy.
    void Choose(const World& world) {
        m_Kind = Int(0, 99);
        for (int& v : m_Values)
            v = Int(0, 1 << 20);
        // Aim most clicks at something drawn: an object's shown position or a control point.
        const ListBox* objects = world.GetObjects();
        const Box* target = objects->Item(m_Values[0] % objects->GetCount())->GetData();
        m_Aim = ProjectToWindow(world, target->m_tx + 0.5f, target->m_ty + 0.5f, target->m_tz);
        if (const auto* surface = dynamic_cast<const Surface*>(world.m_SelObject)) {
            const ControlPoint* points = surface->GetCtrlPoints();
            if (points && !points->IsEmpty() && m_Values[1] % 2 == 0) {
                const CtrlPoint* p = points->Item(m_Values[2] % points->GetCount())->GetData();
                m_Aim = ProjectToWindow(world, p->m_tx + 0.25f, p->m_ty + 0.25f, p->m_tz);
            }
        }
        if (m_Values[3] % 4 == 0)
            m_Aim = {m_Values[4] % kW, m_Values[5] % kH};
    }

    std::string Apply(World& w) const {
        const int x = m_Values[6] % kW, y = m_Values[7] % kH;
        const int k = m_Kind;
        if (k < 14) {
            w.OnMouseLDown(PickAt(w, m_Aim.x, m_Aim.y));
            w.OnMouseLUp(m_Aim.x, m_Aim.y);
            return "click";
        }
        if (k < 34) {
            // A drag of whatever the press picks, in a few motions.
            w.OnMouseLDown(PickAt(w, m_Aim.x, m_Aim.y));
            for (int i = 1; i <= 3; ++i)
                w.OnMouseMove(m_Aim.x + (x - m_Aim.x) * i / 3, m_Aim.y + (y - m_Aim.y) * i / 3, kW,
                              kH);
            w.OnMouseLUp(x, y);
            return "drag";
        }
        if (k < 40) {
            w.OnMouseWheel(m_Values[8] % 2 ? 1 : -1);
            return "wheel";
        }
        if (k < 48) {
            static const int keys[] = {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN};
            w.OnKeyDown(keys[m_Values[8] % 4]);
            return "spin";
        }
        if (k < 56) {
            static const int shapes[] = {Commands::NewNurbs,
                                         Commands::NewBezier,
                                         Commands::NewCylinder,
                                         Commands::NewSphere,
                                         Commands::NewCone,
                                         Commands::NewTeapot,
                                         Commands::NewTetrahedron,
                                         Commands::NewOctahedron,
                                         Commands::NewDodecahedron,
                                         Commands::NewIcosahedron,
                                         Commands::NewRhombicDodecahedron,
                                         Commands::NewTorus};
            w.OnMenu(shapes[m_Values[8] % 12]);
            return "create";
        }
        if (k < 64) {
            // A control point for a selected surface (elsewhere: a pick and nothing else).
            w.OnMouseRDown(x, y, PickAt(w, x, y), kW, kH);
            w.OnMouseRUp();
            return "point";
        }
        if (k < 68) {
            w.OnMenu(Commands::Delete);
            return "delete";
        }
        if (k < 74) {
            w.OnColor(wxColour(m_Values[8] % 256, m_Values[9] % 256, m_Values[10] % 256));
            return "colour";
        }
        if (k < 80) {
            w.OnAlpha(m_Values[8] % 101);
            return "alpha";
        }
        if (k < 82) {
            w.OnText(m_Values[8] % 2 ? "Zorv" : "a_j\nQ");
            return "text";
        }
        if (k < 88) {
            static const int clip[] = {Commands::Copy, Commands::Paste, Commands::Cut,
                                       Commands::Undo, Commands::Redo};
            w.OnMenu(clip[m_Values[8] % 5]);
            return "clipboard/undo";
        }
        if (k < 93) {
            // Transform mode: the pointer sets the selected shape's sizes until the right press.
            w.OnMenu(Commands::TransformQuadric);
            w.OnMouseMove(x, y, kW, kH);
            w.OnMouseRUp();
            return "resize";
        }
        if (k < 95) {
            w.OnMouseMove(x, y, kW, kH);  // plain motion: status texts only
            return "motion";
        }
        // The view: pan, zoom and scene rotation draw full frames.
        static const int view[] = {Commands::PanUp, Commands::ZoomIn, 0};
        const int code = view[m_Values[8] % 3];
        if (code)
            w.OnSetControlOrder(code);
        else
            w.OnKeyDown(WXK_NUMPAD8);
        return "view";
    }

private:
    std::mt19937 m_Random;
    int m_Kind = 0;
    int m_Values[11] = {};
    PixelPos m_Aim{0, 0};
};

}  // namespace

namespace {

// The hit records of a pick at (x, yTop).
HitRecords PickRecords(World& world, int x, int yTop, bool cull) {
    world.SetPickCulling(cull);
    std::unique_ptr<Tool::Idents> idents(PickAt(world, x, yTop));
    world.SetPickCulling(true);
    return RecordsOf(*idents);
}

// The scene index against the walk over the whole list: the objects it selects for r are,
// in list order, those whose extent taken now meets r.
void ExpectIndexEqualsTheListWalk(World& world, const WindowRect& r, const std::string& what) {
    const auto projector =
        DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
    SceneIndex::Selection selected;
    world.Index(projector).Select(r, {}, selected);
    std::vector<const Box*> got, walked;
    for (const SceneIndex::Entry* e : selected)
        got.push_back(e->box);
    for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst(); node;
         node = node->GetNext()) {
        const Box* obj = node->GetData();
        if (projector.Rect(DrawExtent::Of(*obj, obj == world.m_SelObject, world.m_SelPoint))
                .Meets(r))
            walked.push_back(obj);
    }
    ASSERT_EQ(got, walked) << what << ": rectangle " << r.x0 << " " << r.y0 << " " << r.x1 << " "
                           << r.y1;
}

// A random scene: its seed and how many objects (0: 20 or 40 by the seed).
struct SceneCase {
    unsigned int seed;
    int objects;
};

std::vector<SceneCase> Seeds(unsigned int seeds) {
    std::vector<SceneCase> scenes;
    for (unsigned int seed = 1; seed <= seeds; ++seed)
        scenes.push_back({seed, 0});
    return scenes;
}

// Random scenes, `steps` random operations each: after every one the kept frame's paint must
// equal the full frame, the scene index must select what the list walk selects, and a pick
// through it must give the full pass's hit records.
void ExpectFullFramesAfterRandomOperations(const std::vector<SceneCase>& scenes, int steps) {
    KeptFrame kept, reference;
    {
        World empty(nullptr, nullptr);
        kept.Paint(empty);
    }
    ASSERT_TRUE(kept.IsOffscreen()) << "no framebuffer objects: nothing here would be tested";
    int counts[3] = {};
    int redrawn = 0;  // partial paints whose picture differs from the one before
    int operations = 0, hitPicks = 0;
    for (const SceneCase& scene : scenes) {
        const unsigned int seed = scene.seed;
        const int n = scene.objects > 0 ? scene.objects : seed % 2 ? 20 : 40;
        World kept_world(nullptr, nullptr), full_world(nullptr, nullptr);
        RandomScene(seed).Fill(kept_world, n);
        RandomScene(seed).Fill(full_world, n);
        Operations ops(seed * 7919);
        Picture before = Paint(kept, kept_world);
        DrawFull(reference, full_world);  // drawing updates surfaces: both copies start drawn
        for (int step = 0; step < steps; ++step, ++operations) {
            ops.Choose(kept_world);
            const std::string what = ops.Apply(kept_world);
            ops.Apply(full_world);
            ASSERT_EQ(kept_world.GetObjects()->GetCount(), full_world.GetObjects()->GetCount());
            const Picture painted = Paint(kept, kept_world);
            const KeptFrame::Drawn drawn = kept.LastDrawn();
            ++counts[static_cast<int>(drawn)];
            const Picture full = DrawFull(reference, full_world);
            const std::string where = "seed " + std::to_string(seed) + ", step " +
                                      std::to_string(step) + " (" + what + ")";
            ASSERT_TRUE(SamePicture(full, painted))
                << where << ", drawn " << static_cast<int>(drawn) << ", " << kept.LastRects().size()
                << " rectangles: the kept frame (actual) against the full frame (expected)";
            if (drawn == KeptFrame::Drawn::kPart && !(before == painted))
                ++redrawn;
            before = painted;

            std::vector<WindowRect> rects = kept.LastRects();
            const int x = ops.Int(0, kW - 1), y = ops.Int(0, kH - 1);
            rects.push_back({x, y, x + ops.Int(1, 80), y + ops.Int(1, 60)});
            rects.push_back({0, 0, kW, kH});
            for (const WindowRect& r : rects)
                ExpectIndexEqualsTheListWalk(kept_world, r, where);
            const PixelPos aim = ProjectToWindow(
                kept_world, kept_world.GetObjects()->GetLast()->GetData()->m_tx + 0.5f,
                kept_world.GetObjects()->GetLast()->GetData()->m_ty + 0.5f,
                kept_world.GetObjects()->GetLast()->GetData()->m_tz);
            for (const PixelPos p : {aim, PixelPos{x, y}}) {
                const HitRecords culled = PickRecords(kept_world, p.x, p.y, true);
                ASSERT_EQ(culled, PickRecords(kept_world, p.x, p.y, false))
                    << where << ", pick at " << p.x << ", " << p.y;
                hitPicks += culled.hits > 0;
            }
        }
    }
    std::printf(
        "%d operations: %d painted nothing, %d in part, %d in full; %d parts changed; %d of %d "
        "picks hit\n",
        operations, counts[0], counts[1], counts[2], redrawn, hitPicks, 2 * operations);
    // The comparison means something only if many paints took the partial path and changed
    // the picture there, and many picks hit.
    EXPECT_GT(counts[static_cast<int>(KeptFrame::Drawn::kPart)], operations / 4);
    EXPECT_GT(redrawn, operations / 8);
    EXPECT_GT(counts[static_cast<int>(KeptFrame::Drawn::kNothing)], 0);
    EXPECT_GT(hitPicks, operations / 2);
}

}  // namespace

TEST(KeptFrame, PictureEqualsTheFullFrameAfterRandomOperations) {
    Context();
    ExpectFullFramesAfterRandomOperations(Seeds(6), 32);
}

// Dense scenes, where most rectangles and picks meet many objects: seeds and sizes.
TEST(KeptFrame, DenseScenesMatchFullFramesTheListWalkAndFullPicks) {
    Context();
    ExpectFullFramesAfterRandomOperations({{101, 600}, {102, 1500}, {103, 4000}}, 8);
}

// Full frames drawn in parts by a pool of threads, and the separate rectangles of partial
// frames drawn by its threads too, in the kept picture: the same pixels.
TEST(KeptFrame, PaintsByThreadsMatchFullFrames) {
    Context();
    ParallelFrame pool(3);
    pool.SetMinObjects(0);
    pool.SetMinRectObjects(0);
    ASSERT_TRUE(pool.WaitUntilReady());
    GLScene::SetFramePool(&pool);
    ExpectFullFramesAfterRandomOperations(Seeds(4), 24);
    // A dense scene, whose rectangles are cut among the threads.
    ExpectFullFramesAfterRandomOperations({{104, 3000}}, 12);
    GLScene::SetFramePool(nullptr);
    std::printf("%d partial paints by the threads\n", pool.RectFrames());
    // A drag far enough, a point added far from its surface's last one: such changes leave
    // and enter separate rectangles, which the threads draw.
    EXPECT_GT(pool.RectFrames(), 96 / 10);
}

TEST(KeptFrame, EachKindOfChangeTakesItsPath) {
    Context();
    World world(nullptr, nullptr);
    world.OnMenu(Commands::NewSphere);  // a sphere at the centre, selected
    KeptFrame kept;
    using Drawn = KeptFrame::Drawn;
    struct Case {
        const char* what;
        std::function<void()> change;
        Drawn expected;
    } cases[] = {
        {"first paint", [] {}, Drawn::kFull},
        {"nothing changed", [] {}, Drawn::kNothing},
        {"a pick", [&] { delete PickAt(world, 10, 10); }, Drawn::kNothing},
        {"plain motion", [&] { world.OnMouseMove(30, 30, kW, kH); }, Drawn::kNothing},
        {"copy", [&] { world.OnMenu(Commands::Copy); }, Drawn::kNothing},
        {"recolour", [&] { world.OnColor(*wxRED); }, Drawn::kPart},
        {"spin", [&] { world.OnKeyDown(WXK_LEFT); }, Drawn::kPart},
        {"a new cone", [&] { world.OnMenu(Commands::NewCone); }, Drawn::kPart},
        {"pan", [&] { world.OnSetControlOrder(Commands::PanUp); }, Drawn::kFull},
        {"scene rotation", [&] { world.OnKeyDown(WXK_NUMPAD8); }, Drawn::kFull},
        {"outside change", [&] { world.TouchAll(); }, Drawn::kFull},
        {"delete", [&] { world.OnMenu(Commands::Delete); }, Drawn::kPart},
        {"nothing again", [] {}, Drawn::kNothing},
    };
    for (const Case& c : cases) {
        c.change();
        kept.Paint(world);
        EXPECT_EQ(kept.LastDrawn(), c.expected) << c.what;
        if (c.expected == Drawn::kPart) {
            ASSERT_FALSE(kept.LastRects().empty()) << c.what;
            // A change at the centre is redrawn around it, not over the window.
            for (const WindowRect& r : kept.LastRects())
                EXPECT_LT(r.Area(), kW * kH / 4) << c.what;
        }
    }
    // A resize of the viewport is a new picture.
    glViewport(0, 0, kW / 2, kH / 2);
    kept.Paint(world);
    EXPECT_EQ(kept.LastDrawn(), Drawn::kFull);
    glViewport(0, 0, kW, kH);
}

TEST(KeptFrame, APressRedrawsTheAxisOnlyWhenItTakesOtherAngles) {
    Context();
    World world(nullptr, nullptr);
    world.OnMenu(Commands::NewSphere);  // at the centre, unturned, selected
    KeptFrame kept;
    Paint(kept, world);
    const WindowRect centre{kW / 2, kH / 2, kW / 2 + 1, kH / 2 + 1};
    const auto press = [&] {
        world.OnMouseLDown(PickAt(world, kW / 2, kH / 2));
        world.OnMouseLUp(kW / 2, kH / 2);
        return Paint(kept, world);
    };
    const auto axisRedrawn = [&] {
        for (const WindowRect& r : kept.LastRects())
            if (!r.Meets(centre))
                return true;
        return false;
    };
    // The sphere's angles are the axis's: only the sphere's surroundings are redrawn.
    press();
    ASSERT_EQ(kept.LastDrawn(), KeptFrame::Drawn::kPart);
    EXPECT_FALSE(axisRedrawn());
    // Turned away from the sphere's angles, the axis takes them back at the next press.
    world.m_Axis->SetAngleX(30.0f);
    world.TouchAll();
    Paint(kept, world);
    const Picture pressed = press();
    ASSERT_EQ(kept.LastDrawn(), KeptFrame::Drawn::kPart);
    EXPECT_TRUE(axisRedrawn());
    EXPECT_TRUE(SamePicture(DrawFull(kept, world), pressed));
}

TEST(KeptFrame, ExtentsHoldWhatEachObjectDraws) {
    // Every object of random scenes drawn alone: no pixel outside its rectangle.
    Context();
    int objects = 0;
    for (unsigned int seed = 20; seed < 24; ++seed) {
        World world(nullptr, nullptr);
        RandomScene(seed).Fill(world, 40);
        const auto projector =
            DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
        for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst(); node;
             node = node->GetNext()) {
            const Box* only = node->GetData();
            // The selected point's frame is drawn before every object, within its surface's
            // extent only.
            if (world.m_SelPoint && only != world.m_SelObject)
                continue;
            const WindowRect r =
                projector.Rect(DrawExtent::Of(*only, only == world.m_SelObject, world.m_SelPoint));
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            world.RenderPart([only](const Box& obj) { return &obj == only; });
            const Picture alone = ReadPicture();
            // Picture rows run top-down; the rectangle's bottom-up.
            int outside = 0, inside = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    if (alone.IsBackground(alone.At(x, y)))
                        continue;
                    const int glY = kH - 1 - y;
                    const bool in = x >= r.x0 && x < r.x1 && glY >= r.y0 && glY < r.y1;
                    (in ? inside : outside) += 1;
                }
            EXPECT_EQ(outside, 0) << "seed " << seed << ", object " << only->GetName();
            objects += inside > 0;
        }
    }
    EXPECT_GT(objects, 60) << "too few objects drew anything";
}
