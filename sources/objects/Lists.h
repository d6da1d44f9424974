// ListBox: the typed pointer list of the scene's objects. It never deletes its items; the
// World that owns them does. (A surface's list of control points is surfaces/ControlPoint.h.)
#pragma once

#include <wx/list.h>

class Box;

WX_DECLARE_LIST(Box, ListBox);
