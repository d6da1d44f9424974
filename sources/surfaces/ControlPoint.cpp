// The node class of a surface's control-point list. The list never deletes its items
// (DeleteContents stays false): the surface deletes what it owns.
#include "surfaces/ControlPoint.h"

#include <wx/listimpl.cpp>

#include "surfaces/CtrlPoint.h"

WX_DEFINE_LIST(ControlPoint);
