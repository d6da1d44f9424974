// Writing scene documents: the format's example byte for byte, one object of every form,
// round trips, the save error path, the same bytes under a German locale, through the
// UTF-8 scene line and written block by block as it is made.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include <wx/dir.h>
#include <wx/log.h>

#include "DocumentFixture.h"
#include "FileSizeLimit.h"
#include "RandomScene.h"
#include "TestFiles.h"
#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "scene/Commands.h"

using namespace Doc;

namespace {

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
    void Move(int, int, float, float, int, int, float) override {}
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
    const std::string bytes = TestFiles::Read(Path("example.xml"));
    EXPECT_TRUE(SameDocument(File(NewSphere() + ExampleBezier()), bytes));
    EXPECT_EQ(bytes.substr(0, 5), "<?xml");  // no byte-order mark
}

TEST_F(DocumentWrite, OnlyTheAxisGivesAnEmptyThirdLine) {
    EXPECT_EQ(SceneLine(), "");
    wxString reason;
    ASSERT_TRUE(Document::WriteSceneFile(Path("empty.xml"), "", reason));
    EXPECT_EQ(TestFiles::Read(Path("empty.xml")),
              kDeclaration + "\n" + kRoot + "\n\n" + kEnd + "\n");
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
    EXPECT_TRUE(SameDocument(File(reference), TestFiles::Read(Path("de.xml"))));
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
    EXPECT_EQ(TestFiles::Read(Path("utf8.xml")), TestFiles::Read(Path("wide.xml")));
    Document::Utf8Text empty;
    ASSERT_TRUE(Document::WriteSceneFile(Path("empty.xml"), empty, reason)) << reason;
    EXPECT_EQ(TestFiles::Read(Path("empty.xml")), std::string(Document::kDeclaration) + "\n" +
                                                      Document::kRootStart + "\n\n" +
                                                      Document::kRootEnd + "\n");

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
    EXPECT_EQ(TestFiles::Read(Path("utf8.xml")), TestFiles::Read(Path("wide.xml")));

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

namespace {

// Saves world's scene to path as the program does, the line written in blocks of block bytes
// as it is made; made tells whether the scene made its whole line.
bool SaveStreamed(World& world, const wxString& path, size_t block, bool& made, bool& failed,
                  wxString& reason) {
    Document::SceneFileWriter writer(path, block);
    made = world.OnXMLFileSaveUtf8(writer.Line(), [&writer] { return writer.Drain(); });
    failed = writer.Failed();
    return (made || failed) && writer.Finish(reason);
}

wxArrayString FilesIn(const wxString& dir) {
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    files.Sort();
    return files;
}

}  // namespace

// The program writes the scene line block by block as it is made: the same bytes as the whole
// line for blocks of every size, over an existing file and for an empty scene; and a save that
// cannot succeed (a character without a UTF-8 form, a full disk) stops there without a box of
// the scene's, is refused with the reason the whole line gets, and leaves the target and the
// folder as they were. A failing object is the scene's to report, as before.
TEST_F(DocumentWrite, TheLineWrittenAsItIsMadeIsTheWholeLine) {
    World empty(&m_View, &m_View);
    BuildEveryKind(W());
    RandomScene(11).Fill(W(), 120);
    wxString reason;
    for (World* world : {&empty, &W()}) {
        Document::Utf8Text whole;
        ASSERT_TRUE(world->OnXMLFileSaveUtf8(whole));
        ASSERT_TRUE(Document::WriteSceneFile(Path("whole.xml"), whole, reason)) << reason;
        const std::string expected = TestFiles::Read(Path("whole.xml"));
        for (size_t block :
             {size_t{1}, size_t{7}, size_t{4096}, Document::SceneFileWriter::kBlock}) {
            SCOPED_TRACE(block);
            TestFiles::Write(Path("streamed.xml"), "old");
            bool made = false, failed = true;
            ASSERT_TRUE(SaveStreamed(*world, Path("streamed.xml"), block, made, failed, reason))
                << reason;
            EXPECT_TRUE(made);
            EXPECT_FALSE(failed);
            EXPECT_EQ(TestFiles::Read(Path("streamed.xml")), expected);
        }
    }
    EXPECT_TRUE(m_View.m_Messages.empty());
    const std::string kept = TestFiles::Read(Path("streamed.xml"));
    const wxArrayString files = FilesIn(m_Dir);
    const auto expectRefused = [&](size_t block, const wxString& why) {
        bool made = true, failed = false;
        wxString reason;
        EXPECT_FALSE(SaveStreamed(W(), Path("streamed.xml"), block, made, failed, reason));
        EXPECT_FALSE(made);
        EXPECT_TRUE(failed);
        EXPECT_EQ(reason, why);
        EXPECT_TRUE(m_View.m_Messages.empty());
        EXPECT_EQ(TestFiles::Read(Path("streamed.xml")), kept);
        EXPECT_EQ(FilesIn(m_Dir), files);
    };

    // A full disk halfway through the line: the system's reason.
    {
        SCOPED_TRACE("full disk");
        const FileSizeLimit limit(kept.size() / 2);
        expectRefused(4096, wxSysErrorMsgStr(EFBIG));
    }

    // A character without a UTF-8 form, before the first block and after it.
    const wxString text = dynamic_cast<Text*>(Nth(11))->m_Str;
    dynamic_cast<Text*>(Nth(11))->SetText(wxString("x") + static_cast<wchar_t>(0x110000));
    wxString wide, wideReason;
    ASSERT_TRUE(W().OnXMLFileSave(wide));
    EXPECT_FALSE(Document::WriteSceneFile(Path("wide.xml"), wide, wideReason));
    for (size_t block : {size_t{7}, Document::SceneFileWriter::kBlock}) {
        SCOPED_TRACE(block);
        expectRefused(block, wideReason);
    }
    dynamic_cast<Text*>(Nth(11))->SetText(text);

    // A failing object: the scene's box, the writer has nothing to report, and its temporary
    // file goes with it.
    W().m_Objects->Append(new FailingBox);
    bool made = true, failed = true;
    EXPECT_FALSE(SaveStreamed(W(), Path("streamed.xml"), 7, made, failed, reason));
    EXPECT_FALSE(made);
    EXPECT_FALSE(failed);
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              "Error saving XML ZORV file. Error description:disk on fire");
    EXPECT_EQ(TestFiles::Read(Path("streamed.xml")), kept);
    EXPECT_EQ(FilesIn(m_Dir), files);
}
