// One scene per kind exported as OBJ and STL and read by importers nobody here wrote:
// assimp reads both without error and finds the objects, vertices and faces we wrote;
// admesh finds no error in the STL, and no hole in the closed solids.
#include <cmath>

#include <wx/colour.h>
#include <wx/dir.h>

#include "ExportFixture.h"
#include "TestFiles.h"
#include "objects/Object.h"
#include "render/GeometryCapture.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/Surface.h"

namespace {

struct Kind {
    const char* name;
    int code;                           // command code of the kind
    int points;                         // control points of a surface
    bool closed;                        // a closed mesh: admesh finds every facet connected
    int vertices = -1, triangles = -1;  // expected where the tessellation fixes them
};

// The shapes with the counts their tessellation gives; the surfaces with one, two and
// eight rows of control points.
const Kind kKinds[] = {
    {"Sphere", Commands::NewSphere, 0, true, 872,
     1740},  // 30 slices, 30 stacks, a fan at each pole
    {"Cylinder", Commands::NewCylinder, 0, false, 930, 1800},
    {"Cone", Commands::NewCone, 0, false, 901,
     1770},  // the apex ring collapses: 30 triangles fewer
    {"Teapot", Commands::NewTeapot, 0, false},
    {"Tetrahedron", Commands::NewTetrahedron, 0, true, 4, 4},
    {"Octahedron", Commands::NewOctahedron, 0, true, 6, 8},
    {"Dodecahedron", Commands::NewDodecahedron, 0, true, 20, 36},
    {"Icosahedron", Commands::NewIcosahedron, 0, true, 12, 20},
    {"RhombicDodecahedron", Commands::NewRhombicDodecahedron, 0, true, 14, 24},
    {"Torus", Commands::NewTorus, 0, true},
    {"BEZIER 8", Commands::NewBezier, 8, false, 21, 0},  // one row: a curve, written as a polyline
    {"BEZIER 16", Commands::NewBezier, 16, false, 441, 800},
    {"BEZIER 64", Commands::NewBezier, 64, false, 441, 800},
    {"NURBS 8", Commands::NewNurbs, 8, false},
    {"NURBS 16", Commands::NewNurbs, 16, false},
    {"NURBS 64", Commands::NewNurbs, 64, false},
};

}  // namespace

class Importers : public ExportFixture {};

TEST_F(Importers, ReadEveryKindAsWritten) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SetUp();
        Box* obj = kind.points ? SurfaceWith(kind.code, kind.points) : Shape(kind.code);
        obj->SetColor(wxColour(200, 40, 90));
        obj->SetAlpha(70);
        const std::string objPath = File("scene.obj"), stlPath = File("scene.stl");
        ASSERT_TRUE(W().OnExportScene(Commands::ExportObj, wxString::FromUTF8(objPath),
                                      GeometryCapture::Start));
        const wxString objStatus = m_View.Field(4);
        const bool stlWritten = W().OnExportScene(Commands::ExportStl, wxString::FromUTF8(stlPath),
                                                  GeometryCapture::Start);
        const wxString stlStatus = m_View.Field(4);

        const ObjFile back = ReadObj(objPath);
        ASSERT_TRUE(back.ok);
        ASSERT_EQ(back.objects.size(), 1u);  // the axis is never exported
        const ObjFile::Object& o = back.objects[0];
        EXPECT_EQ(o.name, World::SelectorEntry(*obj).utf8_string());
        EXPECT_EQ(o.material, o.name);
        ASSERT_EQ(back.materials.count(o.material), 1u);
        const ObjFile::Material& m = back.materials.at(o.material);
        EXPECT_FLOAT_EQ(m.kd[0], 200 / 255.0f);
        EXPECT_FLOAT_EQ(m.kd[1], 40 / 255.0f);
        EXPECT_FLOAT_EQ(m.kd[2], 90 / 255.0f);
        EXPECT_FLOAT_EQ(m.d, 0.7f);
        if (kind.vertices >= 0) {
            EXPECT_EQ(static_cast<int>(back.vertices.size()), kind.vertices);
            EXPECT_EQ(static_cast<int>(o.faces.size()), kind.triangles);
        }
        const size_t triangles = o.faces.size();
        const bool surface = triangles > 0;
        EXPECT_EQ(surface, kind.points != 8) << "only a single row of points has no surface";
        if (!surface) {
            EXPECT_FALSE(o.lines.empty());
        }
        // A shape without inside is named so: its faces cannot face outward.
        const wxString open = surface && !kind.closed ? "; 1 open shape, not a closed solid" : "";
        EXPECT_EQ(
            objStatus,
            wxString::Format("Scene exported as OBJ: 1 objects, %zu triangles", triangles) + open);
        if (surface) {
            EXPECT_TRUE(stlWritten);
            EXPECT_EQ(stlStatus,
                      wxString::Format("Scene exported as STL: 1 objects, %zu triangles, 0 "
                                       "without a surface left out",
                                       triangles) +
                          open);
        } else {
            // A curve alone is nothing an STL file holds: no file, and the user is told.
            EXPECT_FALSE(stlWritten);
            EXPECT_EQ(stlStatus, "Nothing exported");
            EXPECT_FALSE(wxFileExists(wxString::FromUTF8(stlPath)));
        }
        // Each position once: no two vertices of the object lie within rounding of each
        // other (the teapot's patches meet at seams that OpenGL rounds differently).
        for (size_t i = 0; i < o.vertices.size(); ++i)
            for (size_t j = i + 1; j < o.vertices.size(); ++j) {
                const auto& a = back.vertices[o.vertices[i]];
                const auto& b = back.vertices[o.vertices[j]];
                ASSERT_FALSE(std::fabs(a[0] - b[0]) < 1e-5f && std::fabs(a[1] - b[1]) < 1e-5f &&
                             std::fabs(a[2] - b[2]) < 1e-5f)
                    << "vertices " << o.vertices[i] << " and " << o.vertices[j];
            }

        // Every face uses three distinct vertices defined under its own object.
        for (const auto& f : o.faces)
            for (int i : f)
                ASSERT_TRUE(i >= o.vertices.front() && i <= o.vertices.back());

        const AssimpReport objReport = AssimpInfo(objPath);
        ASSERT_TRUE(objReport.imported) << objReport.text;
        ASSERT_EQ(objReport.perMesh.size(), 1u) << objReport.text;
        EXPECT_EQ(objReport.perMesh[0].name, o.name);
        EXPECT_EQ(objReport.perMesh[0].vertices, static_cast<int>(back.vertices.size()));
        if (surface) {
            EXPECT_EQ(objReport.perMesh[0].faces, static_cast<int>(triangles));
        }

        if (!surface)
            continue;
        const StlFile stl = ReadStl(stlPath);
        ASSERT_TRUE(stl.ok);
        EXPECT_NE(stl.header.compare(0, 5, "solid"), 0);
        EXPECT_EQ(stl.facets.size(), triangles);
        const AssimpReport stlReport = AssimpInfo(stlPath);
        ASSERT_TRUE(stlReport.imported) << stlReport.text;
        EXPECT_EQ(stlReport.faces, static_cast<int>(triangles)) << stlReport.text;

        // Every facet faces as its neighbours do, open shapes included.
        const AdmeshReport directions = AdmeshDirections(stlPath);
        ASSERT_TRUE(directions.read) << directions.text;
        EXPECT_EQ(directions.reversed, 0) << directions.text;
        EXPECT_EQ(directions.backwards, 0) << directions.text;

        const AdmeshReport mesh = Admesh(stlPath);
        ASSERT_TRUE(mesh.read) << mesh.text;
        EXPECT_EQ(mesh.facets, static_cast<int>(triangles)) << mesh.text;
        EXPECT_EQ(mesh.degenerate, 0) << mesh.text;
        // admesh fills the holes of an open mesh (and turns and fixes the normals of the
        // facets it adds), so these hold for the closed meshes only.
        if (kind.closed) {
            EXPECT_EQ(mesh.normalsFixed, 0) << "normals follow the winding\n" << mesh.text;
            EXPECT_EQ(mesh.disconnected, 0) << mesh.text;
            EXPECT_EQ(mesh.parts, 1) << mesh.text;
            EXPECT_EQ(mesh.reversed, 0) << "one consistent winding\n" << mesh.text;
            EXPECT_EQ(mesh.backwards, 0) << mesh.text;
        }
        // Counter-clockwise seen from outside, the teapot too (freeglut winds its own filled
        // teapot the other way).
        if (kind.closed || kind.code == Commands::NewTeapot) {
            EXPECT_GT(mesh.volume, 0.0) << mesh.text;
        }
    }
}

// Objects the view draws nothing of are still listed, without geometry: a surface that has
// not a row of points yet, an empty text, and a shape whose position is not a number (a
// hand-edited document can say so). The files stay readable.
TEST_F(Importers, ObjectsWithoutGeometryAreListedEmpty) {
    SurfaceWith(Commands::NewBezier, 5);
    W().OnText(wxString(" "));
    auto* lost = dynamic_cast<Quadric*>(Shape(Commands::NewSphere));
    lost->ChangeCoords(std::nanf(""), 0.0f, 1.0f);
    Shape(Commands::NewTetrahedron);  // and one object with geometry after them
    const std::string objPath = File("scene.obj"), stlPath = File("scene.stl");
    ASSERT_TRUE(W().OnExportScene(Commands::ExportObj, wxString::FromUTF8(objPath),
                                  GeometryCapture::Start));
    EXPECT_EQ(m_View.Field(4), "Scene exported as OBJ: 4 objects, 4 triangles");
    ASSERT_TRUE(W().OnExportScene(Commands::ExportStl, wxString::FromUTF8(stlPath),
                                  GeometryCapture::Start));
    EXPECT_EQ(m_View.Field(4),
              "Scene exported as STL: 1 objects, 4 triangles, 3 without a surface left out");
    const ObjFile back = ReadObj(objPath);
    ASSERT_EQ(back.objects.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(back.objects[i].vertices.empty()) << back.objects[i].name;
        EXPECT_TRUE(back.objects[i].faces.empty()) << back.objects[i].name;
    }
    EXPECT_EQ(back.vertices.size(), 4u);
    const AssimpReport report = AssimpInfo(objPath);
    EXPECT_TRUE(report.imported) << report.text;
    EXPECT_EQ(report.faces, 4) << report.text;
    EXPECT_TRUE(AssimpInfo(stlPath).imported);
}

// A scene with nothing a format holds writes no file and says so instead of a success: an
// empty scene for every format, a scene of texts (lines only) for STL, which holds surfaces
// only. A file already at the path stays as it was.
TEST_F(Importers, NothingToExportWritesNoFile) {
    const std::string stlPath = File("scene.stl"), objPath = File("scene.obj");
    const auto exported = [&](int id, const std::string& path) {
        m_View.m_Messages.clear();
        return W().OnExportScene(id, wxString::FromUTF8(path), GeometryCapture::Start);
    };
    EXPECT_FALSE(exported(Commands::ExportObj, objPath));
    EXPECT_EQ(m_View.Field(4), "Nothing exported");
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              "There is nothing to export: no object of the scene draws anything.");
    EXPECT_EQ(m_View.m_Messages[0].caption, "Message");
    EXPECT_FALSE(exported(Commands::ExportStl, stlPath));
    EXPECT_EQ(m_View.Field(4), "Nothing exported");

    W().OnText("Only text");
    TestFiles::Write(wxString::FromUTF8(stlPath), "kept");
    EXPECT_FALSE(exported(Commands::ExportStl, stlPath));
    EXPECT_EQ(m_View.Field(4), "Nothing exported");
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              "There is nothing to export: an STL file holds surfaces only, and no object of the "
              "scene has one.");
    EXPECT_EQ(TestFiles::Read(wxString::FromUTF8(stlPath)), "kept");
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(wxString::FromUTF8(m_Dir), &files, "", wxDIR_FILES | wxDIR_HIDDEN),
              1u);
    // The text's strokes are lines an OBJ file holds.
    EXPECT_TRUE(exported(Commands::ExportObj, objPath));
    EXPECT_TRUE(AssimpInfo(objPath).imported);
}

// The tables' cases start afresh with SetUp, each in a folder of its own: the folder of the
// case before goes, so that a run leaves none of its files behind.
TEST_F(Importers, AFreshStartRemovesTheFolderOfTheCaseBefore) {
    const std::string before = m_Dir;
    Shape(Commands::NewTetrahedron);
    ASSERT_TRUE(W().OnExportScene(Commands::ExportObj, wxString::FromUTF8(File("scene.obj")),
                                  GeometryCapture::Start));
    SetUp();
    EXPECT_FALSE(wxDirExists(wxString::FromUTF8(before))) << before;
    EXPECT_NE(m_Dir, before);
    EXPECT_TRUE(wxDirExists(wxString::FromUTF8(m_Dir))) << m_Dir;
}
