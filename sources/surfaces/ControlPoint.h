// ControlPoint: the typed pointer list of a surface's control points. It never deletes its
// items; the surface that owns them does.
#pragma once

#include <wx/list.h>

class CtrlPoint;

WX_DECLARE_LIST(CtrlPoint, ControlPoint);
