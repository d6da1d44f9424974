// The scene controller's geometry export: the scene as OBJ or STL, and what the user is told.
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
        ShowMessage(wxGetTranslation("Error exporting the scene. Error description:") + reason,
                    wxGetTranslation("Export error"), wxICON_ERROR | wxOK);
        SetStatus("Error when exporting", 4);
        return false;
    }
    const unsigned long triangles = static_cast<unsigned long>(summary.triangles);
    if (id == Commands::ExportObj)
        PutStatus(
            wxString::Format(wxGetTranslation("Scene exported as OBJ: %d objects, %lu triangles"),
                             summary.objects, triangles),
            4);
    else
        PutStatus(wxString::Format(wxGetTranslation("Scene exported as STL: %d objects, %lu "
                                                    "triangles, %d without a surface left out"),
                                   summary.objects, triangles, summary.leftOut),
                  4);
    m_KeepStatus = true;
    return true;
}
