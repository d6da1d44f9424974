// The quadric shapes drawn and picked in a real World on the offscreen context: each kind
// shows its wire frame where its selection frame says, frames follow each class's corners,
// and a 1 x 1 selection pick hits the shape and its grab handle under the shape's name.
#include <functional>

#include "ObjectsFixture.h"

namespace {

struct ShapeCase {
    const char* kind;
    std::function<Quadric*()> make;
    SceneRect frame;  // the selection frame, z = 1
    SceneRect outer;  // nothing of the shape may appear beyond this
};

SceneRect Grow(SceneRect r, float d) {
    return {r.x0 - d, r.y0 - d, r.x1 + d, r.y1 + d};
}

}  // namespace

class ShapeDrawing : public SceneFixture {
protected:
    template <typename T>
    Quadric* OneDim(float d) {
        auto* s = Add<T>();
        s->ChangeCoords(0.0f, 0.0f, 1.0f);
        s->ChangeDimensions(d);
        s->SetColor(wxColour(255, 0, 255));
        return s;
    }
    // Cylinders and cones are turned to stand up (their axis is local +Z), so that the
    // view along Z sees them inside their frame, which runs from 0 to the height.
    template <typename T>
    Quadric* Upright(float r, float h) {
        auto* s = Add<T>();
        s->ChangeCoords(0.0f, 0.0f, 1.0f);
        s->ChangeDimensions(r, h);
        s->m_xAngle = -90;
        s->SetColor(wxColour(255, 0, 255));
        return s;
    }

    // The names of the first hit of picks on pixels that match pred outside `away`,
    // searched from the view's centre row outwards (so the axis is not found first). A
    // wire one pixel wide may pass beside the pick box of a pixel it lit, so a few
    // pixels are tried.
    template <typename Pred>
    std::vector<unsigned int> PickOnPixel(const Picture& p, Pred pred, SceneRect away) {
        const PixelPos a = At(away.x0, away.y0), b = At(away.x1, away.y1);
        int tries = 0;
        for (int d = 0; d < p.Height() / 2; ++d)
            for (int y : {p.Height() / 2 - d, p.Height() / 2 + d + 1})
                for (int x = 0; x < p.Width(); ++x) {
                    const bool in = x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) &&
                                    y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
                    if (in || !pred(p.At(x, y)))
                        continue;
                    auto names = PickPixel(x, y);
                    if (!names.empty() || ++tries == 40)
                        return names;
                }
        return {};
    }

    std::vector<ShapeCase> Cases() {
        const SceneRect square{-2, -2, 2, 2};
        return {
            {"Sphere", [this] { return OneDim<Sphere>(2); }, square, Grow(square, 0.3f)},
            // The teapot's spout and handle reach beyond its nominal size.
            {"Teapot", [this] { return OneDim<Teapot>(2); }, square, {-3.6f, -2.2f, 3.6f, 2.2f}},
            {"Tetrahedron", [this] { return OneDim<Tetrahedron>(2); }, square, Grow(square, 0.3f)},
            {"Octahedron", [this] { return OneDim<Octahedron>(2); }, square, Grow(square, 0.3f)},
            // The unit dodecahedron has the circumradius sqrt(3).
            {"Dodecahedron", [this] { return OneDim<Dodecahedron>(2); }, square,
             Grow(square, 1.6f)},
            {"Icosahedron", [this] { return OneDim<Icosahedron>(2); }, square, Grow(square, 0.3f)},
            {"RombicDodecahedron", [this] { return OneDim<RombicDodecahedron>(2); }, square,
             Grow(square, 0.4f)},
            {"Cylinder",
             [this] { return Upright<Cylinder>(2, 5); },
             {-2, 0, 2, 5},
             {-2.4f, -2.4f, 2.4f, 5.4f}},
            {"Cone",
             [this] { return Upright<Cone>(2, 5); },
             {-2, 0, 2, 5},
             {-2.4f, -2.4f, 2.4f, 5.4f}},
            {"Torus",
             [this] {
                 auto* t = Add<Torus>();
                 t->ChangeCoords(0, 0, 1);
                 t->ChangeDimensions(2, 2);
                 t->SetColor(wxColour(255, 0, 255));
                 return t;
             },
             square, Grow(square, 0.3f)},
        };
    }

    // The dashed frame lies on the frame's border and nowhere else.
    void ExpectFrameOn(const Picture& p, SceneRect frame) {
        const int ring = CountIn(p, Grow(frame, 0.2f), 1.0f, true, IsYellow) -
                         CountIn(p, Grow(frame, -0.2f), 1.0f, true, IsYellow);
        // Wires in front of the frame's plane may hide parts of it.
        EXPECT_GT(ring, 10);
        EXPECT_EQ(CountIn(p, Grow(frame, 0.2f), 1.0f, false, IsYellow), 0);
        EXPECT_EQ(CountIn(p, Grow(frame, -0.2f), 1.0f, true, IsYellow), 0);
    }
};

TEST_F(ShapeDrawing, EachKindDrawsInsideItsFrameAndIsPickedUnderItsName) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.kind);
        SetUp();
        Quadric* shape = c.make();
        const Picture p = Render();
        EXPECT_GT(CountIn(p, c.frame, 1.0f, true, IsMagenta), 100);
        EXPECT_EQ(CountIn(p, c.outer, 1.0f, false, IsMagenta), 0);
        // The grab handle: a pink outline at the shown position, 2 x 2 units up and right.
        const SceneRect handle{0, 0, 2, 2};
        EXPECT_GT(CountIn(p, Grow(handle, 0.15f), 1.0f, true, IsHandlePink) -
                      CountIn(p, Grow(handle, -0.15f), 1.0f, true, IsHandlePink),
                  10);
        EXPECT_EQ(CountIn(p, Grow(handle, 0.15f), 1.0f, false, IsHandlePink), 0);

        // A pick on the shape's own wire (away from the handle) and one on the handle
        // both find the shape.
        EXPECT_EQ(PickOnPixel(p, IsMagenta, Grow(handle, 0.2f)),
                  std::vector<unsigned>{shape->GetName()});
        EXPECT_EQ(PickNames(0.1f, 0.1f), std::vector<unsigned>{shape->GetName()});
        // Nothing is hit away from the shape.
        EXPECT_TRUE(PickNames(10.0f, 10.0f).empty());

        m_World->m_SelObject = shape;
        ExpectFrameOn(Render(), c.frame);
    }
}

TEST_F(ShapeDrawing, TextDrawsItsStrokesInItsFrame) {
    auto* text = Add<Text>();
    text->SetText("HIH");
    text->ChangeCoords(0, 0, 1);
    text->ChangeDimensions(2, 2);
    text->SetColor(wxColour(255, 0, 255));
    const SceneRect frame{0, 0, text->m_w, text->m_h};
    const Picture p = Render();
    EXPECT_GT(CountIn(p, frame, 1.0f, true, IsMagenta), 100);
    // Roman capitals stand about 1.2 times the glyph scale above the baseline.
    EXPECT_EQ(CountIn(p, {-0.2f, -0.2f, text->m_w + 0.2f, 2.6f}, 1.0f, false, IsMagenta), 0);

    // A pick on a stroke away from the handle hits the text.
    EXPECT_EQ(PickOnPixel(p, IsMagenta, {-0.2f, -0.2f, 2.2f, 2.2f}),
              std::vector<unsigned>{text->GetName()});
    m_World->m_SelObject = text;
    ExpectFrameOn(Render(), frame);
}

// The stroke font has glyphs for ASCII only: a letter outside it is drawn and measured as a
// question mark, whatever the locale, and the text itself keeps the letter.
TEST_F(ShapeDrawing, ALetterTheStrokeFontLacksIsDrawnAsAQuestionMark) {
    struct Case {
        const char* utf8;
        const char* drawn;
    } cases[] = {{"Gr\xC3\xBC"
                  "e",
                  "Gr?e"},
                 {"na\xC3\xAFve caf\xC3\xA9", "na?ve caf?"},
                 {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},
                 {"\xF0\x9F\x99\x82!", "?!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        const wxString typed = wxString::FromUTF8(c.utf8);
        Picture pictures[2] = {Picture(0, 0, {}), Picture(0, 0, {})};
        float widths[2];
        for (int i = 0; i < 2; ++i) {
            auto* text = Add<Text>();
            text->SetText(i == 0 ? typed : wxString(c.drawn));
            text->ChangeCoords(-10, 0, 1);
            text->ChangeDimensions(2, 2);
            text->SetColor(wxColour(255, 0, 255));
            widths[i] = text->m_w;
            pictures[i] = Render();
            if (i == 0) {
                EXPECT_EQ(text->m_Str, typed);
            }
            m_World->m_Objects->DeleteObject(text);
            delete text;
        }
        EXPECT_GT(widths[0], 0.0f);
        EXPECT_EQ(widths[0], widths[1]);
        EXPECT_GT(pictures[0].Count(0, 0, kW, kH, IsMagenta), 50);
        EXPECT_TRUE(pictures[0] == pictures[1]) << "the text is not drawn as " << c.drawn;
    }
}

TEST_F(ShapeDrawing, EmptyTextHasAFrameButNoStrokes) {
    auto* text = Add<Text>();
    text->ChangeCoords(0, 0, 1);
    text->ChangeDimensions(2, 3);
    text->SetColor(wxColour(255, 0, 255));
    EXPECT_EQ(text->m_w, 0.0f);
    EXPECT_EQ(text->m_h, 3.0f);
    m_World->m_SelObject = text;
    const Picture p = Render();
    EXPECT_EQ(CountIn(p, {-30, -30, 30, 30}, 1.0f, true, IsMagenta), 0);
    EXPECT_GT(CountIn(p, {-0.2f, -0.2f, 0.2f, 3.2f}, 1.0f, true, IsYellow), 10);
}

TEST_F(ShapeDrawing, GrabHandleCountsForTheShapeDrawnBeforeIt) {
    // A small sphere leaves most of its handle uncovered: a pick there finds the sphere.
    Quadric* small = OneDim<Sphere>(0.4f);
    const auto names = PickNames(1.5f, 1.5f);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], small->GetName());
    EXPECT_TRUE(PickNames(2.6f, 2.6f).empty());
}

TEST_F(ShapeDrawing, ShapeTurnsAboutItsOwnCentre) {
    // Turned by 90 degrees about X, a cylinder's axis points down: it leaves its frame.
    Quadric* down = Upright<Cylinder>(2, 5);
    down->m_xAngle = 90;
    const Picture p = Render();
    EXPECT_GT(CountIn(p, {-2, -5, 2, 0}, 1.0f, true, IsMagenta), 200);
    EXPECT_EQ(CountIn(p, {-2.4f, -5.4f, 2.4f, 0.4f}, 1.0f, false, IsMagenta), 0);
}

TEST_F(ShapeDrawing, ShapeColourAndOpacityStayCurrentAfterDraw) {
    Quadric* s = OneDim<Sphere>(2);
    s->SetColor(wxColour(10, 20, 30));
    s->SetAlpha(40);
    s->Draw();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], 10 / 255.0f, 1e-6);
    EXPECT_NEAR(colour[1], 20 / 255.0f, 1e-6);
    EXPECT_NEAR(colour[2], 30 / 255.0f, 1e-6);
    EXPECT_NEAR(colour[3], 0.4f, 1e-6);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    s->DrawBox();
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}
