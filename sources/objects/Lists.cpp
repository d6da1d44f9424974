// The node classes of the scene's two typed pointer lists. Neither list ever deletes its
// items (DeleteContents stays false): the World and the surfaces delete what they own.
#include "objects/Lists.h"

#include <wx/listimpl.cpp>

#include "objects/Object.h"
#include "surfaces/CtrlPoint.h"

WX_DEFINE_LIST(ListBox);
WX_DEFINE_LIST(ControlPoint);
