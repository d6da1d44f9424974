// zorvscenegen: writes a benchmark scene document of N objects of the fixed mix through the
// program's own World and document writer (with "spheres" after the path: N spheres).
// Usage: zorvscenegen N path [spheres]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/string.h>

#include "scene/SceneMix.h"
#include "Startup.h"
#include "document/DocumentFile.h"
#include "scene/World.h"

int main(int argc, char** argv) {
    const bool spheres = argc == 4 && std::strcmp(argv[3], "spheres") == 0;
    if ((argc != 3 && !spheres) || std::atoi(argv[1]) < 0) {
        std::fprintf(stderr, "usage: zorvscenegen N path [spheres]\n");
        return 2;
    }
    const int n = std::atoi(argv[1]);
    const wxString path = wxString::FromUTF8(argv[2]);
    if (!BenchStartup::Init(argc, argv))
        return 2;
    int result = 0;
    {
        World world(nullptr, nullptr);
        if (spheres)
            SceneMix::AppendOfKind(world, n, 0);
        else
            SceneMix::Append(world, n);
        Document::Utf8Text line;
        wxString reason;
        if (!world.OnXMLFileSaveUtf8(line)) {
            std::fprintf(stderr, "zorvscenegen: the scene could not be assembled\n");
            result = 1;
        } else if (!Document::WriteSceneFile(path, line, reason)) {
            std::fprintf(stderr, "zorvscenegen: %s: %s\n", argv[2],
                         static_cast<const char*>(reason.utf8_str()));
            result = 1;
        }
    }
    BenchStartup::Cleanup();
    return result;
}
