// Reading scene documents: the reading rules on small hand-written documents, numbering
// after an open, and every failure leaving the open scene exactly as it was.
#include <functional>

#include "DocumentFixture.h"
#include "scene/Commands.h"

using namespace Doc;

using DocumentRead = DocumentFixture;

namespace {

// The text of one freshly made sphere, with its values at their defaults. The cases derive their
// documents from it by replacing a piece of text, so a piece given to Replace has to match these
// literals exactly, down to "0.000000".
const std::string kSphere = NewSphere();
const std::string kObjectStart = "<zorvobject>";

// Place 0 of the object list holds the axis, so the first object read from a document is at place
// 1.
Box* First(World& w) {
    return w.m_Objects->Item(1)->GetData();
}
// Gives null when the first object is not a surface. The checks use the result directly, so a case
// that calls this must put a surface first.
Surface* FirstSurface(World& w) {
    return dynamic_cast<Surface*>(First(w));
}

// The children of a surface element: its surface block and points.
std::string SurfaceChildren(const char* limitCount, int points, const char* corX = "0") {
    // The stored count is a parameter of its own, apart from the number of points, so that a case
    // can make the two disagree. The last four values are the colour and alpha; they differ from
    // one another so that a value read into the wrong member shows up.
    std::string text = SurfaceBlock({limitCount, "0.000000", "0.000000", "0.000000", "0.000000",
                                     "0.000000", "0.000000", "1", "1", "2", "3", "4"});
    // Every point has the same values except for corX, which goes into its vertex block as text so
    // that a case can pass something that is not a plain 0 or 1.
    for (int i = 0; i < points; ++i)
        text += "<zorvcontrolpoint>" + Vertex(corX) +
                ObjectBlock({"1.5", "2.5", "1", "0.5", "0.5", "1.5", "2.5", "1", "0", "0", "512",
                             "384", "1", "2"}) +
                "</zorvcontrolpoint>";
    return text;
}

// The result is a single Bezier element, which can stand alone or be joined to other objects.
std::string BezierWithPoints(const char* limitCount, int points, const char* corX = "0") {
    return Form("Bezier", SurfaceChildren(limitCount, points, corX));
}

}  // namespace

// Table of documents that must open, each with a check of what was read. Most change one detail of
// a valid object. A check captures nothing and sees the result through the World it is given.
TEST_F(DocumentRead, ReadingRules) {
    struct Case {
        // Names the case in failure output, and also steers it: a text containing "version" makes
        // the loop below change the root's version.
        const char* what;
        // The object elements alone; the loop adds the declaration and the root around them with
        // Joined.
        std::string line;
        // Runs after a successful open, so it may rely on the document having been accepted.
        std::function<void(World&)> check;
    } cases[] = {
        {"renamed value element", Replace(kSphere, V("m_x", "0.000000"), V("m_q", "7.5")),
         [](World& w) { EXPECT_EQ(First(w)->GetCoords().x, 7.5f); }},
        {"swapped value elements",
         Replace(kSphere, V("m_x", "0.000000") + V("m_y", "0.000000"),
                 V("m_y", "3") + V("m_x", "4")),
         [](World& w) {
             // Values go by position, not by element name: the 3 stands first and becomes x
             // although its element is m_y, and the 4 becomes y.
             EXPECT_EQ(First(w)->GetCoords().x, 3.0f);
             EXPECT_EQ(First(w)->GetCoords().y, 4.0f);
         }},
        {"a fifteenth element",
         Replace(kSphere, "</zorvobject>", V("m_more", "9") + "</zorvobject>"),
         [](World& w) { EXPECT_EQ(First(w)->m_UndoY, 0); }},
        {"angle 12.9", Replace(kSphere, V("m_xAngle", "0"), V("m_xAngle", "12.9")),
         [](World& w) { EXPECT_EQ(First(w)->m_xAngle, 12); }},
        {"angle -12.9", Replace(kSphere, V("m_yAngle", "0"), V("m_yAngle", "-12.9")),
         [](World& w) { EXPECT_EQ(First(w)->m_yAngle, -12); }},
        {"red 256, green -1", Replace(kSphere, Colour(), Colour("256", "-1", "7", "50")),
         [](World& w) {
             // Colour parts wrap to eight bits: 256 becomes 0 and -1 becomes 255. The fourth
             // value, 50, goes to m_Alpha, while the alpha inside the wxColour stays 255.
             EXPECT_EQ(First(w)->m_Color.Red(), 0);
             EXPECT_EQ(First(w)->m_Color.Green(), 255);
             EXPECT_EQ(First(w)->m_Color.Blue(), 7);
             EXPECT_EQ(First(w)->m_Color.Alpha(), 255);
             EXPECT_EQ(First(w)->m_Alpha, 50);
         }},
        {"nan, inf and text without a number read as 0",
         Replace(Replace(Replace(kSphere, V("m_x", "0.000000"), V("m_x", "nan")),
                         V("m_y", "0.000000"), V("m_y", "inf")),
                 V("m_z", "1.000000"), V("m_z", "abc")),
         [](World& w) {
             // The z check tells the most here: the unchanged text holds 1 for z, so a 0 shows
             // that "abc" was read as 0 rather than skipped in favour of the usual value.
             EXPECT_EQ(First(w)->GetCoords().x, 0.0f);
             EXPECT_EQ(First(w)->GetCoords().y, 0.0f);
             EXPECT_EQ(First(w)->GetCoords().z, 0.0f);
         }},
        {"leading space, trailing junk, empty element",
         Replace(Replace(kSphere, V("m_x", "0.000000"), V("m_x", "  2.5e1xyz")),
                 V("m_y", "0.000000"), "<m_y></m_y>"),
         [](World& w) {
             // Leading blanks are passed over and reading stops at the first character that cannot
             // belong to the number, so "  2.5e1xyz" gives 2.5e1 = 25. An empty element counts as
             // 0 and is no error.
             EXPECT_EQ(First(w)->GetCoords().x, 25.0f);
             EXPECT_EQ(First(w)->GetCoords().y, 0.0f);
         }},
        {"a comment between objects and another version", kSphere + "<!-- a note -->" + kSphere,
         [](World& w) { EXPECT_EQ(w.m_Objects->GetCount(), 3u); }},
        {"children of the root before the first object are skipped",
         "<other><deeper/></other>" + kSphere,
         [](World& w) { EXPECT_NE(dynamic_cast<Sphere*>(First(w)), nullptr); }},
        {"later siblings are objects whatever their name",
         kSphere + Replace(kSphere, "<zorvform ", "<thing "),
         [](World& w) {
             // The form attribute picks the class, so the second element becomes a Sphere although
             // its start tag says "thing". It is at place 2, after the axis and the first sphere.
             EXPECT_NE(dynamic_cast<Sphere*>(w.m_Objects->Item(2)->GetData()), nullptr);
         }},
        {"flag 2", BezierWithPoints("1", 1, "2"),
         [](World& w) {
             // A flag is true for a number other than 0, not just for 1.
             EXPECT_TRUE(FirstSurface(w)->GetCtrlPoints()->Item(0)->GetData()->m_CorX);
         }},
        {"flag abc", BezierWithPoints("1", 1, "abc"),
         [](World& w) {
             // Text without a number reads as 0, which makes the flag false.
             EXPECT_FALSE(FirstSurface(w)->GetCtrlPoints()->Item(0)->GetData()->m_CorX);
         }},
        {"count 2.9", BezierWithPoints("2.9", 2),
         [](World& w) { EXPECT_EQ(FirstSurface(w)->m_LimitCount, 2); }},
        {"count 5 with three points", BezierWithPoints("5", 3),
         [](World& w) {
             // The stored count is kept as it stands, even when it differs from the points
             // present: 5 stays 5 beside three points. Blue 3 and alpha 4 show that the rest of
             // the block was still read in its proper order.
             EXPECT_EQ(FirstSurface(w)->m_LimitCount, 5);
             EXPECT_EQ(FirstSurface(w)->GetCtrlPoints()->GetCount(), 3u);
             EXPECT_EQ(FirstSurface(w)->m_Color.Blue(), 3);
             EXPECT_EQ(FirstSurface(w)->m_Alpha, 4);
         }},
        {"empty surface", BezierWithPoints("0", 0),
         [](World& w) { EXPECT_EQ(FirstSurface(w)->GetCtrlPoints()->GetCount(), 0u); }},
        {"no surface block: the points are still read",
         Form("Bezier", "<junk><a/></junk><zorvcontrolpoint>" + Vertex() +
                            ObjectBlock({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                         "12", "13", "14"}) +
                            "</zorvcontrolpoint>"),
         [](World& w) {
             // A failed ASSERT leaves just this lambda, which keeps Item(0) from being used on an
             // empty list; the loop then goes on with the next case.
             ASSERT_EQ(FirstSurface(w)->GetCtrlPoints()->GetCount(), 1u);
             // The point's object block holds 1 to 14 in order, so a value names its own position:
             // m_MouseX is the eleventh.
             EXPECT_EQ(FirstSurface(w)->GetCtrlPoints()->Item(0)->GetData()->m_MouseX, 11);
             // The count is not made up from the points: without a surface block it stays 0
             // although one point was read.
             EXPECT_EQ(FirstSurface(w)->m_LimitCount, 0);
         }},
        {"entities in the text",
         Form("Text", V("m_Str", "a&lt;b&amp;c&gt;&#65;") + V("m_ScaleW", "1") +
                          V("m_ScaleH", "1") + Colour() +
                          ObjectBlock({"0", "0", "1", "7", "8", "0", "0", "1", "0", "0", "0", "0",
                                       "0", "0"})),
         [](World& w) {
             // The named references and the numeric one are both decoded; &#65; is the letter A.
             // Width and height are the fourth and fifth values of the object block, 7 and 8.
             Text* t = dynamic_cast<Text*>(First(w));
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->m_Str, "a<b&c>A");
             EXPECT_EQ(t->GetWidth(), 7.0f);  // stored, not recomputed
             EXPECT_EQ(t->GetHeight(), 8.0f);
         }},
        {"a text of three spaces",
         Form("Text", V("m_Str", "   ") + V("m_ScaleW", "1") + V("m_ScaleH", "1") + Colour() +
                          ObjectBlock({"0", "0", "1", "7", "8", "0", "0", "1", "0", "0", "0", "0",
                                       "0", "0"})),
         [](World& w) { EXPECT_EQ(dynamic_cast<Text*>(First(w))->m_Str, ""); }},
        {"torus keeps the stored size",
         Form("Torus", V("m_ScaleW", "1.5") + V("m_ScaleH", "0.25") + Colour() +
                           ObjectBlock({"0", "0", "1", "9", "9", "0", "0", "1", "0", "0", "0", "0",
                                        "0", "0"})),
         [](World& w) {
             // A width of 9 beside a scale of 1.5 shows that the size is taken from the object
             // block and not worked out from the scales.
             Torus* t = dynamic_cast<Torus*>(First(w));
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->m_ScaleW, 1.5f);
             EXPECT_EQ(t->GetWidth(), 9.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new World for each case keeps objects and numbering from carrying over. The recorder
        // is shared, so its messages are cleared to make the first one belong to this open.
        World world(&m_View, &m_View);
        m_View.m_Messages.clear();
        wxString text = Joined(c.line);
        if (std::string(c.what).find("version") != std::string::npos)
            text.Replace("version=\"1.0\">", "version=\"7.3\">");
        // A failure here ends the whole test, so later cases do not run; the message streamed is
        // the description the World reported.
        ASSERT_TRUE(world.OnXMLFileOpen(text))
            << (m_View.m_Messages.empty() ? "" : m_View.m_Messages[0].text.utf8_str().data());
        c.check(world);
    }
}

// Opening restarts the numbering at 1 and counts through the document in order, a surface before
// its points. The sphere and the copy made beforehand use up numbers and fill the clipboard, so a
// missing restart or a lost clipboard would be noticed.
TEST_F(DocumentRead, NumberingAfterOpen) {
    W().OnMenu(Commands::NewSphere);
    W().OnMenu(Commands::Copy);
    ASSERT_TRUE(W().OnXMLFileOpen(Joined(kSphere + BezierWithPoints("3", 3))));
    EXPECT_EQ(m_View.Field(4), "File open OK");
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Nth(0), W().m_Axis);
    EXPECT_EQ(Nth(1)->GetName(), 1u);
    Surface* surface = dynamic_cast<Surface*>(Nth(2));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetName(), 2u);
    // The sphere has 1 and the surface 2, so the three points get 3, 4 and 5, and the next new
    // object gets 6.
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(surface->GetCtrlPoints()->Item(i)->GetData()->GetName(), 3 + i);
    EXPECT_EQ(W().m_SelObject, nullptr);
    EXPECT_NE(W().m_Memory.m_Clip, nullptr);  // the clipboard survives
    W().OnMenu(Commands::NewSphere);
    EXPECT_EQ(W().m_SelObject->GetName(), 6u);

    // A NURBS surface numbered after the surface block too.
    World world(nullptr, nullptr);
    const std::string nurbs =
        Form("Nurbs", "<zorvnurbs>" + V("m_UpToRender", "0") + V("m_OldCount", "-1") +
                          "</zorvnurbs>" + SurfaceChildren("2", 2));
    ASSERT_TRUE(world.OnXMLFileOpen(Joined(nurbs)));
    ASSERT_NE(dynamic_cast<NURBS*>(First(world)), nullptr);
    EXPECT_EQ(FirstSurface(world)->GetCtrlPoints()->GetCount(), 2u);
    // The surface takes 1 and its two points 2 and 3, which leaves 4 as the next number.
    EXPECT_EQ(world.m_NextName, 4u);
}

// Each document is opened over a scene that already has objects, and must be refused with one
// message and no change. Some have a valid sphere before the faulty part, so objects already read
// must not reach the scene either. Numbers too large for their type, such as 1e40 for a float, are
// refused, unlike "nan" or "abc", which read as 0.
TEST_F(DocumentRead, AFailedOpenChangesNothing) {
    // 300 levels are too many, while ModerateNestingBeforeTheObjectsIsFine opens 200, so the limit
    // lies between them.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    // Counting the two close tags in the value would give +1 - 2 = -1 for each element, and the
    // depth would never seem to grow.
    std::string quoted;  // quotes and close tags inside values must not hide the depth
    for (int i = 0; i < 300; ++i)
        quoted += "<a b=\"</a></a>\">";
    // A depth count that took this quote as the start of a value would skip to the next element's
    // quote and see two elements as one: 150 levels instead of 300, which would pass.
    std::string oddNames;  // a quote is a name character to the parser
    for (int i = 0; i < 300; ++i)
        oddNames += "<a\"x>";
    struct Case {
        wxString text;
        // Null where the exact wording is not fixed by the test; the description must then merely
        // not be empty.
        const char* description;
    } cases[] = {
        {"hello", "expected <"},
        {Joined(kSphere).Left(200), nullptr},
        {"", "no root element"},
        {"   ", "no root element"},
        {Joined("<other/>"), "no zorvform element"},
        {Joined("<zorvform><a/></zorvform>"), "object element without attributes"},
        {Joined("<zorvform form = \"Sphere\"></zorvform>"), "object element without children"},
        {Joined(Replace(kSphere, "Sphere", "Sphear")), "unknown form value"},
        {Joined(Replace(kSphere, "Sphere", "sphere")), "unknown form value"},
        {Joined(kSphere + "junk" + kSphere), "text where an object element belongs"},
        {Joined(Replace(kSphere, V("m_Alpha", "100"), "")), nullptr},
        {Joined(Form("Sphere", Colour())), nullptr},
        {Joined(Replace(kSphere, V("m_UndoY", "0"), "")), nullptr},
        {Joined(Form("Bezier",
                     SurfaceBlock({"1", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1"}) +
                         "<zorvcontrolpoint>" + Vertex() + "</zorvcontrolpoint>")),
         nullptr},
        {Joined(Form("Nurbs", "<zorvnurbs>" + V("m_UpToRender", "0") + V("m_OldCount", "0") +
                                  "</zorvnurbs>")),
         "Nurbs element without its surface block"},
        {Joined(Replace(kSphere, V("m_x", "0.000000"), V("m_x", "1e40"))), nullptr},
        {Joined(Replace(kSphere, V("m_xAngle", "0"), V("m_xAngle", "1e30"))), nullptr},
        {Joined(kSphere + Replace(BezierWithPoints("1", 1), V("m_LimitCount", "1"),
                                  V("m_LimitCount", "99999999999"))),
         nullptr},
        {Joined(kSphere + deep), "document nested too deeply"},
        {Joined(quoted + kSphere), "document nested too deeply"},
        {Joined(oddNames + kSphere), "document nested too deeply"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index++);
        World world(&m_View, &m_View);
        world.OnMenu(Commands::NewSphere);
        world.OnMenu(Commands::NewNurbs);
        // The object just made, the NURBS surface, is selected. Keeping the pointer lets the test
        // see that the very same object is still selected afterwards.
        Box* selected = world.m_SelObject;
        const unsigned int next = world.m_NextName;
        // The scene was built through the same recorder, so messages and status fields are emptied
        // to leave just what the open reports.
        m_View.m_Messages.clear();
        m_View.ClearFields();
        EXPECT_FALSE(world.OnXMLFileOpen(c.text));
        // Exactly one message, and an ASSERT because the lines below index it.
        ASSERT_EQ(m_View.m_Messages.size(), 1u);
        const wxString prefix = "Error opening XML ZORV file. Error description:";
        EXPECT_TRUE(m_View.m_Messages[0].text.StartsWith(prefix)) << m_View.m_Messages[0].text;
        // The description follows the colon directly, without a space.
        const wxString description = m_View.m_Messages[0].text.Mid(prefix.length());
        if (c.description)
            EXPECT_EQ(description, c.description);
        else
            EXPECT_FALSE(description.empty());
        EXPECT_EQ(m_View.m_Messages[0].caption, "XML open error");
        EXPECT_EQ(m_View.m_Messages[0].style, wxICON_ERROR | wxOK);
        EXPECT_EQ(m_View.Field(4), "Error when opening");
        // The axis, the sphere and the NURBS surface.
        EXPECT_EQ(world.m_Objects->GetCount(), 3u);
        EXPECT_EQ(world.m_SelObject, selected);
        EXPECT_EQ(world.m_NextName, next);
    }
}

TEST_F(DocumentRead, ModerateNestingBeforeTheObjectsIsFine) {
    // The elements are closed again, so the depth is back where it started before the sphere. Both
    // kinds of attribute quotes occur, and the DOCTYPE holds an "<a>" inside an entity value.
    std::string nest;
    for (int i = 0; i < 200; ++i)
        nest += "<a x='1' y=\"2\">";
    for (int i = 0; i < 200; ++i)
        nest += "</a>";
    ASSERT_TRUE(W().OnXMLFileOpen(Joined(nest + "<!DOCTYPE x [ <!ENTITY y \"<a>\"> ]>" + kSphere)))
        << (m_View.m_Messages.empty() ? "" : m_View.m_Messages[0].text.utf8_str().data());
    // The axis and the sphere; the nested elements before it add no object.
    EXPECT_EQ(Count(), 2);
}

TEST_F(DocumentRead, ManyControlPointsAreKeptAndDrawnSafely) {
    // More points than the grid holds: all are read, the grid takes the first 64.
    ASSERT_TRUE(W().OnXMLFileOpen(Joined(BezierWithPoints("70", 70))));
    Surface* surface = dynamic_cast<Surface*>(Nth(1));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetCtrlPoints()->GetCount(), 70u);
    surface->ProcessCtrlPoints();
    // An upper bound, not an exact count: the test fixes that 70 points do not push the grid past
    // 64.
    EXPECT_LE(surface->m_GridCount, 64);
    // The surface has 1 and the 70 points 2 to 71, so points beyond the grid are numbered too.
    EXPECT_EQ(W().m_NextName, 72u);
}
