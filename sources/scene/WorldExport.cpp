// The scene controller's geometry export: the scene as OBJ, STL or glTF, and what the user
// is told.
#include <wx/defs.h>
#include <wx/intl.h>

#include "scene/Commands.h"
#include "scene/GeometrySource.h"
#include "scene/SceneExport.h"
#include "scene/World.h"

bool World::OnExportScene(int id, const wxString& path, const GeometrySource::Start& start) {
    SceneExport::Summary summary;
    wxString reason;
    if (!SceneExport::Write(*this, id, path, start, summary, reason)) {
        if (summary.nothing) {
            // Not a failure of the export: the user learns why no file was written.
            ShowMessage(reason, wxGetTranslation("Message"), wxOK | wxCENTRE);
            SetStatus("Nothing exported", 4);
            return false;
        }
        ShowMessage(wxGetTranslation("Error exporting the scene. Error description:") + reason,
                    wxGetTranslation("Export error"), wxICON_ERROR | wxOK);
        SetStatus("Error when exporting", 4);
        return false;
    }
    const unsigned long triangles = static_cast<unsigned long>(summary.triangles);
    wxString shown;
    if (id == Commands::ExportObj)
        shown =
            wxString::Format(wxGetTranslation("Scene exported as OBJ: %d objects, %lu triangles"),
                             summary.objects, triangles);
    else if (id == Commands::ExportGltf)
        shown =
            wxString::Format(wxGetTranslation("Scene exported as glTF: %d objects, %lu "
                                              "triangles, %lu lines"),
                             summary.objects, triangles, static_cast<unsigned long>(summary.lines));
    else
        shown = wxString::Format(wxGetTranslation("Scene exported as STL: %d objects, %lu "
                                                  "triangles, %d without a surface left out"),
                                 summary.objects, triangles, summary.leftOut);
    // An open shape (a tube, a sheet, the teapot) has no inside for its faces to turn from.
    if (summary.open > 0)
        shown += wxString::Format(wxGetTranslation("; %d open shape, not a closed solid",
                                                   "; %d open shapes, not closed solids",
                                                   static_cast<unsigned>(summary.open)),
                                  summary.open);
    PutStatus(shown, 4);
    m_KeepStatus = true;
    return true;
}
