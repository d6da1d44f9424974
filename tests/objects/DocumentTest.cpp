// The scene-document elements of the shapes and surfaces: the exact bytes each writes, a
// write-read-write round trip for every form, and the reading rules of their readers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "ControlPoints.h"
#include "DocumentCompare.h"
#include "DocumentLiterals.h"
#include "document/DocumentText.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

namespace {

// Save adds its text to a wxString; converting that to UTF-8 lets the tests compare the bytes a
// file would hold, so "Grüße" counts as its encoded form and not as wide characters.
std::string Saved(Box& object) {
    wxString text;
    object.Save(text);
    return std::string(text.utf8_str());
}

// The plain signature lets &Fresh<Sphere> stand as a table entry of type std::function<Box*()>.
// The caller owns the returned object and must wrap it, as the round-trip test does with a
// unique_ptr.
template <typename T>
Box* Fresh() {
    return new T(1);
}

// Gives the surface an empty point list at once, because a surface without one saves as an empty
// form element. The argument name matters to the reading tests: points read into the surface take
// the numbers that follow it.
template <typename T>
std::unique_ptr<T> NewSurface(unsigned int name = 1) {
    auto s = std::make_unique<T>(64, name);
    s->SetCtrlPoints(new ControlPoint);
    return s;
}

// A parsed document whose scene line is the given object elements.
class Parsed {
public:
    // Wraps the elements in the declaration and root of a real document, so Form can find them
    // below the root.
    explicit Parsed(const std::string& sceneLine) {
        const std::string text = std::string(Document::kDeclaration) + Document::kRootStart +
                                 sceneLine + Document::kRootEnd;
        // rapidxml parses in place: it writes into this text while decoding, and its nodes point
        // into it. The parser therefore gets a writable copy that lives as long as the document,
        // not the local string, which ends with the constructor.
        m_Buffer.assign(text.begin(), text.end());
        // The parser finds the end of its input by a terminating zero, which copying by iterators
        // leaves out.
        m_Buffer.push_back('\0');
        m_Doc.parse<0>(m_Buffer.data());
    }
    // The n-th object element.
    XmlNode* Form(int n = 0) {
        // With parse flags 0 rapidxml makes no node for the XML declaration, so the first node of
        // the document is the root element.
        XmlNode* form = m_Doc.first_node()->first_node("zorvform");
        // Steps over siblings whatever their name, so n counts from 0 through the elements as they
        // were passed in and must be below their number.
        while (n-- > 0)
            form = form->next_sibling();
        return form;
    }

private:
    std::vector<char> m_Buffer;
    rapidxml::xml_document<char> m_Doc;
};

// Reads an object element into object as the scene reader does: surfaces read their block
// and points first, then every object its own members from the entry element.
unsigned int LoadForm(Box& object, XmlNode* form) {
    // Stays 0 for a shape that is no surface; for a surface it becomes the first name left free
    // after its points.
    unsigned int next = 0;
    // NURBS is tested before Surface because its element opens with zorvnurbs: the surface block
    // is then the second child, where a Bezier has it as the first.
    if (auto* nurbs = dynamic_cast<NURBS*>(&object))
        next = nurbs->CtrlCPLoad(form->first_node()->next_sibling());
    else if (auto* surface = dynamic_cast<Surface*>(&object))
        next = surface->CtrlCPLoad(form->first_node());
    // The entry element depends on the form. Torus starts at m_ScaleW, Text at m_Str and a surface
    // at its own first block, while an element that opens with the colour block is entered one
    // level deeper, at the first colour value.
    XmlNode* entry = form->first_node();
    if (std::strcmp(entry->name(), "zorvobjectcolor") == 0)
        entry = entry->first_node();
    object.Load(entry);
    return next;
}

}  // namespace

// One expected text serves all nine classes, since apart from the form name they write the same
// two blocks.
TEST(DocumentBytes, PlainShapesWriteTheirFormAndBothBlocks) {
    struct Case {
        const char* form;
        std::function<Box*()> make;
    } cases[] = {
        {"Sphere", [] { return new Sphere(1); }},
        {"Teapot", [] { return new Teapot(1); }},
        {"Tetrahedron", [] { return new Tetrahedron(1); }},
        {"Octahedron", [] { return new Octahedron(1); }},
        {"Dodecahedron", [] { return new Dodecahedron(1); }},
        {"Icosahedron", [] { return new Icosahedron(1); }},
        {"RombicDodecahedron", [] { return new RombicDodecahedron(1); }},
        {"Cylinder", [] { return new Cylinder(1); }},
        {"Cone", [] { return new Cone(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<Box> shape(c.make());
        // The cast is unchecked, so a class added to the table must derive from Quadric.
        auto* q = static_cast<Quadric*>(shape.get());
        // Position and size are set by hand to what the expected blocks contain, so the test does
        // not depend on the sizes the constructors choose.
        q->ChangeCoords(0, 0, 1);
        q->m_w = q->m_h = 2;
        EXPECT_TRUE(SameDocument(std::string("<zorvform form = \"") + c.form + "\">" +
                                     Doc::NewShapeBlocks() + "</zorvform>",
                                 Saved(*shape)));
    }
}

// The scales come before the colour and object blocks, and numbers are written with six decimals:
// 0.02f becomes 0.020000.
TEST(DocumentBytes, TorusAndTextWriteTheirScalesFirst) {
    Torus torus(1);
    torus.ChangeCoords(0, 0, 1);
    torus.ChangeDimensions(2, 2);
    EXPECT_TRUE(
        SameDocument("<zorvform form = \"Torus\"><m_ScaleW>1.000000</m_ScaleW>"
                     "<m_ScaleH>1.000000</m_ScaleH>" +
                         Doc::NewShapeBlocks() + "</zorvform>",
                     Saved(torus)));

    Text text(1);
    text.SetText("a<b & c>d");
    text.ChangeCoords(0, 0, 1);
    // The frame and scales are assigned directly because ChangeDimensions measures the string,
    // which would make the expected bytes depend on the text's measured width.
    text.m_w = text.m_h = 2;
    text.m_ScaleW = text.m_ScaleH = 0.02f;
    EXPECT_TRUE(
        SameDocument("<zorvform form = \"Text\"><m_Str>a&lt;b &amp; c&gt;d</m_Str>"
                     "<m_ScaleW>0.020000</m_ScaleW><m_ScaleH>0.020000</m_ScaleH>" +
                         Doc::NewShapeBlocks() + "</zorvform>",
                     Saved(text)));
}

TEST(DocumentBytes, SurfacesWriteTheirBlocksAndPointsInListOrder) {
    auto bezier = NewSurface<BEZIER>(2);
    AddPoint(*bezier, -2, -2);
    AddPoint(*bezier, 2, 2);
    // Has to run before saving: it works out the surface's extent from the points, and the surface
    // block stores extent values such as m_MinY.
    bezier->ProcessCtrlPoints();
    EXPECT_TRUE(SameDocument(Doc::ExampleBezier(), Saved(*bezier)));

    // A surface with a list but no points still writes its blocks; the 0 and -1 are the values a
    // new NURBS starts with.
    auto nurbs = NewSurface<NURBS>(1);
    EXPECT_TRUE(
        SameDocument("<zorvform form = \"Nurbs\"><zorvnurbs><m_UpToRender>0</m_UpToRender>"
                     "<m_OldCount>-1</m_OldCount></zorvnurbs>" +
                         Doc::EmptySurfaceBlock() + "</zorvform>",
                     Saved(*nurbs)));

    // Without a point list a surface writes nothing of its own.
    BEZIER bare(64, 1);
    EXPECT_EQ(Saved(bare), "<zorvform form = \"Bezier\"></zorvform>");
}

TEST(DocumentBytes, EveryFormSurvivesWriteReadWrite) {
    // Gives the members values unlike those of a new object, with signs and fractions among them,
    // so a value that is dropped or swapped shows up in the second text. It runs after
    // ChangeDimensions in the makers that use both.
    auto placed = [](Quadric* q) {
        q->ChangeCoords(1.5f, -2.25f, 3);
        q->m_tx = 4.125f;
        q->m_xAngle = -45;
        q->m_yAngle = 300;
        q->SetMouse(10, 20);
        q->SetUndo({-3, 7});
        q->SetColor(wxColour(1, 2, 250));
        q->SetAlpha(37);
        return q;
    };
    struct Case {
        std::function<Box*()> make;   // an object with every stored member set
        std::function<Box*()> fresh;  // a new object of the same class to read into
    };
    std::vector<Case> cases = {
        {[&] { return placed(new Sphere(1)); }, &Fresh<Sphere>},
        {[&] { return placed(new Teapot(1)); }, &Fresh<Teapot>},
        {[&] { return placed(new Tetrahedron(1)); }, &Fresh<Tetrahedron>},
        {[&] { return placed(new Octahedron(1)); }, &Fresh<Octahedron>},
        {[&] { return placed(new Dodecahedron(1)); }, &Fresh<Dodecahedron>},
        {[&] { return placed(new Icosahedron(1)); }, &Fresh<Icosahedron>},
        {[&] { return placed(new RombicDodecahedron(1)); }, &Fresh<RombicDodecahedron>},
        {[&] {
             auto* c = new Cylinder(1);
             c->ChangeDimensions(2, 5);
             return placed(c);
         },
         &Fresh<Cylinder>},
        {[&] {
             auto* c = new Cone(1);
             c->ChangeDimensions(3, 4);
             return placed(c);
         },
         &Fresh<Cone>},
        {[&] {
             auto* t = new Torus(1);
             t->ChangeDimensions(3, 5);
             return placed(t);
         },
         &Fresh<Torus>},
        {[&] {
             auto* t = new Text(1);
             // Mixes non-ASCII letters, markup characters and quotes, so both the UTF-8 encoding
             // and the escaping have to survive the trip.
             t->SetText(wxString::FromUTF8("Grüße <&> \"x\""));
             t->ChangeDimensions(2, 2);
             return placed(t);
         },
         &Fresh<Text>},
        {[] {
             auto s = NewSurface<BEZIER>(1);
             for (int i = 0; i < 9; ++i)
                 AddPoint(*s, i * 1.5f, -i * 0.25f);
             s->SetColor(wxColour(9, 8, 7));
             s->ProcessCtrlPoints();
             return static_cast<Box*>(s.release());
         },
         [] { return static_cast<Box*>(NewSurface<BEZIER>(1).release()); }},
        {[] {
             auto s = NewSurface<NURBS>(1);
             for (int i = 0; i < 16; ++i)
                 AddPoint(*s, i * 0.5f, i * 0.75f);
             // These two members are stored as they stand, so they are set by hand to match the 16
             // points added above.
             s->m_UpToRender = 16;
             s->m_OldCount = 16;
             s->SetAlpha(3);
             s->ProcessCtrlPoints();
             return static_cast<Box*>(s.release());
         },
         [] { return static_cast<Box*>(NewSurface<NURBS>(1).release()); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Box> original(c.make());
        const std::string first = Saved(*original);
        // Forty characters are enough to name the form in a failure message: the longest opening
        // tag, that of RombicDodecahedron, has 38.
        SCOPED_TRACE(first.substr(0, 40));
        Parsed doc(first);
        std::unique_ptr<Box> copy(c.fresh());
        // Guards the comparison below: if a new object already saved to the same text, a reader
        // that did nothing would pass.
        ASSERT_NE(Saved(*copy), first);
        LoadForm(*copy, doc.Form());
        EXPECT_TRUE(SameDocument(first, Saved(*copy)));
    }
}

// Names such as a and b in these blocks show that the values are read by position. The fourth and
// fifth values of zorvobject are m_w and m_h, here 7 and 9. A scale of 1 goes with a 2 by 2 torus,
// so a frame worked out again from the scale would fail the checks.
TEST(DocumentReading, TorusAndTextKeepTheStoredFrame) {
    Parsed doc(
        "<zorvform form = \"Torus\"><m_ScaleW>1</m_ScaleW><m_ScaleH>1</m_ScaleH>"
        "<zorvobjectcolor><a>1</a><b>2</b><c>3</c><d>4</d></zorvobjectcolor>"
        "<zorvobject><a>0</a><a>0</a><a>1</a><a>7</a><a>9</a><a>0</a><a>0</a><a>1</a>"
        "<a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a></zorvobject></zorvform>"
        "<zorvform form = \"Text\"><m_Str>&lt;a&amp;b&gt;</m_Str><m_ScaleW>0.02</m_ScaleW>"
        "<m_ScaleH>0.03</m_ScaleH>"
        "<zorvobjectcolor><a>1</a><b>2</b><c>3</c><d>4</d></zorvobjectcolor>"
        "<zorvobject><a>0</a><a>0</a><a>1</a><a>7</a><a>9</a><a>0</a><a>0</a><a>1</a>"
        "<a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a></zorvobject></zorvform>");
    Torus torus(1);
    LoadForm(torus, doc.Form(0));
    EXPECT_EQ(torus.m_ScaleW, 1.0f);
    EXPECT_EQ(torus.m_ScaleH, 1.0f);
    EXPECT_EQ(torus.m_w, 7.0f);
    EXPECT_EQ(torus.m_h, 9.0f);
    EXPECT_EQ(torus.m_Color, wxColour(1, 2, 3));
    EXPECT_EQ(torus.m_Alpha, 4);

    Text text(1);
    LoadForm(text, doc.Form(1));
    EXPECT_EQ(text.m_Str, "<a&b>");
    EXPECT_EQ(text.m_ScaleH, 0.03f);
    EXPECT_EQ(text.m_w, 7.0f);
    // The loaded text is what the next measure sees.
    text.ChangeDimensions(2, 2);
    EXPECT_GT(text.m_w, 1.0f);
}

// rapidxml makes no data node for content that is only white space, so the three spaces arrive as
// an empty value. The empty number elements are accepted too, and are not refused as missing ones
// are.
TEST(DocumentReading, TextOfOnlySpacesReadsAsEmpty) {
    Parsed doc(
        "<zorvform form = \"Text\"><m_Str>   </m_Str><m_ScaleW>0.02</m_ScaleW>"
        "<m_ScaleH>0.03</m_ScaleH><zorvobjectcolor><a/><b/><c/><d/></zorvobjectcolor>"
        "<zorvobject><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/></zorvobject>"
        "</zorvform>");
    Text text(1);
    // An old string is set first, so the test shows that the empty value replaces it and is not
    // skipped.
    text.SetText("old");
    LoadForm(text, doc.Form());
    EXPECT_TRUE(text.m_Str.empty());
    text.ChangeDimensions(2, 2);
    EXPECT_EQ(text.m_w, 0.0f);
}

namespace {

// Writes x and y twice, as m_x and m_y and again as m_tx and m_ty. The vertex flags differ, 1 and
// 0, so that reading them in the wrong order is noticed.
std::string Point(float x, float y) {
    const std::string v = std::to_string(x), w = std::to_string(y);
    return "<zorvcontrolpoint><zorvvertex><m_CorX>1</m_CorX><m_CorY>0</m_CorY></zorvvertex>"
           "<zorvobject><m_x>" +
           v + "</m_x><m_y>" + w + "</m_y><m_z>1</m_z><m_w>0.5</m_w><m_h>0.5</m_h><m_tx>" + v +
           "</m_tx><m_ty>" + w +
           "</m_ty><m_tz>1</m_tz><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a></zorvobject>"
           "</zorvcontrolpoint>";
}

// The values differ so that each position can be recognised after loading: 1 lands in m_OldTX, 6
// in m_MinY, the 0 in m_Pass, 10, 20, 30 in the colour and 40 in the alpha. limitCount need not
// match the number of points that follow.
std::string SurfaceBlock(int limitCount) {
    return "<zorvsurface><m_LimitCount>" + std::to_string(limitCount) +
           "</m_LimitCount><a>1</a><a>2</a><a>3</a><a>4</a><a>5</a><a>6</a><a>0</a>"
           "<a>10</a><a>20</a><a>30</a><a>40</a></zorvsurface>";
}

}  // namespace

TEST(DocumentReading, ControlPointsAreNumberedAfterTheirSurface) {
    Parsed doc("<zorvform form = \"Bezier\">" + SurfaceBlock(5) + Point(1, 2) + Point(3, 4) +
               "<zorvcontrolpoint><zorvobject/></zorvcontrolpoint>" + Point(5, 6) + "</zorvform>");
    auto s = NewSurface<BEZIER>(7);
    // The surface is 7 and its points become 8, 9 and 10, so 11 is the next free name. The third
    // point element has no zorvvertex: it is passed over and uses up no number.
    EXPECT_EQ(LoadForm(*s, doc.Form()), 11u);
    ControlPoint* points = s->GetCtrlPoints();
    ASSERT_EQ(points->GetCount(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        CtrlPoint* p = points->Item(i)->GetData();
        EXPECT_EQ(p->GetName(), 8 + i);
        // The points read have x values 1, 3 and 5, which also shows that their order in the
        // document is kept.
        EXPECT_EQ(p->m_tx, 1.0f + 2 * i);
        EXPECT_TRUE(p->m_CorX);
        EXPECT_FALSE(p->m_CorY);
    }
    // m_LimitCount is the stored value, not a recount.
    EXPECT_EQ(s->m_LimitCount, 5);
    EXPECT_EQ(s->m_OldTX, 1.0f);
    EXPECT_EQ(s->m_MinY, 6.0f);
    EXPECT_FALSE(s->m_Pass);
    EXPECT_EQ(s->m_Color, wxColour(10, 20, 30));
    EXPECT_EQ(s->m_Alpha, 40);
    // The surface's own vertex flags are not in the document.
    EXPECT_FALSE(s->m_CorX);
    EXPECT_FALSE(s->m_CorY);
}

TEST(DocumentReading, SurfaceWithoutItsBlockStillReadsItsPoints) {
    Parsed doc("<zorvform form = \"Bezier\"><other/>" + Point(1, 2) + "</zorvform>");
    auto s = NewSurface<BEZIER>(1);
    // Name 1 for the surface and 2 for its point leave 3. The unknown first element is no error,
    // and the members the block would have set keep their starting values.
    EXPECT_EQ(LoadForm(*s, doc.Form()), 3u);
    EXPECT_EQ(s->GetCtrlPoints()->GetCount(), 1u);
    EXPECT_EQ(s->m_LimitCount, 0);
    EXPECT_EQ(s->m_MaxX, -9999999.0f);
    EXPECT_TRUE(s->m_Pass);
}

TEST(DocumentReading, MoreThanSixtyFourPointsAreKeptAsMarkers) {
    std::string line = "<zorvform form = \"Bezier\">" + SurfaceBlock(70);
    for (int i = 0; i < 70; ++i)
        line += Point(static_cast<float>(i), 0);
    Parsed doc(line + "</zorvform>");
    auto s = NewSurface<BEZIER>(1);
    // All 70 points are read and named 2 to 71, so the limit of 64 does not apply while loading.
    EXPECT_EQ(LoadForm(*s, doc.Form()), 72u);
    EXPECT_EQ(s->GetCtrlPoints()->GetCount(), 70u);
    s->ProcessCtrlPoints();
    // Only the grid is capped at 64. The extent still takes in every point: m_MaxX is 69, the x of
    // the last one, which lies beyond the grid.
    EXPECT_EQ(s->m_GridCount, 64);
    EXPECT_EQ(s->m_MaxX, 69.0f);
}

TEST(DocumentReading, NurbsCountIsCutToTheGrid) {
    struct Case {
        const char* upToRender;
        // The stored count is clamped to 0 through 64: -8 becomes 0 and 200 becomes 64. Two
        // billion still fits an int and is cut as well, whereas a number too large for int is
        // refused in the last test.
        unsigned int kept;
    } cases[] = {{"16", 16}, {"200", 64}, {"-8", 0}, {"2000000000", 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upToRender);
        Parsed doc(std::string("<zorvform form = \"Nurbs\"><zorvnurbs><m_UpToRender>") +
                   c.upToRender + "</m_UpToRender><m_OldCount>3</m_OldCount></zorvnurbs>" +
                   SurfaceBlock(0) + "</zorvform>");
        auto n = NewSurface<NURBS>(1);
        LoadForm(*n, doc.Form());
        EXPECT_EQ(n->m_UpToRender, c.kept);
        EXPECT_EQ(n->m_OldCount, 3);
        ASSERT_NE(n->m_SKnots, nullptr);
        // There is one knot for every four points kept, the first half 0 and the second half 1: 16
        // points give 0, 0, 1, 1. With a count of 0 the loop checks nothing, but the knot array
        // must still exist.
        const unsigned int knots = c.kept / 4;
        for (unsigned int i = 0; i < knots; ++i)
            EXPECT_EQ(n->m_SKnots[i], i < knots / 2 ? 0.0f : 1.0f);
    }
}

// Each line lacks something its reader requires, or holds a number it cannot represent, and must
// end in Document::Error. A point that has its vertex block but no object block is refused, unlike
// one without the vertex block, which is skipped.
TEST(DocumentReading, MissingElementsAreRefusedWithoutLeaks) {
    struct Case {
        const char* what;
        std::string line;
        std::function<Box*()> make;
    } cases[] = {
        {"torus without blocks",
         "<zorvform form = \"Torus\"><m_ScaleW>1</m_ScaleW><m_ScaleH>1</m_ScaleH></zorvform>",
         [] { return new Torus(1); }},
        {"text without its scales", "<zorvform form = \"Text\"><m_Str>x</m_Str></zorvform>",
         [] { return new Text(1); }},
        {"short surface block",
         "<zorvform form = \"Bezier\"><zorvsurface><a>1</a></zorvsurface></zorvform>",
         [] { return NewSurface<BEZIER>(1).release(); }},
        {"point without object block",
         "<zorvform form = \"Bezier\">" + SurfaceBlock(1) +
             "<zorvcontrolpoint><zorvvertex><a>0</a><a>0</a></zorvvertex></zorvcontrolpoint>"
             "</zorvform>",
         [] { return NewSurface<BEZIER>(1).release(); }},
        {"short nurbs block",
         "<zorvform form = \"Nurbs\"><zorvnurbs><a>8</a></zorvnurbs>" + SurfaceBlock(0) +
             "</zorvform>",
         [] { return NewSurface<NURBS>(1).release(); }},
        {"count beyond int",
         "<zorvform form = \"Nurbs\"><zorvnurbs><a>99999999999</a><a>0</a></zorvnurbs>" +
             SurfaceBlock(0) + "</zorvform>",
         [] { return NewSurface<NURBS>(1).release(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed doc(c.line);
        // The object outlives the failed load and is destroyed afterwards, so its destructor must
        // cope with a state that was read only in part.
        std::unique_ptr<Box> object(c.make());
        EXPECT_THROW(LoadForm(*object, doc.Form()), Document::Error);
    }
}
