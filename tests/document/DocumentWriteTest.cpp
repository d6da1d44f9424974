// Writing scene documents: the format's example byte for byte, one object of every form,
// round trips, the save error path, the same bytes under a German locale and through the
// UTF-8 scene line.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "DocumentFixture.h"
#include "RandomScene.h"
#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "scene/Commands.h"

using namespace Doc;

namespace {

std::string ReadBytes(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Real(float v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(v));
    return buffer;
}

// A box whose writer fails, to reach the save error path.
class FailingBox : public Box {
public:
    void Save(wxString&) override { throw std::runtime_error("disk on fire"); }
    void DrawBox() override {}
    void Draw() override {}
    void Move(int, int, float, float, int, int) override {}
    void Paste(float, float, float, float) override {}
    void ZoomPlus() override {}
    void ZoomMinus() override {}
    void Spin(float, float) override {}
};

// A scene with every kind of object, moved, turned and recoloured away from the defaults.
void BuildEveryKind(World& world) {
    int step = 0;
    for (int code :
         {Commands::NewCylinder, Commands::NewSphere, Commands::NewCone, Commands::NewTeapot,
          Commands::NewTetrahedron, Commands::NewOctahedron, Commands::NewDodecahedron,
          Commands::NewIcosahedron, Commands::NewRhombicDodecahedron, Commands::NewTorus}) {
        world.OnMenu(code);
        Box* obj = world.m_SelObject;
        obj->Paste(-3.25f + step, 7.125f - step, 0, 0);
        obj->Spin(5.0f * step, -10.0f * step);
        obj->ZoomMinus();
        obj->SetMouse(100 + step, 200 - step);
        wxColour colour(10 * step, 255 - step, 7);
        obj->SetColor(colour);
        obj->SetAlpha(40 + step);
        ++step;
    }
    world.OnText(wxString::FromUTF8("a<b & c>d \xc3\xa4"));
    world.OnMenu(Commands::NewNurbs);
    Surface* nurbs = dynamic_cast<Surface*>(world.m_SelObject);
    world.OnMenu(Commands::NewBezier);
    Surface* bezier = dynamic_cast<Surface*>(world.m_SelObject);
    for (int i = 0; i < 10; ++i) {
        for (Surface* s : {nurbs, bezier}) {
            auto* p = new CtrlPoint(world.m_NextName++, -5.5f + i, 2.0f * (i / 8), 1.0f, 0, 0, 0.5f,
                                    0.5f);
            s->GetCtrlPoints()->Append(p);
            s->Increment();
        }
    }
    nurbs->ProcessCtrlPoints();
    bezier->ProcessCtrlPoints();
    world.OnMenu(Commands::NewNurbs);  // an empty surface too
}

}  // namespace

using DocumentWrite = DocumentFixture;

TEST_F(DocumentWrite, TheFormatsExampleByteForByte) {
    BuildExample();
    const std::string line = SceneLine();
    EXPECT_TRUE(SameDocument(NewSphere() + ExampleBezier(), line));
    EXPECT_EQ(m_View.Field(4), "Saving file...");  // nothing is saved yet

    wxString reason;
    ASSERT_TRUE(
        Document::WriteSceneFile(Path("example.xml"), wxString::FromUTF8(line.c_str()), reason))
        << reason;
    const std::string bytes = ReadBytes(Path("example.xml"));
    EXPECT_TRUE(SameDocument(File(NewSphere() + ExampleBezier()), bytes));
    EXPECT_EQ(bytes.substr(0, 5), "<?xml");  // no byte-order mark
}

TEST_F(DocumentWrite, OnlyTheAxisGivesAnEmptyThirdLine) {
    EXPECT_EQ(SceneLine(), "");
    wxString reason;
    ASSERT_TRUE(Document::WriteSceneFile(Path("empty.xml"), "", reason));
    EXPECT_EQ(ReadBytes(Path("empty.xml")), kDeclaration + "\n" + kRoot + "\n\n" + kEnd + "\n");
    // And it reads back as a scene with only the axis.
    W().OnMenu(Commands::NewSphere);
    EXPECT_TRUE(W().OnXMLFileOpen(Joined("")));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_View.Field(4), "File open OK");
}

TEST_F(DocumentWrite, OneObjectOfEveryForm) {
    const std::string shape =
        Colour() +
        ObjectBlock({"0.000000", "0.000000", "1.000000", "2.000000", "2.000000", "0.000000",
                     "0.000000", "1.000000", "0", "0", "512", "384", "0", "0"});
    const std::string tall = Colour() + ObjectBlock({"0.000000", "0.000000", "1.000000", "2.000000",
                                                     "5.000000", "0.000000", "0.000000", "1.000000",
                                                     "0", "0", "512", "384", "0", "0"});
    const std::string emptySurface =
        SurfaceBlock({"0", "0.000000", "0.000000", "-9999999.000000", "-9999999.000000",
                      "9999999.000000", "9999999.000000", "1", "255", "255", "255", "100"});
    struct Case {
        int code;
        std::string element;
    } cases[] = {
        {Commands::NewCylinder, Form("Cylinder", tall)},
        {Commands::NewSphere, Form("Sphere", shape)},
        {Commands::NewCone, Form("Cone", tall)},
        {Commands::NewTeapot, Form("Teapot", shape)},
        {Commands::NewTetrahedron, Form("Tetrahedron", shape)},
        {Commands::NewOctahedron, Form("Octahedron", shape)},
        {Commands::NewDodecahedron, Form("Dodecahedron", shape)},
        {Commands::NewIcosahedron, Form("Icosahedron", shape)},
        {Commands::NewRhombicDodecahedron, Form("RombicDodecahedron", shape)},
        {Commands::NewTorus,
         Form("Torus", V("m_ScaleW", "1.000000") + V("m_ScaleH", "1.000000") + shape)},
        {Commands::NewBezier, Form("Bezier", emptySurface)},
        {Commands::NewNurbs,
         Form("Nurbs", "<zorvnurbs>" + V("m_UpToRender", "0") + V("m_OldCount", "-1") +
                           "</zorvnurbs>" + emptySurface)},
    };
    for (const Case& c : cases) {
        World world(nullptr, nullptr);
        world.OnMenu(c.code);
        wxString line;
        ASSERT_TRUE(world.OnXMLFileSave(line));
        EXPECT_TRUE(SameDocument(c.element, line)) << c.code;
    }

    // Text: the string with its three entity references, then the scales.
    World world(nullptr, nullptr);
    world.OnText(wxString::FromUTF8("x<&>\xc3\xbc"));
    const Box* text = world.m_SelObject;
    wxString line;
    ASSERT_TRUE(world.OnXMLFileSave(line));
    EXPECT_EQ(
        std::string(line.utf8_str()),
        Form("Text", V("m_Str", "x&lt;&amp;&gt;\xc3\xbc") + V("m_ScaleW", "0.020000") +
                         V("m_ScaleH", "0.020000") + Colour() +
                         ObjectBlock({"0.000000", "0.000000", "1.000000",
                                      Real(text->GetWidth()).c_str(), "2.000000", "0.000000",
                                      "0.000000", "1.000000", "0", "0", "512", "384", "0", "0"})));
}

TEST_F(DocumentWrite, RoundTripGivesTheSameBytes) {
    BuildEveryKind(W());
    const std::string first = SceneLine();
    const int objects = Count();

    World reader(&m_View, &m_View);
    ASSERT_TRUE(reader.OnXMLFileOpen(Joined(first)));
    ASSERT_EQ(static_cast<int>(reader.m_Objects->GetCount()), objects);
    for (int i = 0; i < objects; ++i)
        EXPECT_EQ(typeid(*reader.m_Objects->Item(i)->GetData()), typeid(*Nth(i))) << i;
    wxString second;
    ASSERT_TRUE(reader.OnXMLFileSave(second));
    EXPECT_EQ(std::string(second.utf8_str()), first);

    // Through files as the frame does it.
    wxString reason, text;
    ASSERT_TRUE(Document::WriteSceneFile(Path("a.xml"), second, reason));
    ASSERT_EQ(Document::ReadTextFile(Path("a.xml"), text, reason), Document::ReadResult::Ok);
    World third(nullptr, nullptr);
    ASSERT_TRUE(third.OnXMLFileOpen(text));
    wxString again;
    third.OnXMLFileSave(again);
    EXPECT_EQ(std::string(again.utf8_str()), first);
}

TEST_F(DocumentWrite, SmallValuesAndNegativeZero) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    sphere->Paste(0.0000004f, -0.0000004f, 0, 0);
    sphere->m_z = 1234.5f;
    sphere->m_w = -0.0f;
    const std::string line = SceneLine();
    EXPECT_NE(line.find(V("m_x", "0.000000")), std::string::npos);
    EXPECT_NE(line.find(V("m_y", "-0.000000")), std::string::npos);
    EXPECT_NE(line.find(V("m_z", "1234.500000")), std::string::npos);
    EXPECT_NE(line.find(V("m_w", "-0.000000")), std::string::npos);
    ASSERT_TRUE(W().OnXMLFileOpen(Joined(line)));
    EXPECT_EQ(Nth(1)->GetCoords().x, 0.0f);
}

TEST_F(DocumentWrite, AFailingWriterLeavesTheTextAlone) {
    W().OnMenu(Commands::NewSphere);
    W().m_Objects->Append(new FailingBox);
    m_View.ClearFields();
    wxString text = "kept";
    EXPECT_FALSE(W().OnXMLFileSave(text));
    EXPECT_EQ(text, "kept");
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              "Error saving XML ZORV file. Error description:disk on fire");
    EXPECT_EQ(m_View.m_Messages[0].caption, "XML save error");
    EXPECT_EQ(m_View.m_Messages[0].style, wxICON_ERROR | wxOK);
    EXPECT_EQ(m_View.Field(4), "Error when saving");
    // "Saving file..." came first.
    ASSERT_FALSE(m_View.m_StatusLog.empty());
    EXPECT_EQ(m_View.m_StatusLog.front().second, "Saving file...");
}

namespace {

// A German locale, generated into a scratch folder when the system has none installed.
bool UseGermanLocale(const wxString& scratch) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return true;
    const std::string dir = std::string(scratch.fn_str()) + "/locales";
    const std::string command = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

}  // namespace

TEST_F(DocumentWrite, GermanLocaleWritesAndReadsTheSame) {
    BuildEveryKind(W());
    const std::string reference = SceneLine();

    if (!UseGermanLocale(m_Dir))
        GTEST_SKIP() << "no German locale can be made here";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");  // the locale really uses the comma

    const std::string german = SceneLine();
    World reader(nullptr, nullptr);
    const bool opened = reader.OnXMLFileOpen(Joined(reference));
    wxString again;
    reader.OnXMLFileSave(again);
    wxString reason;
    const bool written = Document::WriteSceneFile(Path("de.xml"), again, reason);
    wxString text;
    const Document::ReadResult read = Document::ReadTextFile(Path("de.xml"), text, reason);

    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(german, reference);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(SameDocument(reference, again));
    EXPECT_TRUE(written);
    EXPECT_EQ(read, Document::ReadResult::Ok);
    EXPECT_TRUE(SameDocument(File(reference), ReadBytes(Path("de.xml"))));
    EXPECT_FLOAT_EQ(reader.m_Objects->Item(1)->GetData()->GetCoords().x, -3.25f);
}

// The program saves through the UTF-8 scene line: the same bytes as the wide one for every
// kind of object and the awkward cases of the random scenes, the same refusals, the same
// failure path.
TEST_F(DocumentWrite, TheUtf8SceneLineIsTheWideOneByteForByte) {
    BuildEveryKind(W());
    RandomScene(7).Fill(W(), 120);
    dynamic_cast<Text*>(Nth(11))->SetText(
        wxString::FromUTF8("\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80 tab\t cr\r lf\n &<>\"'"));
    wxString wide = "ahead ";
    ASSERT_TRUE(W().OnXMLFileSave(wide));
    Document::Utf8Text utf8;
    utf8.bytes = "ahead ";
    ASSERT_TRUE(W().OnXMLFileSaveUtf8(utf8));
    EXPECT_TRUE(utf8.convertible);
    ASSERT_EQ(utf8.bytes, std::string(wide.utf8_str()));

    wxString reason;
    ASSERT_TRUE(Document::WriteSceneFile(Path("wide.xml"), wide, reason)) << reason;
    ASSERT_TRUE(Document::WriteSceneFile(Path("utf8.xml"), utf8, reason)) << reason;
    EXPECT_EQ(ReadBytes(Path("utf8.xml")), ReadBytes(Path("wide.xml")));
    Document::Utf8Text empty;
    ASSERT_TRUE(Document::WriteSceneFile(Path("empty.xml"), empty, reason)) << reason;
    EXPECT_EQ(ReadBytes(Path("empty.xml")), std::string(Document::kDeclaration) + "\n" +
                                                Document::kRootStart + "\n\n" + Document::kRootEnd +
                                                "\n");

    // A character without a UTF-8 form: assembled, then refused by the writer with the wide
    // path's reason, and the file stays as it was.
    dynamic_cast<Text*>(Nth(11))->SetText(wxString("x") + static_cast<wchar_t>(0x110000));
    wide.clear();
    ASSERT_TRUE(W().OnXMLFileSave(wide));
    utf8 = Document::Utf8Text();
    ASSERT_TRUE(W().OnXMLFileSaveUtf8(utf8));
    EXPECT_FALSE(utf8.convertible);
    wxString wideReason;
    EXPECT_FALSE(Document::WriteSceneFile(Path("wide.xml"), wide, wideReason));
    EXPECT_FALSE(Document::WriteSceneFile(Path("utf8.xml"), utf8, reason));
    EXPECT_EQ(reason, wideReason);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadBytes(Path("utf8.xml")), ReadBytes(Path("wide.xml")));

    // A failing object: the bytes and their state are what they were, with the same box.
    W().m_Objects->Append(new FailingBox);
    m_View.m_Messages.clear();
    utf8 = Document::Utf8Text();
    utf8.bytes = "kept";
    EXPECT_FALSE(W().OnXMLFileSaveUtf8(utf8));
    EXPECT_EQ(utf8.bytes, "kept");
    EXPECT_TRUE(utf8.convertible);
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              "Error saving XML ZORV file. Error description:disk on fire");
    EXPECT_EQ(m_View.Field(4), "Error when saving");
}
