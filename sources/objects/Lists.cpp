// The node class of the scene's object list. The list never deletes its items
// (DeleteContents stays false): the World deletes what it owns.
#include "objects/Lists.h"

#include <wx/listimpl.cpp>

#include "objects/Object.h"

WX_DEFINE_LIST(ListBox);
