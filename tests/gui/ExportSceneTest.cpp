// Exporting the scene's geometry from the Export menu: the two items after the pictures',
// their dialogs, the extension a bare name gets (and the question before that completed
// name replaces a file), and a scene holding every kind exported as OBJ and STL that assimp
// and admesh read.
#include <string>

#include <wx/defs.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "GuiHarness.h"
#include "Importers.h"
#include "TestFiles.h"
#include "main/WindowIds.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {}  // namespace

class ExportScene : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Dir = wxFileName::CreateTempFileName("zorvscene");
        wxRemoveFile(m_Dir);
        wxMkdir(m_Dir);
    }
    void TearDown() override {
        wxFileName::Rmdir(m_Dir, wxPATH_RMDIR_RECURSIVE);
        GuiTest::TearDown();
    }
    wxString File(const char* name) const { return m_Dir + "/" + name; }

    // Every kind of the Surface and Text menus, the surfaces with two rows of points.
    void EveryKind() {
        for (int id : {WindowId::Cylinder, WindowId::Sphere, WindowId::Cone, WindowId::Teapot,
                       WindowId::Tetrahedron, WindowId::Octahedron, WindowId::Dodecahedron,
                       WindowId::Icosahedron, WindowId::RhombicDodecahedron, WindowId::Torus})
            Command(id);
        m_Frame->m_TextAnswer = "Two\nlines";
        Command(WindowId::Text);
        for (int id : {WindowId::Nurbs, WindowId::Bezier}) {
            Command(id);
            auto* surface = dynamic_cast<Surface*>(TheWorld().m_SelObject);
            ASSERT_NE(surface, nullptr);
            for (int i = 0; i < 16; ++i) {
                surface->GetCtrlPoints()->Append(
                    new CtrlPoint(TheWorld().m_NextName++, -10.0f + i % 8, 5.0f + i / 8,
                                  1.0f + 0.1f * (i % 3), 0, 0, 0.5f, 0.5f));
                surface->Increment();
            }
        }
    }

    wxString m_Dir;
};

TEST_F(ExportScene, ItemsFollowThePictureExportsAfterASeparator) {
    wxMenuBar* bar = m_Frame->GetMenuBar();
    const int index = bar->FindMenu("Export Canvas");
    ASSERT_NE(index, wxNOT_FOUND);
    const wxMenuItemList& items = bar->GetMenu(index)->GetMenuItems();
    ASSERT_EQ(items.GetCount(), 7u);
    const int ids[] = {WindowId::ExportJpeg, WindowId::ExportPng, WindowId::ExportBmp,
                       wxID_SEPARATOR,       WindowId::ExportObj, WindowId::ExportStl,
                       WindowId::ExportGltf};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(items[i]->GetId(), ids[i]) << i;
    EXPECT_TRUE(items[3]->IsSeparator());
    EXPECT_EQ(items[4]->GetItemLabel(), "Export scene as &OBJ");
    EXPECT_EQ(items[5]->GetItemLabel(), "Export scene as &STL");
    EXPECT_EQ(items[6]->GetItemLabel(), "Export scene as &glTF");
    // Outside every range of the program's own and the toolkit's standard identifiers.
    for (int id : {WindowId::ExportObj, WindowId::ExportStl, WindowId::ExportGltf}) {
        EXPECT_FALSE(id >= wxID_LOWEST && id <= wxID_HIGHEST);
        EXPECT_FALSE(id >= WindowId::Nurbs && id <= WindowId::Torus);
    }
}

TEST_F(ExportScene, EveryKindFromTheMenuIsReadByTheImporters) {
    EveryKind();
    const size_t objects = ObjectCount() - 1;  // all but the axis
    ASSERT_EQ(objects, 13u);

    struct Case {
        int id;
        const char* message;
        const char* wildcard;
        const char* file;
    } const cases[] = {
        {WindowId::ExportObj, "Export the scene as OBJ", "OBJ files (*.obj)|*.obj", "scene.obj"},
        {WindowId::ExportStl, "Export the scene as STL", "STL files (*.stl)|*.stl", "scene.stl"},
        {WindowId::ExportGltf, "Export the scene as glTF", "glTF files (*.gltf;*.glb)|*.gltf;*.glb",
         "scene.gltf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_Frame->m_Questions.clear();
        m_Frame->m_Paths = {File("scene")};  // no extension: the format's is added
        Command(c.id);
        ASSERT_EQ(m_Frame->m_Questions.size(), 1u);
        const TestFrame::Question& q = m_Frame->m_Questions[0];
        EXPECT_EQ(q.message, c.message);
        EXPECT_EQ(q.defaultFile, "scene");
        EXPECT_EQ(q.wildcard, c.wildcard);
        EXPECT_EQ(q.style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        EXPECT_TRUE(m_Frame->m_ReplaceQuestions.empty());
        ASSERT_TRUE(wxFileExists(File(c.file)));
        EXPECT_FALSE(wxFileExists(File("scene")));

        const AssimpReport report = AssimpInfo(File(c.file).utf8_string());
        ASSERT_TRUE(report.imported) << report.text;
        if (c.id == WindowId::ExportObj) {
            EXPECT_TRUE(wxFileExists(File("scene.mtl")));
            // One mesh per object; the text's strokes are a mesh of lines.
            EXPECT_EQ(report.perMesh.size(), objects) << report.text;
            EXPECT_TRUE(Field(4).StartsWith("Scene exported as OBJ: 13 objects, ")) << Field(4);
        } else if (c.id == WindowId::ExportGltf) {
            EXPECT_TRUE(wxFileExists(File("scene.bin")));
            EXPECT_EQ(report.perMesh.size(), objects) << report.text;
            EXPECT_TRUE(Field(4).StartsWith("Scene exported as glTF: 13 objects, ")) << Field(4);
        } else {
            // One solid of every surface: the text is left out.
            EXPECT_TRUE(Field(4).StartsWith("Scene exported as STL: 12 objects, ")) << Field(4);
            // The tubes, the teapot and the two surfaces enclose nothing: said, not hidden.
            EXPECT_TRUE(
                Field(4).EndsWith(" triangles, 1 without a surface left out; 5 open "
                                  "shapes, not closed solids"))
                << Field(4);
            const AdmeshReport mesh = Admesh(File(c.file).utf8_string());
            ASSERT_TRUE(mesh.read) << mesh.text;
            EXPECT_EQ(mesh.degenerate, 0) << mesh.text;
            EXPECT_EQ(static_cast<size_t>(mesh.facets),
                      ReadStl(File(c.file).utf8_string()).facets.size());
        }
    }
    // A name ending in .glb is the binary form, one file.
    m_Frame->m_Paths = {File("binary.glb")};
    Command(WindowId::ExportGltf);
    EXPECT_EQ(TestFiles::Read(File("binary.glb")).compare(0, 4, "glTF"), 0);
    EXPECT_FALSE(wxFileExists(File("binary.bin")));
    EXPECT_TRUE(m_Frame->m_Shown.empty());
}

TEST_F(ExportScene, CompletedNameReplacesAFileOnlyWhenTheUserAgrees) {
    Command(WindowId::Sphere);
    TestFiles::Write(File("scene.stl"), "kept");
    m_Frame->m_Paths = {File("scene")};
    m_Frame->m_ReplaceAnswers = {false};
    Command(WindowId::ExportStl);
    ASSERT_EQ(m_Frame->m_ReplaceQuestions.size(), 1u);
    EXPECT_EQ(m_Frame->m_ReplaceQuestions[0], File("scene.stl"));
    EXPECT_EQ(TestFiles::Read(File("scene.stl")), "kept");

    m_Frame->m_Paths = {File("scene")};
    m_Frame->m_ReplaceAnswers = {true};
    Command(WindowId::ExportStl);
    EXPECT_EQ(ReadStl(File("scene.stl").utf8_string()).facets.size(), 1740u);

    // A name with an extension of its own is taken as it stands (the dialog asked about it).
    m_Frame->m_ReplaceQuestions.clear();
    m_Frame->m_Paths = {File("scene.stl")};
    Command(WindowId::ExportStl);
    EXPECT_TRUE(m_Frame->m_ReplaceQuestions.empty());
}

TEST_F(ExportScene, CancelledExportWritesNothing) {
    Command(WindowId::Sphere);
    Command(WindowId::ExportObj);  // no answer scripted: cancelled
    EXPECT_EQ(m_Frame->m_Questions.size(), 1u);
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(m_Dir, &files), 0u);
    EXPECT_FALSE(Field(4).StartsWith("Scene exported"));
}
