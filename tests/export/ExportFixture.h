// Scenes exported as OBJ and STL by the World on the offscreen context, the files read back
// and handed to real importers (assimp, admesh), whose reports are parsed here.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wx/string.h>

#include "SceneTest.h"

class Box;
class Surface;

// An OBJ file and its MTL read back: what the tests draw and count.
struct ObjFile {
    struct Object {
        std::string name, material;
        std::vector<std::array<int, 3>> faces;  // vertex indices from 0
        std::vector<std::vector<int>> lines;    // polylines, vertex indices from 0
        std::vector<int> vertices;              // the vertices defined under this object
    };
    struct Material {
        float kd[3] = {-1, -1, -1};
        float d = -1;
    };
    std::string mtllib;
    std::vector<std::array<float, 3>> vertices;
    std::vector<Object> objects;
    std::map<std::string, Material> materials;
    bool ok = false;
};
ObjFile ReadObj(const std::string& path);

// A binary STL read back.
struct StlFile {
    std::string header;
    std::vector<std::array<float, 12>> facets;  // normal, then three vertices
    bool ok = false;
};
StlFile ReadStl(const std::string& path);

// A command's standard output and error, and its exit status.
struct Run {
    std::string out;
    int status = -1;
};
Run RunCommand(const std::string& command);

// What `assimp info` reports of a file: the import status and each mesh's counts.
struct AssimpMesh {
    std::string name;
    int vertices = 0, faces = 0;
    std::string types;
};
struct AssimpReport {
    bool imported = false;
    int meshes = -1, vertices = -1, faces = -1;
    std::vector<AssimpMesh> perMesh;
    std::string text;
};
AssimpReport AssimpInfo(const std::string& path);

// What admesh reports of an STL file.
struct AdmeshReport {
    bool read = false;
    int facets = -1, disconnected = -1, degenerate = -1, reversed = -1, backwards = -1, parts = -1,
        normalsFixed = -1;
    double volume = 0;
    std::string text;
};
AdmeshReport Admesh(const std::string& path);

class ExportFixture : public SceneTest<1024, 768> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in this test's own folder.
    std::string File(const std::string& name) const { return m_Dir + "/" + name; }
    // A new shape by its command code, placed, turned and coloured as the table wants it.
    Box* Shape(int code);
    // A new surface (command 1 or 2) with n points on a curved sheet.
    Surface* SurfaceWith(int code, int n);

    std::string m_Dir;
};
