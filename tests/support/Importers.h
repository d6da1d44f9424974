// Files the scene export writes, read back, and the real importers that read them
// (assimp, admesh) run on them, with what they report parsed.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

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
// admesh's check of the facets' directions alone (-d): without its repairs (holes filled with
// facets of its own, which it then turns), the facets it reverses are the file's own.
AdmeshReport AdmeshDirections(const std::string& path);

// What the Khronos glTF validator reports of each file (scripts/gltf-validate.js, run by
// node): its counts of errors and warnings, and its messages. ran is false when the
// validator could not be run (not installed: the test gltf_validator installs it).
struct GltfReport {
    std::string file;
    int errors = -1, warnings = -1;
    std::string text;  // the report's line, messages included
};
struct GltfValidation {
    bool ran = false;
    std::vector<GltfReport> files;
    std::string text;
};
GltfValidation ValidateGltf(const std::vector<std::string>& paths);
