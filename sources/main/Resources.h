// The resources compiled into the program: the splash logo and its resource description in
// the in-memory file system, the three icons, and the built-in copy of the user guide.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

// Registers the logo ("memory:zorvshapelogo.jpg") and the resource description
// ("memory:zorvshape.xrc", object "Logo" of class wxBannerWindow) in the in-memory file
// system and loads the description into wxXmlResource::Get(). Expects the JPEG handler and
// the resource handlers to be installed. Safe to call more than once.
void InitXmlResource();

wxBitmap GetAppIconBitmap();  // appico, 120 x 120
wxBitmap GetAboutBitmap();    // aboutico, 24 x 24
wxBitmap GetColorBitmap();    // colorico, 24 x 24

// The user guide as built into the program (docs/guide.html), for when the online page
// cannot be fetched.
wxString GetEmbeddedGuide();
