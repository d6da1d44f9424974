// File names the save dialogs return: the format's extension for a name typed without one.
#include "document/FileNames.h"

#include <wx/filename.h>

namespace Document {

wxString WithDefaultExtension(const wxString& path, const wxString& extension) {
    const wxFileName name(path);
    // A leading dot names a hidden file ("~/.scene"), not an extension.
    if (!name.GetExt().empty() || name.GetFullName().empty())
        return path;
    if (path.EndsWith("."))
        return path + extension.Mid(1);
    return path + extension;
}

}  // namespace Document
