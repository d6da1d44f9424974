// Writing the scene's captured geometry as OBJ + MTL or binary STL (glTF: GltfExport). Objects are
// captured and written one at a time into a block that goes to the file whenever it is full, so a
// large scene's geometry is never held whole.
#include "scene/SceneExport.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/intl.h>

#include "document/ReplacingFile.h"
#include "objects/Object.h"
#include "scene/Commands.h"
#include "scene/ExportParts.h"
#include "scene/GeometrySource.h"
#include "scene/GltfExport.h"
#include "scene/World.h"

namespace SceneExport {

namespace {

// Scales the 0 to 255 colour channels and the percent opacity to 0 to 1: a colour of 255, 128, 0
// at 50 percent gives Kd 1, about 0.502, 0 and d 0.5.
void Colour(Block& out, const Object& obj) {
    out.Text("Kd ");
    out.Number(obj.m_Color.Red() / 255.0f);
    out.Text(" ");
    out.Number(obj.m_Color.Green() / 255.0f);
    out.Text(" ");
    out.Number(obj.m_Color.Blue() / 255.0f);
    out.Text("\nd ");
    out.Number(obj.m_Alpha / 100.0f);
    out.Text("\n");
}

// Passes over the objects twice, first for the materials, then for the geometry. Both files are
// committed only on the last line, so every earlier return leaves them uncommitted.
bool WriteObj(World& world, GeometrySource& capture, const wxString& path, Summary& summary,
              wxString& reason) {
    const wxString mtlPath = MaterialPath(path);
    Document::ReplacingFile objFile, mtlFile;
    if (!mtlFile.Create(mtlPath, reason) || !objFile.Create(path, reason))
        return false;

    Block mtl(&mtlFile);
    mtl.Text("# ZORVShape scene materials: one per object, its colour and opacity\n");
    const bool materials = ForEachObject(world, [&](Box& obj) {
        mtl.Text("\nnewmtl ");
        // The name must come from the same call as the usemtl line below, or the object would
        // refer to a material that the MTL file does not define.
        mtl.Text(World::SelectorEntry(obj));
        mtl.Text("\n");
        Colour(mtl, obj);
        return mtl.Flush(reason);
    });
    if (!materials || !mtl.Flush(reason, true))
        return false;

    Block obj(&objFile);
    obj.Text("# ZORVShape scene, in scene units\nmtllib ");
    obj.Text(wxFileName(mtlPath).GetFullName());
    obj.Text("\n");
    ObjectGeometry g;
    size_t base = 1;  // OBJ counts vertices from 1 across the whole file
    const bool objects = ForEachObject(world, [&](Box& box) {
        if (!Take(capture, box, g, summary))
            return CaptureFailed(box, reason);
        const wxString name = World::SelectorEntry(box);
        obj.Text("\no ");
        obj.Text(name);
        obj.Text("\nusemtl ");
        obj.Text(name);
        obj.Text("\n");
        for (size_t i = 0; i < g.vertices.size(); i += 3) {
            obj.Text("v ");
            obj.Number(g.vertices[i]);
            obj.Text(" ");
            obj.Number(g.vertices[i + 1]);
            obj.Text(" ");
            obj.Number(g.vertices[i + 2]);
            obj.Text("\n");
        }
        for (size_t i = 0; i < g.triangles.size(); i += 3) {
            obj.Text("f ");
            // Indices in g start at 0 for each object, while OBJ numbers run through the file.
            // After a first object of 8 vertices base is 9, so index 0 of the second is written as
            // 9.
            obj.Number(base + g.triangles[i]);
            obj.Text(" ");
            obj.Number(base + g.triangles[i + 1]);
            obj.Text(" ");
            obj.Number(base + g.triangles[i + 2]);
            obj.Text("\n");
        }
        // g.lines holds runs, each a count followed by that many indices: 3, 0, 1, 2, 2, 4, 5 with
        // base 1 gives "l 1 2 3" and "l 5 6". The loop header has no step because the body
        // advances i.
        for (size_t i = 0; i < g.lines.size();) {
            const size_t n = g.lines[i++];
            obj.Text("l");
            for (size_t k = 0; k < n; ++k) {
                obj.Text(" ");
                obj.Number(base + g.lines[i++]);
            }
            obj.Text("\n");
        }
        // Moves on only after the faces and lines are written, since both are numbered from this
        // object's own base.
        base += g.VertexCount();
        ++summary.objects;
        summary.triangles += g.TriangleCount();
        return obj.Flush(reason);
    });
    if (!objects || !obj.Flush(reason, true))
        return false;
    // base has not moved, so no object brought a vertex. Returning here, before the commits, keeps
    // an empty scene from replacing files.
    if (base == 1)
        return NothingToExport(summary, reason,
                               _("There is nothing to export: no object of the scene draws "
                                 "anything."));
    // The material file goes first, so the OBJ that names it is committed only once that has
    // succeeded.
    return mtlFile.Commit(reason) && objFile.Commit(reason);
}

// Writes all triangles in one pass. Their number is known only afterwards, so a zero holds its
// place behind the header and is overwritten at the end.
bool WriteStl(World& world, GeometrySource& capture, const wxString& path, Summary& summary,
              wxString& reason) {
    Document::ReplacingFile file;
    if (!file.Create(path, reason))
        return false;
    Block out(&file);
    // 80 bytes of header that must not begin with "solid" (the mark of ASCII STL), then
    // the triangle count, completed at the end.
    std::string header = "ZORVShape scene, binary STL, scene units";
    // Padding to exactly 80 bytes puts the count at offset 80, where WriteAt patches it below, and
    // the first triangle at 84.
    header.resize(80, ' ');
    out.Data().append(header);
    out.Uint32(0);
    ObjectGeometry g;
    const bool objects = ForEachObject(world, [&](Box& box) {
        if (!Take(capture, box, g, summary))
            return CaptureFailed(box, reason);
        // An object with lines only is counted and skipped; returning true lets the export go on
        // with the next one.
        if (!g.HasSurface()) {
            ++summary.leftOut;
            return true;
        }
        const float* v = g.vertices.data();
        for (size_t i = 0; i < g.triangles.size(); i += 3) {
            // Indices count vertices of three floats each, so index 5 starts at float 15.
            const float* a = v + 3 * size_t(g.triangles[i]);
            const float* b = v + 3 * size_t(g.triangles[i + 1]);
            const float* c = v + 3 * size_t(g.triangles[i + 2]);
            // The normal from the winding, counter-clockwise seen from outside (MeshCleanup
            // turned a closed solid so).
            const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
            const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
            // The cross product of the edges from a to b and a to c. For a = (0, 0, 0), b = (1, 0,
            // 0), c = (0, 1, 0) it is (0, 0, 1), facing a viewer who sees the corners
            // counter-clockwise.
            double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                           u[0] * w[1] - u[1] * w[0]};
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A triangle without area has length 0; it gets the normal (0, 0, 0) instead of a
            // division by zero.
            for (double& x : n)
                x = length > 0.0 ? x / length : 0.0;
            for (double x : n)
                out.Float32(static_cast<float>(x));
            for (const float* p : {a, b, c})
                for (int k = 0; k < 3; ++k)
                    out.Float32(p[k]);
            // Closes a record of 50 bytes: 12 for the normal, 36 for the corners and these 2.
            // Readers step by that size, so it must not vary.
            out.Data().append(2, '\0');  // attribute byte count
        }
        ++summary.objects;
        summary.triangles += g.TriangleCount();
        return out.Flush(reason);
    });
    if (!objects || !out.Flush(reason, true))
        return false;
    if (summary.triangles == 0)
        return NothingToExport(summary, reason,
                               _("There is nothing to export: an STL file holds surfaces only, "
                                 "and no object of the scene has one."));
    // The format's count has 32 bits: 4294967295 triangles still fit, and one more would wrap to 0
    // in the cast below.
    if (summary.triangles > 0xFFFFFFFFu) {
        reason = _("the scene has more triangles than an STL file can count");
        return false;
    }
    // This block only encodes the number as Uint32 did for the placeholder; its 4 bytes go out
    // through WriteAt. The full flush of out has to come first, so that the placeholder is already
    // in the file.
    Block patch(&file);
    patch.Uint32(static_cast<std::uint32_t>(summary.triangles));
    if (!file.WriteAt(80, patch.Data().data(), 4, reason))
        return false;
    return file.Commit(reason);
}

}  // namespace

namespace {

// The file beside path with the extension extension, never path itself.
wxString Beside(const wxString& path, const char* extension) {
    wxFileName name(path);
    // "scene.obj" becomes "scene.mtl", but a path already ending in the extension, in any case,
    // gets it appended: "scene.MTL" gives "scene.MTL.mtl". Otherwise both outputs could land in
    // one file.
    if (name.GetExt().Lower() == extension)
        return path + "." + extension;
    name.SetExt(extension);
    return name.GetFullPath();
}

}  // namespace

wxString MaterialPath(const wxString& objPath) {
    return Beside(objPath, "mtl");
}

wxString BufferPath(const wxString& gltfPath) {
    return Beside(gltfPath, "bin");
}

bool IsBinaryGltf(const wxString& path) {
    return wxFileName(path).GetExt().Lower() == "glb";
}

bool Write(World& world, int id, const wxString& path, const GeometrySource::Start& start,
           Summary& summary, wxString& reason) {
    // Cleared first, so that a reused summary does not add to old counts and an empty reason at
    // the end means that the writer gave none.
    summary = Summary();
    reason.clear();
    if (id != Commands::ExportObj && id != Commands::ExportStl && id != Commands::ExportGltf)
        return false;
    const std::unique_ptr<GeometrySource> capture =
        start(world.m_CenterX, world.m_CenterY, world.m_Zoom);
    // Checked before a writer runs, so a context that cannot capture leads to no file being
    // created.
    if (!capture->IsReady()) {
        reason = _("the OpenGL context offers no framebuffer object to capture the scene in");
        return false;
    }
    const bool ok = id == Commands::ExportObj   ? WriteObj(world, *capture, path, summary, reason)
                    : id == Commands::ExportStl ? WriteStl(world, *capture, path, summary, reason)
                                                : WriteGltf(world, *capture, path, summary, reason);
    if (!ok && reason.empty())
        reason = _("the file could not be written");
    return ok;
}

}  // namespace SceneExport
