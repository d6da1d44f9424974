// The typed pointer lists of the scene: ListBox holds the scene's objects, ControlPoint a
// surface's control points. Neither deletes its items; their owners do.
#pragma once

#include <wx/list.h>

class Box;
class CtrlPoint;

WX_DECLARE_LIST(Box, ListBox);
WX_DECLARE_LIST(CtrlPoint, ControlPoint);
