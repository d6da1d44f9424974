// The scene export's shared steps: taking an object's geometry and the refusals every
// writer gives alike.
#include "scene/ExportParts.h"

#include <wx/intl.h>

#include "scene/MeshCleanup.h"

namespace SceneExport {

bool Take(GeometrySource& capture, Box& box, ObjectGeometry& g, Summary& summary, bool* open) {
    if (open)
        *open = false;
    if (!capture.Capture(box, g))
        return false;
    MeshCleanup::Weld(g);
    if (g.HasSurface() && !MeshCleanup::Orient(g)) {
        ++summary.open;
        if (open)
            *open = true;
    }
    return true;
}

bool NothingToExport(Summary& summary, wxString& reason, const wxString& why) {
    summary.nothing = true;
    reason = why;
    return false;  // the temporary files go with their ReplacingFile
}

bool CaptureFailed(const Box& obj, wxString& reason) {
    reason = wxString::Format(_("the geometry of %s could not be taken from OpenGL"),
                              World::SelectorEntry(obj));
    return false;
}

}  // namespace SceneExport
