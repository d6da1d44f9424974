// The resources compiled into the program: registration of the logo and the resource
// description in the in-memory file system, the XPM icons and the built-in user guide.
#include "main/Resources.h"

#include <cstddef>

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/xrc/xmlres.h>

// The XPM icons are drawn by resources/draw_images.sh.
#include "../../resources/aboutico.xpm"
#include "../../resources/appico.xpm"
#include "../../resources/colorico.xpm"

// Generated from resources/ and docs/ by resources/embed.cmake at build time.
extern const unsigned char zorv_res_logo[];
extern const std::size_t zorv_res_logo_size;
extern const unsigned char zorv_res_xrc[];
extern const std::size_t zorv_res_xrc_size;
extern const unsigned char zorv_res_guide[];
extern const std::size_t zorv_res_guide_size;

namespace {

const char kLogoFile[] = "zorvshapelogo.jpg";
const char kXrcFile[] = "zorvshape.xrc";

// True when a "memory:" handler answers: add a dummy file, try to open it, remove it.
bool MemoryHandlerInstalled() {
    const char probe[] = "zorvshape_probe.txt";
    wxMemoryFSHandler::AddFile(probe, wxString("x"));
    wxFileSystem fs;
    wxFSFile* file = fs.OpenFile(wxString("memory:") + probe);
    const bool found = file != nullptr;
    delete file;
    wxMemoryFSHandler::RemoveFile(probe);
    return found;
}

// The in-memory file system logs an error when a file is added twice; a second
// InitXmlResource (a test, or a second start-up in one process) replaces the files.
void AddMemoryFile(const char* name, const unsigned char* data, std::size_t size,
                   const char* mime) {
    wxFileSystem fs;
    wxFSFile* old = fs.OpenFile(wxString("memory:") + name);
    if (old) {
        delete old;
        wxMemoryFSHandler::RemoveFile(name);
    }
    wxMemoryFSHandler::AddFileWithMimeType(name, data, size, mime);
}

}  // namespace

void InitXmlResource() {
    if (!MemoryHandlerInstalled()) {
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    }
    AddMemoryFile(kLogoFile, zorv_res_logo, zorv_res_logo_size, "image/jpeg");
    AddMemoryFile(kXrcFile, zorv_res_xrc, zorv_res_xrc_size, "text/xml");
    const wxString location = wxString("memory:") + kXrcFile;
    wxXmlResource::Get()->Unload(location);
    wxXmlResource::Get()->Load(location);
}

wxBitmap GetAppIconBitmap() {
    return wxBitmap(appico_xpm);
}

wxBitmap GetAboutBitmap() {
    return wxBitmap(aboutico_xpm);
}

wxBitmap GetColorBitmap() {
    return wxBitmap(colorico_xpm);
}

wxString GetEmbeddedGuide() {
    return wxString::FromUTF8(reinterpret_cast<const char*>(zorv_res_guide), zorv_res_guide_size);
}
