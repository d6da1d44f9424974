// File names the save dialogs return: the format's extension for a name typed without one.
#pragma once

#include <wx/string.h>

namespace Document {

// path with extension (".xml", ".png", ...) added when its file name has no extension of its
// own; a name with any extension ("t1.xml", "T1.XML", "shot.jpeg") is returned as it is.
// A name that ends in a bare dot ("t1.") gets the extension without a second dot.
wxString WithDefaultExtension(const wxString& path, const wxString& extension);

}  // namespace Document
