// What the scene export's writers (SceneExport: OBJ, STL; GltfExport: glTF) share: the block
// a file's bytes gather in, the objects that are exported, and each object's geometry as the
// files take it.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/string.h>

#include "document/ReplacingFile.h"
#include "scene/Axis.h"
#include "scene/GeometrySource.h"
#include "scene/SceneExport.h"
#include "scene/World.h"

class Box;

namespace SceneExport {

constexpr size_t kBlock = 1 << 20;

// Text or bytes gathered for one file and written block by block; without a file (the body
// of a file whose head is known only at the end) everything is kept.
class Block {
public:
    explicit Block(Document::ReplacingFile* file) : m_File(file) { m_Data.reserve(kBlock + 4096); }

    std::string& Data() { return m_Data; }
    bool Flush(wxString& reason, bool always = false) {
        if (!m_File || (m_Data.size() < kBlock && !always))
            return true;
        const bool ok = m_File->Write(m_Data.data(), m_Data.size(), reason);
        m_Data.clear();
        return ok;
    }

    void Text(const char* s) { m_Data.append(s); }
    void Text(const wxString& s) { m_Data.append(s.utf8_str().data()); }
    // The shortest text that reads back as the same float.
    void Number(float v) {
        char buffer[32];
        m_Data.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
    void Number(size_t v) {
        char buffer[24];
        m_Data.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
    void Float32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Uint32(bits);
    }
    void Uint32(std::uint32_t v) {  // little-endian, whatever the host
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                           char(v >> 24)};
        m_Data.append(b, 4);
    }

private:
    Document::ReplacingFile* m_File;
    std::string m_Data;
};

// The objects of the scene that are exported: every one but the axis.
template <typename F>
bool ForEachObject(World& world, F&& f) {
    for (auto node = world.GetObjects()->GetFirst(); node; node = node->GetNext()) {
        Box* obj = node->GetData();
        if (obj == world.m_Axis || obj->GetName() == Axis::kName)
            continue;
        if (!f(*obj))
            return false;
    }
    return true;
}

// The object's geometry as the files take it: welded and oriented (MeshCleanup). open says
// whether it has a surface that encloses no solid (counted in the summary). False when the
// capture failed.
bool Take(GeometrySource& capture, Box& box, ObjectGeometry& g, Summary& summary,
          bool* open = nullptr);

// Ends a write that has nothing the format holds: summary.nothing and reason set, false.
bool NothingToExport(Summary& summary, wxString& reason, const wxString& why);

// The reason for a capture that failed; false.
bool CaptureFailed(const Box& obj, wxString& reason);

}  // namespace SceneExport
