// Opening reads a plain document one root child at a time: every document must give the
// scene (or the error) that reading it whole gives. A comment before the root makes a
// document not plain, so the same body with and without it takes both paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentLiterals.h"
#include "RecordingView.h"
#include "document/DocumentSplit.h"
#include "scene/World.h"

namespace {

using Doc::V;

// Builds a block of fourteen values: the caller's x, seven values of 1.5 and six of 7. x goes in
// as raw text, so a case can pass a number the reader may refuse, such as 1e39.
std::string ObjectBlock(const std::string& x) {
    std::string s = "<zorvobject>" + V("m_x", x);
    for (const char* n : {"m_y", "m_z", "m_w", "m_h", "m_tx", "m_ty", "m_tz"})
        s += V(n, "1.5");
    for (const char* n : {"m_xAngle", "m_yAngle", "m_MouseX", "m_MouseY", "m_UndoX", "m_UndoY"})
        s += V(n, "7");
    return s + "</zorvobject>";
}

std::string Colour() {
    return "<zorvobjectcolor>" + V("m_Red", "1") + V("m_Green", "2") + V("m_Blue", "3") +
           V("m_Alpha", "40") + "</zorvobjectcolor>";
}

std::string Shape(const std::string& form, const std::string& x = "2.000000") {
    return "<zorvform form = \"" + form + "\">" + Colour() + ObjectBlock(x) + "</zorvform>";
}

std::string Point(const std::string& x) {
    return "<zorvcontrolpoint><zorvvertex>" + V("m_CorX", "1") + V("m_CorY", "0") +
           "</zorvvertex>" + ObjectBlock(x) + "</zorvcontrolpoint>";
}

// The count written in m_LimitCount is the number of control points that follow, so the two agree.
// Each point gets its own x (0.25, 1.25, 2.25 and so on), so a lost or swapped point shows in the
// saved text. With 0 points the form ends after its surface block.
std::string Surface(const std::string& form, int points) {
    std::string s = "<zorvform form = \"" + form + "\">";
    if (form == "Nurbs")
        s += "<zorvnurbs>" + V("m_UpToRender", "8") + V("m_OldCount", "8") + "</zorvnurbs>";
    s += "<zorvsurface>" + V("m_LimitCount", std::to_string(points));
    for (const char* n : {"m_OldTX", "m_OldTY", "m_MaxX", "m_MaxY", "m_MinX", "m_MinY"})
        s += V(n, "0.5");
    s += V("m_Pass", "1") + V("m_Red", "9") + V("m_Green", "8") + V("m_Blue", "7") +
         V("m_Alpha", "60") + "</zorvsurface>";
    for (int i = 0; i < points; ++i)
        s += Point(std::to_string(i) + ".250000");
    return s + "</zorvform>";
}

// str goes in unescaped: the caller must write markup characters as entities, or they become part
// of the document.
std::string Text(const std::string& str) {
    return "<zorvform form = \"Text\">" + V("m_Str", str) + V("m_ScaleW", "0.5") +
           V("m_ScaleH", "0.25") + Colour() + ObjectBlock("3.000000") + "</zorvform>";
}

// What two readings of one body are compared by. The scene is compared as its saved text, so a
// difference that saving does not write goes unseen there.
struct Outcome {
    bool ok;
    std::string saved;
    unsigned int next;
    std::vector<std::string> messages;
};

// Each call has its own view and World, so names and messages come from this document alone. The
// scene is saved even when opening fails, so whatever a failed reading leaves behind is compared
// too.
Outcome Open(const std::string& document) {
    RecordingView view;
    // The view is declared first because the World holds on to it and must be destroyed before it.
    World world(&view, &view);
    Outcome o;
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so the bodies must be
    // valid.
    o.ok = world.OnXMLFileOpen(wxString::FromUTF8(document));
    wxString line;
    world.OnXMLFileSave(line);
    // The UTF-8 buffer is a temporary; its bytes are copied into the string before the statement
    // ends.
    o.saved = line.utf8_str().data();
    o.next = world.m_NextName;
    for (const auto& m : view.m_Messages)
        o.messages.push_back(m.text.utf8_str().data());
    return o;
}

bool Plain(const std::string& text) {
    std::vector<Document::Span> children;
    return Document::SplitPlain(text.c_str(), text.size(), 256, children);
}

}  // namespace

TEST(DocumentSplit, PiecesReadAsTheWholeDocument) {
    // Ten single objects take one name each and a surface takes one more for each control point:
    // 10 + (1 + 9) + (1 + 16) + 1 = 38, so the counter goes from 1 to 39. A change to this list
    // must also change the sum checked at the end of the test.
    const std::string every = Shape("Sphere") + Shape("Cylinder") + Shape("Cone") +
                              Shape("Teapot") + Shape("Tetrahedron") + Shape("Octahedron") +
                              Shape("Dodecahedron") + Shape("Icosahedron") +
                              Shape("RombicDodecahedron") + Text("a &amp; b &lt;c&gt; &quot;") +
                              Surface("Bezier", 9) + Surface("Nurbs", 16) + Surface("Bezier", 0);
    // Filler for the torus case below: with its two scales and two blocks the torus has 4 + 10 =
    // 14 children, as many as ObjectBlock has values.
    std::string tenMore;
    for (int i = 0; i < 10; ++i)
        tenMore += V("m_more", "6");
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        {"every form", every},
        {"empty scene", ""},
        {"white space and line breaks between objects", Shape("Sphere") + "\n  \t" + Shape("Cone")},
        {"root children before the first object are skipped",
         "<other a='1'><x>1</x></other><zorvformx/>" + Shape("Torus")},
        {"a later sibling of any name is an object",
         Shape("Sphere") + "<other form = \"Cone\">" + Colour() + ObjectBlock("1") + "</other>"},
        {"no object element", "<other/>"},
        {"unknown form", Shape("Sphere") + Shape("Spheroid")},
        {"object without children", Shape("Sphere") + "<zorvform form = \"Cone\"/>"},
        {"too few values", "<zorvform form = \"Cone\">" + Colour() + "<zorvobject>" +
                               V("m_x", "1") + "</zorvobject></zorvform>"},
        {"text between value elements and empty values",
         "<zorvform form = \"Sphere\">text<zorvobjectcolor><m_Red/>" + V("m_Green", " 12.9") +
             V("m_Blue", "x") + V("m_Alpha", "") + "</zorvobjectcolor>" + ObjectBlock("-0.5e1") +
             "</zorvform>"},
        {"mismatched end tags",
         "<zorvform form = \"Sphere\">" + Colour() + ObjectBlock("4") + "</wrong  >"},
        {"number out of range", Shape("Sphere", "1e39")},
        // The values of a colour block without the block: the object block would be the next
        // sibling of the object itself. A torus with enough elements after its blocks could
        // lend its own children as that block when the document is read in one piece.
        {"a shape without its colour block before another object",
         "<zorvform form = \"Sphere\">" + V("m_Red", "1") + V("m_Green", "2") + V("m_Blue", "3") +
             V("m_Alpha", "4") + "</zorvform><zorvform form = \"Torus\">" + V("m_ScaleW", "1") +
             V("m_ScaleH", "1") + Colour() + ObjectBlock("5") + tenMore + "</zorvform>"},
        {"non-ASCII text", Text("Zorv \xC3\xA4\xE2\x82\xAC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plain = Doc::File(c.body);
        // If the splitter refused this text, both openings would read it whole and their agreement
        // would prove nothing.
        ASSERT_TRUE(Plain(plain));
        // The same document, made not plain by a comment before the root.
        const std::string whole =
            Doc::kDeclaration + "<!-- not plain -->" + plain.substr(Doc::kDeclaration.size());
        ASSERT_FALSE(Plain(whole));
        const Outcome a = Open(plain), b = Open(whole);
        EXPECT_EQ(a.ok, b.ok);
        EXPECT_EQ(a.saved, b.saved);
        EXPECT_EQ(a.next, b.next);
        EXPECT_EQ(a.messages, b.messages);
    }
    // The cases mean something: the scenes are not empty and the errors are errors.
    EXPECT_EQ(Open(Doc::File(every)).next, 1u + 10 + (1 + 9) + (1 + 16) + 1);
    EXPECT_FALSE(Open(Doc::File(Shape("Spheroid"))).ok);
}

// Only the splitter is asked here; no scene is opened. The bodies mix legal XML with broken
// markup, and both must be refused.
TEST(DocumentSplit, AnythingBeyondThePlainFormIsReadWhole) {
    const std::string s = Shape("Sphere");
    // Some entries differ little from accepted text: an entity is refused in an attribute but
    // plain in element text, and attributes may touch only if each has a quoted value.
    const char* const bodies[] = {
        "<!-- a comment -->",
        "<![CDATA[x]]>",
        "<zorvform form=\"a&amp;b\"/>",
        "text at the root",
        "<a>&#65;</a>",
        "<a>&#x41;</a>",
        "<a><?pi x?></a>",
        "<a><!-- c --></a>",
        "<a b=\"1\"c/>",
        "<a b=1/>",
        "<a =\"1\"/>",
        "<a\"b/>",
        "<a></a b>",
        "<a>",
        "<a/><b",
    };
    // The body follows a plain sphere, so the splitter must refuse the document even after a child
    // it could have cut off.
    for (const char* body : bodies)
        EXPECT_FALSE(Plain(Doc::File(s + body))) << body;
    EXPECT_FALSE(Plain(Doc::File(s) + "<second/>"));
    EXPECT_FALSE(Plain("<!DOCTYPE x>" + Doc::File(s)));
    EXPECT_FALSE(Plain(""));
    // A root closed in its own tag is refused, though the empty scene above is plain.
    EXPECT_FALSE(Plain("<zorvroot/>"));
    std::string withNul = Doc::File(s);
    // Overwriting a byte keeps the length, and Plain passes that length, so the splitter is given
    // the text beyond the zero as well.
    withNul[withNul.size() / 2] = '\0';
    EXPECT_FALSE(Plain(withNul));
    // Wraps 300 elements in one another, more than the 256 that Plain passes as its limit.
    std::string nested;
    for (int i = 0; i < 300; ++i)
        nested = "<d>" + nested + "</d>";
    EXPECT_FALSE(Plain(Doc::File(nested)));
    // What is plain: a byte-order mark, declarations, single quotes, attributes side by side.
    EXPECT_TRUE(Plain("\xEF\xBB\xBF" + Doc::File(s)));
    EXPECT_TRUE(Plain(Doc::File("<a b='1'c=\"2\" />" + s)));
    // A processing instruction is accepted before the root, while the list above has one inside an
    // element refused. The root here is named r, so its name does not matter.
    EXPECT_TRUE(Plain("<?xml version=\"1.0\"?><?pi?>\n<r>" + s + "</r>"));
}
