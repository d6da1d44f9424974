// Build-time tool: writes the program's icon (appico.xpm, 120 x 120) as PNG files for the
// desktop's icon theme, one per size: <dir>/<N>x<N>/apps/zorvshape.png. The toolkit's own
// image code does the scaling, so building the package needs no image program.
// Usage: write_icon_png <dir> <size>...
#include <cstdio>
#include <cstdlib>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "appico.xpm"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: write_icon_png <dir> <size>...\n", stderr);
        return EXIT_FAILURE;
    }
    wxInitializer initializer;
    if (!initializer.IsOk()) {
        std::fputs("write_icon_png: the toolkit did not start\n", stderr);
        return EXIT_FAILURE;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxImage::AddHandler(new wxPNGHandler);
    const wxImage icon(appico_xpm);
    if (!icon.IsOk()) {
        std::fputs("write_icon_png: the icon did not decode\n", stderr);
        return EXIT_FAILURE;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "write_icon_png: not a size: %s\n", argv[i]);
            return EXIT_FAILURE;
        }
        const wxString dir = wxString::Format("%s/%dx%d/apps", argv[1], size, size);
        if (!wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
            !icon.Scale(size, size, wxIMAGE_QUALITY_HIGH)
                 .SaveFile(dir + "/zorvshape.png", wxBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "write_icon_png: cannot write %s/zorvshape.png\n",
                         static_cast<const char*>(dir.utf8_str()));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
