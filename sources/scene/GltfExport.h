// The scene's geometry as glTF 2.0, the format viewers, web pages and game engines read:
// a .gltf (JSON) with its .bin, or one binary .glb.
#pragma once

#include <wx/string.h>

#include "scene/GeometrySource.h"
#include "scene/SceneExport.h"

class World;

namespace SceneExport {

// Every object but the axis, in list order, as one node named as the object selector names
// it; an object that draws something has a mesh of the same name: its triangles (mode 4,
// with normals from its faces) and its lines (stroke text, a surface that is a curve; mode
// 1), in scene units, POSITION with its bounds, and a material of its own with the object's
// colour (alpha BLEND below full opacity; two-sided where the shape is open). Both files
// are replaced only when both are written completely.
bool WriteGltf(World& world, GeometrySource& capture, const wxString& path, Summary& summary,
               wxString& reason);

}  // namespace SceneExport
