// The scene's geometry as files other programs read: Wavefront OBJ with its MTL materials,
// and binary STL. What is written is what the view draws, taken from the geometry source the
// caller starts (render/GeometryCapture: captured from OpenGL), in scene units.
#pragma once

#include <cstddef>

#include <wx/string.h>

#include "scene/GeometrySource.h"

class World;

namespace SceneExport {

struct Summary {
    int objects = 0;       // objects written
    size_t triangles = 0;  // triangles written
    size_t lines = 0;      // line segments written (glTF)
    int leftOut = 0;       // objects without a surface, which STL cannot hold
    int open = 0;          // objects with a surface that encloses no solid
    bool nothing = false;  // nothing the format holds: no file was written
};

// Every object of the world but the axis, in list order, taken from a source made with start
// for the world's pan and zoom, which lives while the files are written.
// OBJ: one object per scene object named as the object selector names it, its triangles
// as faces and its line-only drawing as polylines, and beside it (the same name with the
// extension .mtl) one material per object with its colour and opacity. STL: one binary
// solid of every object's triangles. glTF (Commands::ExportGltf, GltfExport): a .gltf with its
// .bin, or one .glb when path ends so; one node per object. Each object's positions that rounding
// left apart are one vertex, and its triangles face one way, outward where it is a closed solid
// (MeshCleanup). Files are replaced only when written completely; false with the reason
// otherwise. A scene with nothing the format holds (no geometry at all, or for STL no
// surface) writes no file: false with summary.nothing set and the reason.
bool Write(World& world, int id, const wxString& path, const GeometrySource::Start& start,
           Summary& summary, wxString& reason);

// The material file written beside an OBJ file.
wxString MaterialPath(const wxString& objPath);
// The binary buffer written beside a glTF file (not for a .glb, which holds its own).
wxString BufferPath(const wxString& gltfPath);
// Whether a glTF export to path writes the binary form (.glb) rather than .gltf and .bin.
bool IsBinaryGltf(const wxString& path);

}  // namespace SceneExport
