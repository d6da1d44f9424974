// Reading exported files back, running the importers and parsing what they report.
#include "Importers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include <wx/filename.h>
#include <wx/string.h>

#include "TestFiles.h"

namespace {

// "12" or "12/3/4" as an index from 0; OBJ counts from 1.
int Index(const std::string& token) {
    // atoi stops at the first character that is not part of the number, so "12/3/4" gives 12 and
    // the result is 11.
    return std::atoi(token.c_str()) - 1;
}

// Returns the first integer that follows the label, with or without a colon between them, or -1
// when there is none. The label becomes part of a regular expression, so special characters in it
// would act as such.
int IntAfter(const std::string& text, const std::string& label) {
    const std::regex re(label + R"(\s*:?\s*(-?\d+))");
    std::smatch m;
    return std::regex_search(text, m, re) ? std::stoi(m[1]) : -1;
}

}  // namespace

// ok turns true only at the end: an unopened file or a face that is not a triangle returns early
// with it false, along with whatever was read by then.
ObjFile ReadObj(const std::string& path) {
    ObjFile obj;
    std::ifstream in(path);
    if (!in)
        return obj;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "v") {
            std::array<float, 3> v{};
            words >> v[0] >> v[1] >> v[2];
            // The index is taken before the vertex is added, so it is the one the vertex is about
            // to get. A vertex ahead of the first object goes into the file's list alone.
            if (!obj.objects.empty())
                obj.objects.back().vertices.push_back(static_cast<int>(obj.vertices.size()));
            obj.vertices.push_back(v);
        } else if (key == "o") {
            obj.objects.emplace_back();
            words >> obj.objects.back().name;
        } else if (key == "usemtl" && !obj.objects.empty()) {
            words >> obj.objects.back().material;
        } else if (key == "mtllib") {
            // Takes the rest of the line, so a file name with spaces stays whole.
            std::getline(words >> std::ws, obj.mtllib);
        } else if (key == "f" && !obj.objects.empty()) {
            std::array<int, 3> f{};
            std::string a, b, c, extra;
            words >> a >> b >> c;
            if (words >> extra)
                return obj;  // only triangles are written
            f = {Index(a), Index(b), Index(c)};
            obj.objects.back().faces.push_back(f);
        } else if (key == "l" && !obj.objects.empty()) {
            std::vector<int> l;
            std::string t;
            while (words >> t)
                l.push_back(Index(t));
            obj.objects.back().lines.push_back(l);
        }
    }
    // The MTL name is relative to the OBJ file's folder. If the MTL cannot be opened, materials
    // stays empty and ok is still set.
    const std::string mtl =
        wxFileName(wxString::FromUTF8(path)).GetPathWithSep().utf8_string() + obj.mtllib;
    std::ifstream materials(mtl);
    std::string current;
    // Kd and d belong to the last newmtl read, and the first of them creates the map entry; a
    // material with neither gets no entry.
    while (std::getline(materials, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "newmtl")
            words >> current;
        else if (key == "Kd")
            words >> obj.materials[current].kd[0] >> obj.materials[current].kd[1] >>
                obj.materials[current].kd[2];
        else if (key == "d")
            words >> obj.materials[current].d;
    }
    obj.ok = true;
    return obj;
}

StlFile ReadStl(const std::string& path) {
    StlFile stl;
    const std::string bytes = TestFiles::Read(path);
    // A binary STL starts with an 80-byte header and a 4-byte facet count, 84 bytes in all.
    if (bytes.size() < 84)
        return stl;
    stl.header = bytes.substr(0, 80);
    std::uint32_t count;
    std::memcpy(&count, bytes.data() + 80, 4);
    // Each facet takes 50 bytes: twelve floats (48) and a 2-byte attribute that is not kept. 12
    // facets need exactly 684 bytes; a shorter or longer file is refused before anything is
    // allocated from the count.
    if (bytes.size() != 84 + 50 * static_cast<size_t>(count))
        return stl;
    stl.facets.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
        std::memcpy(stl.facets[i].data(), bytes.data() + 84 + 50 * size_t(i), 48);
    stl.ok = true;
    return stl;
}

Run RunCommand(const std::string& command) {
    Run run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    // Reads until the command closes its output, so that pclose does not cut off a command still
    // writing.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    // This is the wait status, not the bare exit code: 0 means a normal exit with 0, while exit
    // code 1 appears as 256 on Linux.
    run.status = pclose(pipe);
    return run;
}

AssimpReport AssimpInfo(const std::string& path) {
    AssimpReport r;
    const Run run = RunCommand("assimp info '" + path + "'");
    r.text = run.out;
    r.imported = run.status == 0 && run.out.find("Importing file ...") != std::string::npos &&
                 std::regex_search(run.out, std::regex(R"(Importing file \.\.\.\s+OK)"));
    // The leading newline ties the label to the start of a line, so the same word further along a
    // line does not match.
    r.meshes = IntAfter(run.out, "\nMeshes");
    r.vertices = IntAfter(run.out, "\nVertices");
    r.faces = IntAfter(run.out, "\nFaces");
    // "    0 (Sphere::1): [872 / 0 / 1740 | triangle]"
    const std::regex mesh(R"(\n\s+\d+ \(([^)]*)\): \[(\d+) / \d+ / (\d+) \| ([a-z]+)\])");
    // The sample line above yields the name "Sphere::1", 872 vertices, 1740 faces and the type
    // "triangle"; the middle number is matched but not captured.
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), mesh);
         it != std::sregex_iterator(); ++it)
        r.perMesh.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3]), (*it)[4]});
    return r;
}

namespace {

// The options are joined directly to the quoted path, so they must be empty or end in a space, as
// "-d " does.
AdmeshReport AdmeshRun(const std::string& options, const std::string& path) {
    AdmeshReport r;
    // Only checking: no output file, no repair written anywhere.
    const Run run = RunCommand("admesh " + options + "'" + path + "'");
    r.text = run.out;
    r.read = run.status == 0 && run.out.find("Results produced by ADMesh") != std::string::npos;
    r.facets = IntAfter(run.out, "Number of facets");
    r.disconnected = IntAfter(run.out, "Total disconnected facets");
    r.degenerate = IntAfter(run.out, "Degenerate facets");
    r.reversed = IntAfter(run.out, "Facets reversed");
    r.backwards = IntAfter(run.out, "Backwards edges");
    r.parts = IntAfter(run.out, "Number of parts");
    r.normalsFixed = IntAfter(run.out, "Normals fixed");
    std::smatch m;
    // The volume has decimals, which IntAfter would cut off; without a match it stays 0.
    if (std::regex_search(run.out, m, std::regex(R"(Volume\s*:\s*(-?[0-9.]+))")))
        r.volume = std::stod(m[1]);
    return r;
}

}  // namespace

AdmeshReport Admesh(const std::string& path) {
    return AdmeshRun("", path);
}

AdmeshReport AdmeshDirections(const std::string& path) {
    return AdmeshRun("-d ", path);
}

GltfValidation ValidateGltf(const std::vector<std::string>& paths) {
    GltfValidation v;
    std::string command = std::string("node '") + ZORV_GLTF_VALIDATE + "' '" + ZORV_NODE_DIR + "'";
    for (const std::string& path : paths)
        command += " '" + path + "'";
    const Run run = RunCommand(command);
    v.text = run.out;
    std::istringstream lines(run.out);
    std::string line;
    // Anchored at the line start and bound to this order of fields; other lines of output are
    // passed over and remain only in text.
    const std::regex head(R"re(^\{"file":"([^"]*)","errors":(\d+),"warnings":(\d+))re");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, head))
            v.files.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), line});
    }
    // A clean exit is not enough: two paths with one report line leave ran false.
    v.ran = run.status == 0 && v.files.size() == paths.size();
    return v;
}
