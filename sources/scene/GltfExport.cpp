// Writing the scene's captured geometry as glTF 2.0. The binary data (positions, normals,
// indices) goes to the .bin block by block as each object is captured; the JSON, a few
// lines per object, is gathered and written at the end, when every offset is known. A .glb
// holds its JSON before its binary data, so there the binary data is kept until the end.
#include "scene/GltfExport.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

#include "document/ReplacingFile.h"
#include "objects/Object.h"
#include "scene/ExportParts.h"
#include "scene/World.h"

namespace SceneExport {

namespace {

// glTF's codes: what an accessor's components are, where a buffer view is bound, and how a
// primitive's indices are drawn.
constexpr int kFloat = 5126, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr int kLines = 1, kTriangles = 4;
constexpr std::uint32_t kUnused = 0xFFFFFFFFu;

void Append(std::string& out, float v) {
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void Append(std::string& out, size_t v) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// A JSON string of the text's UTF-8.
void AppendString(std::string& out, const wxString& text) {
    out += '"';
    const wxScopedCharBuffer utf8 = text.utf8_str();
    for (const char* p = utf8.data(); p && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// A file's name as a URI relative to its folder: every byte but the unreserved characters
// percent-encoded (spaces, and the UTF-8 of letters beyond ASCII).
std::string RelativeUri(const wxString& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri;
    const wxString name = wxFileName(path).GetFullName();
    const wxScopedCharBuffer utf8 = name.utf8_str();
    for (const char* p = utf8.data(); p && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// glTF's colours are linear; the view's are the display's (sRGB) values.
float LinearFromDisplay(int channel) {
    const double c = channel / 255.0;
    return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

// The vertices a primitive uses, in the order of first use, and its indices renumbered
// into them.
void Compact(const std::vector<std::uint32_t>& indices, size_t vertices,
             std::vector<std::uint32_t>& used, std::vector<std::uint32_t>& renumbered) {
    std::vector<std::uint32_t> number(vertices, kUnused);
    used.clear();
    renumbered.clear();
    renumbered.reserve(indices.size());
    for (std::uint32_t i : indices) {
        if (number[i] == kUnused) {
            number[i] = static_cast<std::uint32_t>(used.size());
            used.push_back(i);
        }
        renumbered.push_back(number[i]);
    }
}

// The JSON of the whole file and the binary data's layout, gathered object by object.
class GltfJson {
public:
    explicit GltfJson(Block& bin) : m_Bin(bin) {}

    // One node for the object, with a mesh and a material when it draws anything.
    void Add(const Box& box, const ObjectGeometry& g, bool open, Summary& summary) {
        const wxString name = World::SelectorEntry(box);
        Separate(m_Nodes, m_NodeCount++);
        m_Nodes += "{\"name\":";
        AppendString(m_Nodes, name);
        if (!g.IsEmpty()) {
            m_Nodes += ",\"mesh\":";
            Append(m_Nodes, m_MeshCount);
            AddMesh(box, name, g, open, summary);
        }
        m_Nodes += '}';
    }

    bool HasMeshes() const { return m_MeshCount > 0; }
    size_t BinarySize() const { return m_Offset; }

    // The JSON, with the buffer's uri when the binary data is a file of its own.
    std::string Json(const std::string& uri) const {
        std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"ZORVShape\"},";
        json += "\"scene\":0,\"scenes\":[{\"nodes\":[";
        for (size_t i = 0; i < m_NodeCount; ++i) {
            if (i > 0)
                json += ',';
            Append(json, i);
        }
        json += "]}],\"nodes\":[" + m_Nodes + "],\"meshes\":[" + m_Meshes + "],\"materials\":[" +
                m_Materials + "],\"accessors\":[" + m_Accessors + "],\"bufferViews\":[" + m_Views +
                "],\"buffers\":[{\"byteLength\":";
        Append(json, m_Offset);
        if (!uri.empty())
            json += ",\"uri\":\"" + uri + "\"";
        json += "}]}";
        return json;
    }

private:
    static void Separate(std::string& list, size_t count) {
        if (count > 0)
            list += ',';
    }

    void AddMesh(const Box& box, const wxString& name, const ObjectGeometry& g, bool open,
                 Summary& summary) {
        const size_t material = m_MeshCount;  // one of each per object that draws
        Separate(m_Materials, m_MeshCount);
        m_Materials += "{\"name\":";
        AppendString(m_Materials, name);
        m_Materials += ",\"pbrMetallicRoughness\":{\"baseColorFactor\":[";
        Append(m_Materials, LinearFromDisplay(box.m_Color.Red()));
        m_Materials += ',';
        Append(m_Materials, LinearFromDisplay(box.m_Color.Green()));
        m_Materials += ',';
        Append(m_Materials, LinearFromDisplay(box.m_Color.Blue()));
        m_Materials += ',';
        Append(m_Materials, static_cast<float>(box.m_Alpha / 100.0));
        // A plain colour: no metal, no gloss.
        m_Materials += "],\"metallicFactor\":0,\"roughnessFactor\":1}";
        if (box.m_Alpha < 100)
            m_Materials += ",\"alphaMode\":\"BLEND\"";
        // An open shape is seen from both sides, as the view shows it.
        if (open || !g.HasSurface())
            m_Materials += ",\"doubleSided\":true";
        m_Materials += '}';

        Separate(m_Meshes, m_MeshCount++);
        m_Meshes += "{\"name\":";
        AppendString(m_Meshes, name);
        m_Meshes += ",\"primitives\":[";
        bool first = true;
        std::vector<std::uint32_t> used, indices;
        if (g.HasSurface()) {
            Compact(g.triangles, g.VertexCount(), used, indices);
            const size_t positions = Positions(g, used);
            const size_t normals = Normals(g, used, indices);
            const size_t elements = Indices(indices);
            m_Meshes += "{\"attributes\":{\"POSITION\":";
            Append(m_Meshes, positions);
            m_Meshes += ",\"NORMAL\":";
            Append(m_Meshes, normals);
            Primitive(elements, material, kTriangles);
            first = false;
            summary.triangles += g.TriangleCount();
        }
        if (!g.lines.empty()) {
            // Each polyline as its segments.
            std::vector<std::uint32_t> segments;
            for (size_t i = 0; i < g.lines.size();) {
                const std::uint32_t n = g.lines[i++];
                for (std::uint32_t k = 0; k + 1 < n; ++k)
                    segments.insert(segments.end(), {g.lines[i + k], g.lines[i + k + 1]});
                i += n;
            }
            Compact(segments, g.VertexCount(), used, indices);
            const size_t positions = Positions(g, used);
            const size_t elements = Indices(indices);
            if (!first)
                m_Meshes += ',';
            m_Meshes += "{\"attributes\":{\"POSITION\":";
            Append(m_Meshes, positions);
            Primitive(elements, material, kLines);
            summary.lines += segments.size() / 2;
        }
        m_Meshes += "]}";
    }

    // Appends key (the JSON up to the value) and the number.
    static void Member(std::string& out, const char* key, size_t value) {
        out += key;
        Append(out, value);
    }

    void Primitive(size_t indices, size_t material, int mode) {
        Member(m_Meshes, "},\"indices\":", indices);
        Member(m_Meshes, ",\"material\":", material);
        Member(m_Meshes, ",\"mode\":", static_cast<size_t>(mode));
        m_Meshes += '}';
    }

    // A buffer view of the bytes written since offset; its index.
    size_t View(size_t offset, int target) {
        Separate(m_Views, m_ViewCount);
        Member(m_Views, "{\"buffer\":0,\"byteOffset\":", offset);
        Member(m_Views, ",\"byteLength\":", m_Offset - offset);
        Member(m_Views, ",\"target\":", static_cast<size_t>(target));
        m_Views += '}';
        return m_ViewCount++;
    }

    // An accessor of count elements in view; its index. The bounds only for positions.
    size_t Accessor(size_t view, int component, size_t count, const char* type,
                    const float* min = nullptr, const float* max = nullptr) {
        Separate(m_Accessors, m_AccessorCount);
        Member(m_Accessors, "{\"bufferView\":", view);
        Member(m_Accessors, ",\"componentType\":", static_cast<size_t>(component));
        Member(m_Accessors, ",\"count\":", count);
        m_Accessors += ",\"type\":\"";
        m_Accessors += type;
        m_Accessors += '"';
        if (min && max) {
            for (int b = 0; b < 2; ++b) {
                m_Accessors += b == 0 ? ",\"min\":[" : ",\"max\":[";
                const float* bound = b == 0 ? min : max;
                for (int k = 0; k < 3; ++k) {
                    if (k > 0)
                        m_Accessors += ',';
                    Append(m_Accessors, bound[k]);
                }
                m_Accessors += ']';
            }
        }
        m_Accessors += '}';
        return m_AccessorCount++;
    }

    void Float(float v) {
        m_Bin.Float32(v);
        m_Offset += 4;
    }

    size_t Positions(const ObjectGeometry& g, const std::vector<std::uint32_t>& used) {
        const size_t offset = m_Offset;
        float min[3], max[3];
        for (size_t i = 0; i < used.size(); ++i) {
            const float* p = &g.vertices[3 * size_t(used[i])];
            for (int k = 0; k < 3; ++k) {
                min[k] = i == 0 ? p[k] : std::fmin(min[k], p[k]);
                max[k] = i == 0 ? p[k] : std::fmax(max[k], p[k]);
                Float(p[k]);
            }
        }
        return Accessor(View(offset, kArrayBuffer), kFloat, used.size(), "VEC3", min, max);
    }

    // Each vertex's normal: the sum of its triangles' normals weighted by their areas, made
    // unit length; a vertex of triangles without area points along +z.
    size_t Normals(const ObjectGeometry& g, const std::vector<std::uint32_t>& used,
                   const std::vector<std::uint32_t>& triangles) {
        std::vector<double> sum(3 * used.size(), 0.0);
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const float* a = &g.vertices[3 * size_t(used[triangles[t]])];
            const float* b = &g.vertices[3 * size_t(used[triangles[t + 1]])];
            const float* c = &g.vertices[3 * size_t(used[triangles[t + 2]])];
            const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
            const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                 u[0] * w[1] - u[1] * w[0]};
            for (size_t k = 0; k < 3; ++k)
                for (int d = 0; d < 3; ++d)
                    sum[3 * size_t(triangles[t + k]) + d] += n[d];
        }
        const size_t offset = m_Offset;
        for (size_t i = 0; i < used.size(); ++i) {
            const double* n = &sum[3 * i];
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int d = 0; d < 3; ++d)
                Float(length > 0.0 ? static_cast<float>(n[d] / length) : d == 2 ? 1.0f : 0.0f);
        }
        return Accessor(View(offset, kArrayBuffer), kFloat, used.size(), "VEC3");
    }

    size_t Indices(const std::vector<std::uint32_t>& indices) {
        const size_t offset = m_Offset;
        for (std::uint32_t i : indices) {
            m_Bin.Uint32(i);
            m_Offset += 4;
        }
        return Accessor(View(offset, kElementArrayBuffer), kUnsignedInt, indices.size(), "SCALAR");
    }

    Block& m_Bin;
    size_t m_Offset = 0;  // bytes of binary data so far
    size_t m_NodeCount = 0, m_MeshCount = 0, m_ViewCount = 0, m_AccessorCount = 0;
    std::string m_Nodes, m_Meshes, m_Materials, m_Accessors, m_Views;
};

// Pads text to a multiple of four bytes, as a .glb's chunks must be.
void Pad(std::string& text, char with) {
    text.append((4 - text.size() % 4) % 4, with);
}

}  // namespace

bool WriteGltf(World& world, GeometrySource& capture, const wxString& path, Summary& summary,
               wxString& reason) {
    const bool binary = IsBinaryGltf(path);
    const wxString binPath = BufferPath(path);
    Document::ReplacingFile file, binFile;
    if ((!binary && !binFile.Create(binPath, reason)) || !file.Create(path, reason))
        return false;

    Block bin(binary ? nullptr : &binFile);
    GltfJson gltf(bin);
    ObjectGeometry g;
    const bool objects = ForEachObject(world, [&](Box& box) {
        bool open = false;
        if (!Take(capture, box, g, summary, &open))
            return CaptureFailed(box, reason);
        gltf.Add(box, g, open, summary);
        ++summary.objects;
        return bin.Flush(reason);
    });
    if (!objects || !bin.Flush(reason, true))
        return false;
    if (!gltf.HasMeshes())
        return NothingToExport(summary, reason,
                               _("There is nothing to export: no object of the scene draws "
                                 "anything."));

    std::string json = gltf.Json(binary ? std::string() : RelativeUri(binPath));
    if (!binary)
        return file.Write(json.data(), json.size(), reason) && binFile.Commit(reason) &&
               file.Commit(reason);

    // The header, the JSON chunk (padded with spaces) and the binary chunk (with zeros).
    Pad(json, ' ');
    std::string& data = bin.Data();
    Pad(data, '\0');
    Block head(&file);
    head.Text("glTF");
    head.Uint32(2);
    head.Uint32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + data.size()));
    head.Uint32(static_cast<std::uint32_t>(json.size()));
    head.Text("JSON");
    head.Data() += json;
    head.Uint32(static_cast<std::uint32_t>(data.size()));
    head.Data().append("BIN\0", 4);
    if (12 + 8 + json.size() + 8 + data.size() > 0xFFFFFFFFu) {
        reason = _("the scene is larger than a .glb file can hold");
        return false;
    }
    return head.Flush(reason, true) && file.Write(data.data(), data.size(), reason) &&
           file.Commit(reason);
}

}  // namespace SceneExport
