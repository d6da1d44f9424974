// Bezier and NURBS surfaces drawn in a real World: the mesh appears with the first complete
// row and grows by complete rows, never reads past the grid or the points present, and
// the surface is picked through its handle; the NURBS knot bookkeeping while drawing.
#include <functional>

#include "ObjectsFixture.h"

namespace {

// Point i of a surface: rows of eight, 4 units apart across, rowStep apart up.
float PointX(int i) {
    return -14.0f + 4.0f * (i % 8);
}
float PointY(int i, float rowStep) {
    return -10.0f + rowStep * (i / 8);
}

std::vector<float> Knots(const NURBS& n) {
    const unsigned int count = std::min(n.m_UpToRender, 64u) / 4;
    return std::vector<float>(n.m_SKnots, n.m_SKnots + count);
}

}  // namespace

class SurfaceDrawing : public SceneFixture {
protected:
    struct Kind {
        const char* name;
        std::function<Surface*()> make;
    };
    std::vector<Kind> Kinds() {
        return {{"Bezier", [this] { return AddSurface<BEZIER>(); }},
                {"Nurbs", [this] { return AddSurface<NURBS>(); }}};
    }
    Surface* Filled(const Kind& kind, int count, float rowStep) {
        Surface* s = kind.make();
        s->SetColor(wxColour(255, 0, 255));
        for (int i = 0; i < count; ++i)
            AddPoint(W(), s, PointX(i), PointY(i, rowStep));
        return s;
    }
    // Mesh pixels between rows (strictly above row 0's line, strictly below row `top`).
    int MeshAbove(const Picture& p, float y) {
        return CountIn(p, {-15, y, 15, 20}, 1.0f, true, IsMagenta);
    }
    int Mesh(const Picture& p) { return CountIn(p, {-30, -30, 30, 30}, 1.0f, true, IsMagenta); }
};

TEST_F(SurfaceDrawing, MeshAppearsWithTheEighthPointAndGrowsByCompleteRows) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        struct Case {
            int points;
            bool mesh;
            float highestRow;  // y of the last row the mesh spans
        } cases[] = {{7, false, 0}, {8, true, -10}, {12, true, -10}, {16, true, -4}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.points);
            SetUp();
            // One repaint per added point, as the canvas does after every right click.
            LogCapture log;
            Surface* s = Filled(kind, 0, 6.0f);
            for (int i = 0; i < c.points; ++i) {
                AddPoint(W(), s, PointX(i), PointY(i, 6.0f));
                Render();
            }
            EXPECT_EQ(s->GetReady(), c.mesh);
            const Picture p = Render();
            EXPECT_TRUE(log.m_Errors.empty()) << log.m_Text;
            // The markers are drawn in any case.
            EXPECT_GT(CountIn(p, {-14.5f, -10.5f, 15, -9}, 1.0f, true, IsMarkerBlue), 0);
            if (!c.mesh) {
                EXPECT_EQ(Mesh(p), 0);
                continue;
            }
            // One row is a curve along y = -10; two rows fill the band up to y = -4.
            EXPECT_GT(CountIn(p, {-13, -10.5f, 13, -9.5f}, 1.0f, true, IsMagenta), 100);
            EXPECT_EQ(MeshAbove(p, c.highestRow + 0.5f), 0);
            if (c.highestRow > -10) {
                EXPECT_GT(CountIn(p, {-13, -9, 13, -5}, 1.0f, true, IsMagenta), 300);
            }
        }
    }
}

TEST_F(SurfaceDrawing, MoreThanSixtyFourPointsStayMarkersOutsideTheMesh) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        SetUp();
        // Nine rows 2.5 apart: the ninth (y = 10) cannot enter the 8 x 8 grid.
        Surface* s = Filled(kind, 72, 2.5f);
        LogCapture log;
        const Picture p = Render();
        EXPECT_TRUE(log.m_Errors.empty()) << log.m_Text;
        EXPECT_EQ(s->m_GridCount, 64);
        EXPECT_GT(CountIn(p, {-13, 5, 13, 7}, 1.0f, true, IsMagenta), 100);
        EXPECT_EQ(MeshAbove(p, 8.0f), 0);
        // The last point is still a marker, and the rectangle encloses it.
        EXPECT_GT(CountIn(p, {14, 10, 14.5f, 10.5f}, 1.0f, true, IsMarkerBlue), 0);
        EXPECT_EQ(s->m_MaxY, 10.0f);
    }
}

TEST_F(SurfaceDrawing, UpToRenderBeyondThePointsDrawsOnlyTheRowsPresent) {
    NURBS* n = static_cast<NURBS*>(Filled(Kinds()[1], 10, 6.0f));
    n->m_UpToRender = 64;
    n->m_OldCount = 64;
    n->GenerateKnots();
    LogCapture log;
    const Picture p = Render();
    EXPECT_TRUE(log.m_Errors.empty()) << log.m_Text;
    EXPECT_GT(CountIn(p, {-13, -10.5f, 13, -9.5f}, 1.0f, true, IsMagenta), 100);
    EXPECT_EQ(MeshAbove(p, -9.5f), 0);
    // The stated count is kept: it still says what the document said.
    EXPECT_EQ(n->m_UpToRender, 64u);
}

TEST_F(SurfaceDrawing, SurfaceIsPickedThroughItsHandleAndPointsUnderTheirNames) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        SetUp();
        Surface* s = Filled(kind, 16, 6.0f);
        CtrlPoint* first = static_cast<CtrlPoint*>(s->GetCtrlPoints()->GetFirst()->GetData());
        Render();
        // The handle sits at the lower-left corner of the rectangle (-14, -10).
        auto names = PickNames(-13.5f, -8.5f);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0], s->GetName());
        names = PickNames(-13.75f, -9.75f);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names[0], first->GetName());
        // The mesh itself is not in the pick pass.
        EXPECT_TRUE(PickNames(0.0f, -7.0f).empty());
    }
}

TEST_F(SurfaceDrawing, SelectedSurfaceShowsItsFrameInWholeUnits) {
    Surface* s = AddSurface<BEZIER>();
    AddPoint(W(), s, -3.5f, 0.0f);
    AddPoint(W(), s, 2.2f, 4.0f);
    m_World->m_SelObject = s;
    const Picture p = Render();
    // 5.7 wide cut to 5: the right edge stands at x = 1.5, not 2.2.
    EXPECT_GT(CountIn(p, {1.4f, 0.5f, 1.6f, 3.5f}, 1.0f, true, IsYellow), 10);
    EXPECT_EQ(CountIn(p, {1.7f, 0.5f, 2.6f, 3.5f}, 1.0f, true, IsYellow), 0);
    EXPECT_EQ(CountIn(p, {-3.7f, -0.2f, 1.7f, 4.2f}, 1.0f, false, IsYellow), 0);
}

TEST_F(SurfaceDrawing, NurbsKnotsFollowTheCountAtMultiplesOfEight) {
    struct Case {
        int points;
        std::vector<float> knots;
    } cases[] = {{8, {0, 1}}, {16, {0, 0, 1, 1}}, {24, {0, 0, 0, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SetUp();
        NURBS* n = static_cast<NURBS*>(Filled(Kinds()[1], c.points, 2.0f));
        n->ProcessCtrlPoints();
        n->Draw();
        EXPECT_EQ(n->m_UpToRender, static_cast<unsigned int>(c.points));
        EXPECT_EQ(n->m_OldCount, c.points);
        EXPECT_EQ(Knots(*n), c.knots);
    }
}

TEST_F(SurfaceDrawing, NurbsAfterDeletingAndAddingPoints) {
    NURBS* n = static_cast<NURBS*>(Filled(Kinds()[1], 16, 2.0f));
    n->ProcessCtrlPoints();
    n->Draw();
    auto removeLast = [&] {
        ControlPoint* points = n->GetCtrlPoints();
        CtrlPoint* last = points->GetLast()->GetData();
        points->DeleteObject(last);
        delete last;
        n->Decrement();
        n->RecalculateDeletedCP();
    };
    // A delete that breaks the last drawn row drops one row; the next one keeps it.
    removeLast();
    EXPECT_EQ(n->m_UpToRender, 8u);
    EXPECT_EQ(Knots(*n), (std::vector<float>{0, 1}));
    EXPECT_EQ(n->m_OldCount, 15);
    removeLast();
    EXPECT_EQ(n->m_UpToRender, 8u);
    EXPECT_EQ(n->m_OldCount, 14);

    // 17 points after 16 were shown: the drawn count and the knots stay.
    SetUp();
    n = static_cast<NURBS*>(Filled(Kinds()[1], 16, 2.0f));
    n->ProcessCtrlPoints();
    n->Draw();
    const float* knots = n->m_SKnots;
    AddPoint(W(), n, 0.0f, 12.0f);
    n->ProcessCtrlPoints();
    n->Draw();
    EXPECT_EQ(n->m_UpToRender, 16u);
    EXPECT_EQ(n->m_SKnots, knots);
    EXPECT_EQ(n->m_OldCount, 16);
}

TEST_F(SurfaceDrawing, NurbsRendererErrorGoesToTheErrorLog) {
    auto* n = AddSurface<NURBS>();
    GLfloat knots[2] = {0, 1};
    GLfloat points[3 * 3] = {};
    LogCapture log;
    // Order 3 with two knots is no valid surface: GLU reports it through the callback.
    gluBeginSurface(n->Renderer());
    gluNurbsSurface(n->Renderer(), 2, knots, 2, knots, 3, 3, points, 3, 1, GL_MAP2_VERTEX_3);
    gluEndSurface(n->Renderer());
    EXPECT_FALSE(log.m_Errors.empty());
    EXPECT_TRUE(log.m_Text.Contains("NURBS")) << log.m_Text;
}
