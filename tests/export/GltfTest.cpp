// The scene as glTF 2.0, read by programs nobody here wrote: the Khronos glTF validator finds
// no error in the export of any object kind, as .gltf with its .bin and as .glb, and assimp
// reads from it the meshes it reads from the OBJ export of the same scene, with their counts.
#include <wx/colour.h>
#include <wx/dir.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "objects/Object.h"
#include "render/GeometryCapture.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "surfaces/Surface.h"

namespace {

// The JSON of a .gltf, or the JSON chunk of a .glb.
std::string Json(const std::string& path) {
    const std::string bytes = TestFiles::Read(wxString::FromUTF8(path));
    if (bytes.compare(0, 4, "glTF") != 0)
        return bytes;
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    return bytes.substr(20, length);
}

struct Kind {
    const char* name;
    int code;
    int points;  // control points of a surface
};

const Kind kKinds[] = {
    {"Sphere", Commands::NewSphere, 0},
    {"Cylinder", Commands::NewCylinder, 0},
    {"Cone", Commands::NewCone, 0},
    {"Teapot", Commands::NewTeapot, 0},
    {"Tetrahedron", Commands::NewTetrahedron, 0},
    {"Octahedron", Commands::NewOctahedron, 0},
    {"Dodecahedron", Commands::NewDodecahedron, 0},
    {"Icosahedron", Commands::NewIcosahedron, 0},
    {"RhombicDodecahedron", Commands::NewRhombicDodecahedron, 0},
    {"Torus", Commands::NewTorus, 0},
    {"Text", 0, 0},
    {"BEZIER 8", Commands::NewBezier, 8},  // one row of points: a curve, drawn as lines
    {"BEZIER 64", Commands::NewBezier, 64},
    {"NURBS 16", Commands::NewNurbs, 16},
    {"NURBS 64", Commands::NewNurbs, 64},
};

}  // namespace

class Gltf : public ExportFixture {
protected:
    void Add(const Kind& kind) {
        if (kind.code == 0) {
            W().OnText("Zorv <&> \"glTF\"");
            return;
        }
        Box* obj = kind.points ? SurfaceWith(kind.code, kind.points) : Shape(kind.code);
        obj->SetColor(wxColour(200, 40, 90));
        obj->SetAlpha(70);
    }
    bool Export(const std::string& path, int id = Commands::ExportGltf) {
        return W().OnExportScene(id, wxString::FromUTF8(path), GeometryCapture::Start);
    }
};

TEST_F(Gltf, TheValidatorFindsNoErrorInAnyKind) {
    // Every kind starts afresh (SetUp) and the validator reads all the files at the end: they
    // go to a folder that outlives the kinds' own.
    const TempDir kept("zorvgltf");
    std::vector<std::string> files;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SetUp();
        Add(kind);
        std::string name = kind.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        const std::string base = kept.File(wxString::FromUTF8(name)).utf8_string();
        for (const char* extension : {".gltf", ".glb"}) {
            ASSERT_TRUE(Export(base + extension)) << m_View.Field(4);
            files.push_back(base + extension);
        }
        EXPECT_TRUE(wxFileExists(wxString::FromUTF8(base + ".bin")));
    }
    const GltfValidation report = ValidateGltf(files);
    ASSERT_TRUE(report.ran) << "the glTF validator did not run (the test gltf_validator "
                               "installs it):\n"
                            << report.text;
    for (const GltfReport& file : report.files) {
        EXPECT_EQ(file.errors, 0) << file.text;
        EXPECT_EQ(file.warnings, 0) << file.text;
    }
}

// assimp finds in the glTF the meshes it finds in the OBJ of the same scene, each with the
// same vertices and faces; a text's strokes, and a surface that is a curve, are lines.
TEST_F(Gltf, AssimpReadsTheMeshesAndCountsOfTheObj) {
    for (const Kind& kind : kKinds)
        if (kind.points != 64)
            Add(kind);
    ASSERT_TRUE(Export(File("scene.obj"), Commands::ExportObj));
    ASSERT_TRUE(Export(File("scene.gltf")));
    EXPECT_TRUE(m_View.Field(4).StartsWith("Scene exported as glTF: 13 objects, "))
        << m_View.Field(4);
    ASSERT_TRUE(Export(File("scene.glb")));
    const AssimpReport obj = AssimpInfo(File("scene.obj"));
    ASSERT_TRUE(obj.imported) << obj.text;
    ASSERT_EQ(obj.perMesh.size(), 13u) << obj.text;
    for (const char* file : {"scene.gltf", "scene.glb"}) {
        SCOPED_TRACE(file);
        const AssimpReport gltf = AssimpInfo(File(file));
        ASSERT_TRUE(gltf.imported) << gltf.text;
        ASSERT_EQ(gltf.perMesh.size(), obj.perMesh.size()) << gltf.text;
        for (size_t i = 0; i < obj.perMesh.size(); ++i) {
            SCOPED_TRACE(obj.perMesh[i].name);
            EXPECT_EQ(gltf.perMesh[i].name, obj.perMesh[i].name);
            EXPECT_EQ(gltf.perMesh[i].vertices, obj.perMesh[i].vertices);
            EXPECT_EQ(gltf.perMesh[i].faces, obj.perMesh[i].faces);
            EXPECT_EQ(gltf.perMesh[i].types, obj.perMesh[i].types);
        }
    }
}

// One node per object named as the selector names it, a material of its own with the
// object's colour (in glTF's linear values) and BLEND only below full opacity; lines as mode
// 1; the positions with their bounds.
TEST_F(Gltf, NodesAndMaterialsFollowTheObjects) {
    Box* opaque = Shape(Commands::NewSphere);
    opaque->SetColor(wxColour(255, 0, 0));
    Box* clear = Shape(Commands::NewTetrahedron);
    clear->SetColor(wxColour(0, 0, 255));
    clear->SetAlpha(50);
    W().OnText("T");
    ASSERT_TRUE(Export(File("scene.gltf")));
    const std::string json = Json(File("scene.gltf"));
    EXPECT_NE(
        json.find(
            R"("nodes":[{"name":"Sphere::1","mesh":0},{"name":"Tetrahedron::2","mesh":1},{"name":"Text::3","mesh":2}])"),
        std::string::npos)
        << json;
    EXPECT_NE(
        json.find(
            R"({"name":"Sphere::1","pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1],"metallicFactor":0,"roughnessFactor":1}})"),
        std::string::npos)
        << json;
    EXPECT_NE(
        json.find(
            R"({"name":"Tetrahedron::2","pbrMetallicRoughness":{"baseColorFactor":[0,0,1,0.5],"metallicFactor":0,"roughnessFactor":1},"alphaMode":"BLEND"})"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("material":2,"mode":1})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("uri":"scene.bin")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("type":"VEC3","min":[)"), std::string::npos) << json;
    EXPECT_EQ(m_View.Field(4), "Scene exported as glTF: 3 objects, 1744 triangles, 2 lines")
        << m_View.Field(4);
}

// Nothing to export writes neither file; a .bin that cannot be written leaves the .gltf as it
// was (both files are replaced, or neither).
TEST_F(Gltf, BothFilesOrNeither) {
    EXPECT_FALSE(Export(File("empty.gltf")));
    EXPECT_EQ(m_View.Field(4), "Nothing exported");
    Shape(Commands::NewSphere);
    TestFiles::Write(wxString::FromUTF8(File("scene.gltf")), "kept");
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(File("scene.bin"))));
    EXPECT_FALSE(Export(File("scene.gltf")));
    EXPECT_EQ(m_View.Field(4), "Error when exporting");
    EXPECT_EQ(TestFiles::Read(wxString::FromUTF8(File("scene.gltf"))), "kept");
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(wxString::FromUTF8(m_Dir), &files, "", wxDIR_FILES | wxDIR_HIDDEN),
              1u);
}
