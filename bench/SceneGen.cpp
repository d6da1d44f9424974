// zorvscenegen: writes a benchmark scene document of N objects of the fixed mix through the
// program's own World and document writer. Usage: zorvscenegen N path
#include <cstdio>
#include <cstdlib>

#include <wx/string.h>

#include "scene/SceneMix.h"
#include "Startup.h"
#include "document/DocumentFile.h"
#include "scene/World.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[1]) < 0) {
        std::fprintf(stderr, "usage: zorvscenegen N path\n");
        return 2;
    }
    const int n = std::atoi(argv[1]);
    const wxString path = wxString::FromUTF8(argv[2]);
    if (!BenchStartup::Init(argc, argv))
        return 2;
    int result = 0;
    {
        World world(nullptr, nullptr);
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
