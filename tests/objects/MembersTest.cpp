// Shape sizes, the surface grid and rectangle, moving and copying surfaces, the spin
// pivot and the Copy member sets: the object state without drawing.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <memory>

#include "ControlPoints.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

namespace {

// A Bezier surface with its own fresh list, deleted with it.
std::unique_ptr<BEZIER> NewSurface(unsigned int name = 1) {
    auto s = std::make_unique<BEZIER>(64, name);
    s->SetCtrlPoints(new ControlPoint);
    return s;
}

// Item(i) is dereferenced unchecked, so i must be below the list's count. The point still belongs
// to the surface's list.
CtrlPoint* PointAt(const Surface& s, size_t i) {
    return s.GetCtrlPoints()->Item(i)->GetData();
}

}  // namespace

TEST(Shapes, TorusDimensionsAreHalfDiameters) {
    struct Case {
        // tube is a / 2, ring is b / 2 and frame is their sum, so {1, 3} gives 0.5 + 1.5 = 2.
        // Halves are exact in float, which allows EXPECT_EQ.
        float a, b, tube, ring, frame;
    } cases[] = {{2, 2, 1, 1, 2}, {4, 0, 2, 0, 2}, {1, 3, 0.5f, 1.5f, 2}};
    for (const Case& c : cases) {
        Torus t(1);
        t.ChangeDimensions(c.a, c.b);
        EXPECT_EQ(t.m_ScaleW, c.tube);
        EXPECT_EQ(t.m_ScaleH, c.ring);
        EXPECT_EQ(t.m_w, c.frame);
        EXPECT_EQ(t.m_h, c.frame);
    }
}

TEST(Shapes, TextFrameFollowsTheMeasuredStrokeLength) {
    const unsigned char hi[] = "Hi";
    const int length = glutStrokeLength(GLUT_STROKE_ROMAN, hi);
    // A length near zero would make the expected widths below meaningless, so the test stops here.
    ASSERT_GT(length, 100);
    struct Case {
        const char* text;
        float sw, sh, width;
    } cases[] = {
        {"", 2, 2, 0.0f},
        // The length times 0.999 times sw in float, times 0.01 in double.
        {"Hi", 2, 3, static_cast<float>(static_cast<float>(length) * 0.999f * 2.0f * 0.01)},
        {"Hi", 0.5f, 1, static_cast<float>(static_cast<float>(length) * 0.999f * 0.5f * 0.01)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text t(1);
        t.SetText(c.text);
        t.ChangeDimensions(c.sw, c.sh);
        EXPECT_EQ(t.m_w, c.width);
        EXPECT_EQ(t.m_h, c.sh);
        // 0.01 is a double: the product is formed in double and then narrowed. Writing 0.01f could
        // round differently and break the exact comparison.
        EXPECT_EQ(t.m_ScaleW, static_cast<float>(c.sw * 0.01));
        EXPECT_EQ(t.m_ScaleH, static_cast<float>(c.sh * 0.01));
    }
    // A new text keeps the old frame until it is measured again.
    Text t(1);
    t.SetText("Hi");
    t.ChangeDimensions(2, 2);
    const float width = t.m_w;
    t.SetText("Hi there, a much longer text");
    EXPECT_EQ(t.m_w, width);
    t.ChangeDimensions(2, 2);
    // The new text has 28 characters against 2, so three times the old width is a loose bound that
    // needs no exact glyph widths.
    EXPECT_GT(t.m_w, 3 * width);
}

TEST(Shapes, SizesAndPlacement) {
    Sphere s(4);
    EXPECT_EQ(s.GetName(), 4u);
    EXPECT_EQ(s.m_z, 1.0f);
    EXPECT_NE(s.m_Quadric, nullptr);
    s.ChangeDimensions(2);
    EXPECT_EQ(s.m_w, 2.0f);
    EXPECT_EQ(s.m_h, 2.0f);
    // Cleared by hand to show that ChangeCoords leaves the flag alone, unlike CtrlPoint's
    // SetVector, which sets it.
    s.m_PassR = false;
    s.ChangeCoords(1, 2, 3);
    EXPECT_EQ(s.GetCoords().x, 1.0f);
    EXPECT_EQ(s.m_ty, 2.0f);
    EXPECT_EQ(s.m_tz, 3.0f);
    EXPECT_FALSE(s.m_PassR);
    Cone c(5);
    c.ChangeDimensions(2, 5);
    EXPECT_EQ(c.m_w, 2.0f);
    EXPECT_EQ(c.m_h, 5.0f);
    // A cone's ChangeDimensions leaves the scale at 0, while Torus and Text compute theirs in that
    // call.
    EXPECT_EQ(c.m_ScaleW, 0.0f);
    s.Destroy();
    EXPECT_EQ(s.m_Quadric, nullptr);
    s.Destroy();  // releasing twice is safe
}

TEST(Shapes, CopyCarriesSizesScalesAndTextButNotTheQuadric) {
    Cylinder a(1), b(2);
    a.ChangeCoords(1, 2, 3);
    a.ChangeDimensions(2, 5);
    // Set by hand to a value that ChangeDimensions did not produce, so finding it in b proves that
    // Copy carries the field itself.
    a.m_ScaleW = 0.25f;
    // The object called is the source and the argument is the target. The name goes along too: b
    // was made as 2 and ends as 1.
    a.Copy(&b);
    EXPECT_EQ(b.m_w, 2.0f);
    EXPECT_EQ(b.m_h, 5.0f);
    EXPECT_EQ(b.m_tz, 3.0f);
    EXPECT_EQ(b.m_ScaleW, 0.25f);
    EXPECT_EQ(b.GetName(), 1u);
    // Each shape must keep a quadric of its own, because Destroy releases it and a shared one
    // would be released by both shapes.
    EXPECT_NE(b.m_Quadric, a.m_Quadric);

    Text s(1), t(2);
    s.SetText("copy me");
    s.ChangeDimensions(2, 3);
    s.Copy(&t);
    EXPECT_EQ(t.m_Str, "copy me");
    EXPECT_EQ(t.m_w, s.m_w);
    EXPECT_EQ(t.m_ScaleW, s.m_ScaleW);
    EXPECT_EQ(t.m_ScaleH, s.m_ScaleH);
    // The copy measures its own (copied) bytes the same way.
    t.ChangeDimensions(2, 3);
    EXPECT_EQ(t.m_w, s.m_w);
}

TEST(ControlPoints, ConstructorTakesTheYAngleFirst) {
    // The fifth argument is the y angle and the sixth the x angle. Angles are cut to whole
    // degrees: 30.9 becomes 30, where rounding would give 31.
    CtrlPoint p(7, 1, 2, 3, 30.9f, 60, 0.5f, 0.5f);
    EXPECT_EQ(p.m_yAngle, 30);
    EXPECT_EQ(p.m_xAngle, 60);
    EXPECT_EQ(p.GetName(), 7u);
    EXPECT_EQ(p.m_w, 0.5f);
    EXPECT_FALSE(p.m_CorX);
    p.m_PassR = p.m_PassV = false;
    p.SetVector({4, 5, 6});
    // SetVector changes the position that GetVectorT returns, while GetVectorM still gives the y
    // of 2 from the constructor.
    EXPECT_EQ(p.GetVectorT().y, 5.0f);
    EXPECT_EQ(p.GetVectorM().y, 2.0f);
    EXPECT_TRUE(p.m_PassR);
    EXPECT_TRUE(p.m_PassV);
}

TEST(Surfaces, GridAndRectangleOfTenPoints) {
    auto s = NewSurface();
    for (int i = 0; i < 10; ++i)
        AddPoint(*s, i - 3.0f, 0.5f * i, 1.0f + i);
    s->ProcessCtrlPoints();
    EXPECT_EQ(s->m_GridCount, 10);
    for (int i = 0; i < 10; ++i) {
        // Points fill the grid row by row, eight to a row: point 9 lands in row 1, column 1. An
        // incomplete last row is stored and counted as well.
        const float* cell = s->m_Grid[i / 8][i % 8];
        EXPECT_EQ(cell[0], i - 3.0f);
        EXPECT_EQ(cell[1], 0.5f * i);
        EXPECT_EQ(cell[2], 1.0f + i);
    }
    EXPECT_EQ(s->m_MinX, -3.0f);
    EXPECT_EQ(s->m_MaxX, 6.0f);
    EXPECT_EQ(s->m_MinY, 0.0f);
    EXPECT_EQ(s->m_MaxY, 4.5f);
    // On a surface m_w and m_h hold the largest x and y, not the extents: x runs from -3 to 6, a
    // span of 9, yet m_w is 6.
    EXPECT_EQ(s->m_w, 6.0f);
    EXPECT_EQ(s->m_h, 4.5f);
    // m_x and m_y are the upper-left corner, the smallest x and the largest y. m_tz is 0 although
    // the points' z runs from 1 to 10.
    EXPECT_EQ(s->m_x, -3.0f);
    EXPECT_EQ(s->m_y, 4.5f);
    EXPECT_EQ(s->m_tz, 0.0f);
}

TEST(Surfaces, RectangleOfOnePointAndOfNone) {
    auto s = NewSurface();
    s->ProcessCtrlPoints();
    // With no points the search limits keep their start values: the maximum starts far below and
    // the minimum far above ordinary coordinates, so the first such point replaces both.
    EXPECT_EQ(s->m_w, -9999999.0f);
    EXPECT_EQ(s->m_tx, 9999999.0f);
    EXPECT_FALSE(s->GetReady());
    AddPoint(*s, 3, 4);
    s->ProcessCtrlPoints();
    EXPECT_EQ(s->m_w, 3.0f);
    EXPECT_EQ(s->m_h, 4.0f);
    EXPECT_EQ(s->m_tx, 3.0f);
    EXPECT_EQ(s->m_ty, 4.0f);
    EXPECT_EQ(s->m_x, 3.0f);
    EXPECT_EQ(s->m_y, 4.0f);
    EXPECT_EQ(s->m_tz, 0.0f);
}

TEST(Surfaces, GridNeverTakesMoreThanSixtyFourPoints) {
    auto s = NewSurface();
    for (int i = 0; i < 70; ++i)
        AddPoint(*s, static_cast<float>(i), 0);
    s->ProcessCtrlPoints();
    EXPECT_EQ(s->m_GridCount, 64);
    // Point 63 takes the last cell, since 63 / 8 and 63 % 8 are both 7. Point 64 would need a row
    // 8, so points from there on stay out of the grid.
    EXPECT_EQ(s->m_Grid[7][7][0], 63.0f);
    EXPECT_EQ(s->m_MaxX, 69.0f);  // the rectangle still encloses every marker
}

TEST(Surfaces, ReadyFromEightPointsAndFullAtTheLimit) {
    auto s = NewSurface();
    // All points share one position, so readiness can depend only on how many there are.
    for (int i = 0; i < 7; ++i)
        AddPoint(*s, 0, 0);
    EXPECT_FALSE(s->GetReady());
    AddPoint(*s, 0, 0);
    EXPECT_TRUE(s->GetReady());
    s->m_LimitCount = 63;
    EXPECT_FALSE(s->CheckLimit());
    s->Increment();
    // CheckLimit is true at a count of 64 but false at 63 and again at 65, so a caller that adds
    // several points before asking can miss it.
    EXPECT_TRUE(s->CheckLimit());
    s->Increment();
    EXPECT_FALSE(s->CheckLimit());
}

TEST(Surfaces, MoveTranslatesEveryPointByThePointerStep) {
    auto s = NewSurface();
    AddPoint(*s, 1, 2);
    AddPoint(*s, -3, 4);
    s->ResetPass();
    // After ResetPass the first Move only gives the drag its starting point; later calls shift the
    // points by the difference from the previous pointer position.
    s->Move(400, 300, 0, 0, 800, 600, 0);  // first step of the drag: nothing moves
    EXPECT_EQ(PointAt(*s, 0)->m_tx, 1.0f);
    EXPECT_EQ(PointAt(*s, 1)->m_ty, 4.0f);
    EXPECT_EQ(s->m_MaxX, -9999999.0f);
    PointAt(*s, 0)->m_PassV = false;
    s->Move(410, 300, 0, 0, 800, 600, 0);
    // Ten pixels to the right make 0.7 units here: 1 becomes 1.7 and -3 becomes -2.3. The
    // pointer's y did not change, so the points' y stays.
    EXPECT_NEAR(PointAt(*s, 0)->m_tx, 1.7f, 1e-5);
    EXPECT_NEAR(PointAt(*s, 1)->m_tx, -2.3f, 1e-5);
    EXPECT_EQ(PointAt(*s, 1)->m_ty, 4.0f);
    EXPECT_EQ(PointAt(*s, 1)->m_tz, 1.0f);
    EXPECT_TRUE(PointAt(*s, 0)->m_PassV);
}

TEST(Surfaces, PasteMovesNoPointAndTheNextRectangleDescribesThem) {
    auto s = NewSurface();
    AddPoint(*s, 1, 2);
    AddPoint(*s, 5, 7);
    s->Paste(20, 20, 0, 0);
    EXPECT_EQ(s->m_tx, 20.0f);
    EXPECT_EQ(PointAt(*s, 0)->m_tx, 1.0f);
    // The position is derived from the points again, which overwrites the 20 that Paste stored in
    // the surface alone.
    s->ProcessCtrlPoints();
    EXPECT_EQ(s->m_tx, 1.0f);
    EXPECT_EQ(s->m_ty, 2.0f);
    EXPECT_EQ(s->m_x, 1.0f);
    EXPECT_EQ(s->m_y, 7.0f);
}

TEST(Surfaces, SpinPivotIsTheMeanOfTheShownPositions) {
    auto s = NewSurface();
    s->MakeAllAverage();  // empty: nothing to do, no division by zero
    AddPoint(*s, 0, 0, 0);
    AddPoint(*s, 4, 2, 1);
    AddPoint(*s, 2, 4, 2);
    s->MakeAllAverage();
    for (size_t i = 0; i < 3; ++i) {
        // Each point stores the same pivot: x is (0 + 4 + 2) / 3 = 2, y is (0 + 2 + 4) / 3 = 2 and
        // z is (0 + 1 + 2) / 3 = 1.
        EXPECT_EQ(PointAt(*s, i)->m_Average.x, 2.0f);
        EXPECT_EQ(PointAt(*s, i)->m_Average.y, 2.0f);
        EXPECT_EQ(PointAt(*s, i)->m_Average.z, 1.0f);
    }
    // With the flag cleared the pivot stays put, however the points move.
    s->SetMkAverage(false);
    // If the pivot were computed again, its x would now be (30 + 4 + 2) / 3 = 12.
    PointAt(*s, 0)->SetVector({30, 30, 30});
    s->MakeAllAverage();
    EXPECT_EQ(PointAt(*s, 0)->m_Average.x, 2.0f);
    // The surface's own spin turns only its angles.
    s->Spin(370, -30);
    // Angles wrap past a full turn, 370 to 10, but a negative one keeps its sign and is not turned
    // into 330.
    EXPECT_EQ(s->m_xAngle, 10);
    EXPECT_EQ(s->m_yAngle, -30);
    EXPECT_EQ(PointAt(*s, 1)->m_tx, 4.0f);
}

TEST(Surfaces, DoCopyIntoAFreshSurface) {
    auto source = NewSurface(3);
    AddPoint(*source, -5, 1)->m_CorX = true;
    AddPoint(*source, 2, 6);
    source->ProcessCtrlPoints();
    // These values differ from the corner (-5, 1), so the checks can tell which of the two Copy
    // used.
    source->m_OldTX = 11;
    source->m_OldTY = 12;
    auto target = NewSurface(9);
    source->Copy(target.get());
    // A fresh target gets the source's lower-left corner as its reference point.
    EXPECT_EQ(target->m_OldTX, -5.0f);
    EXPECT_EQ(target->m_OldTY, 1.0f);
    EXPECT_EQ(target->m_LimitCount, 2);
    EXPECT_EQ(target->m_MaxX, 2.0f);
    EXPECT_EQ(target->m_MinY, 1.0f);
    EXPECT_TRUE(target->m_Pass);
    EXPECT_EQ(target->GetName(), 3u);
    ASSERT_EQ(target->GetCtrlPoints()->GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        CtrlPoint* a = PointAt(*source, i);
        CtrlPoint* b = PointAt(*target, i);
        EXPECT_NE(a, b);
        EXPECT_EQ(b->GetName(), a->GetName());
        EXPECT_EQ(b->m_tx, a->m_tx);
        EXPECT_EQ(b->m_CorX, a->m_CorX);
    }
    // A target that already has a reference point keeps the source's.
    auto again = NewSurface(10);
    // Zero means that no reference is set, and x and y are decided separately: x is 1 and takes
    // the source's 11, y is still 0 and takes the corner's 1.
    again->m_OldTX = 1;
    source->Copy(again.get());
    EXPECT_EQ(again->m_OldTX, 11.0f);
    EXPECT_EQ(again->m_OldTY, 1.0f);  // still 0 before: the corner
}

TEST(Surfaces, NurbsCopyCarriesTheDrawnCountAndBuildsItsKnots) {
    NURBS a(64, 1), b(64, 2);
    a.SetCtrlPoints(new ControlPoint);
    b.SetCtrlPoints(new ControlPoint);
    for (int i = 0; i < 16; ++i)
        AddPoint(a, static_cast<float>(i), 0);
    // Set by hand because nothing is drawn here; Copy sizes the target's knots by this count.
    a.m_UpToRender = 16;
    a.Copy(&b);
    EXPECT_EQ(b.m_UpToRender, 16u);
    ASSERT_NE(b.m_SKnots, nullptr);
    EXPECT_NE(b.m_SKnots, a.m_SKnots);
    // Sixteen points are two rows and give 16 / 4 = 4 knots, the first half 0 and the second half
    // 1.
    EXPECT_EQ(std::vector<float>(b.m_SKnots, b.m_SKnots + 4), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(b.GetCtrlPoints()->GetCount(), 16u);
}

TEST(Surfaces, NurbsConstructionAndKnotGeneration) {
    NURBS n(64, 5);
    EXPECT_EQ(n.m_UpToRender, 0u);
    EXPECT_EQ(n.m_OldCount, -1);
    EXPECT_EQ(n.m_SKnots, nullptr);
    // The renderer is made when first needed, once.
    EXPECT_EQ(n.m_Renderer, nullptr);
    GLUnurbs* renderer = n.Renderer();
    EXPECT_NE(renderer, nullptr);
    EXPECT_EQ(n.Renderer(), renderer);
    EXPECT_EQ(n.m_Renderer, renderer);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(n.m_TKnots[i], i < 8 ? 0.0f : 1.0f);
    // GenerateKnots works from this count alone, as n has no point list: 24 / 4 = 6 knots, three
    // zeros and then three ones.
    n.m_UpToRender = 24;
    n.GenerateKnots();
    EXPECT_EQ(std::vector<float>(n.m_SKnots, n.m_SKnots + 6),
              (std::vector<float>{0, 0, 0, 1, 1, 1}));
    n.Destroy();
    EXPECT_EQ(n.m_Renderer, nullptr);
    EXPECT_EQ(n.m_SKnots, nullptr);
}
