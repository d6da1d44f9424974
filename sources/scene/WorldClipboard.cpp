// The scene controller's deletion, its one-level undo/redo toggle and the clipboard
// commands (copy, cut, paste, and the re-insert of a cut object by undo).
#include <optional>

#include <wx/gdicmn.h>

#include "scene/Axis.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

constexpr int kClipNone = 0;
constexpr int kClipCopied = 1;
constexpr int kClipCut = 2;

// Used for a paste when the scene has never seen the canvas's size.
constexpr int kFallbackWidth = 1024;
constexpr int kFallbackHeight = 768;

}  // namespace

void World::DeleteSelected() {
    if (!m_SelObject)
        return;
    const SelectionTouch touch(*this);

    Surface* surface = dynamic_cast<Surface*>(m_SelObject);
    if (surface && m_SelPoint && surface->GetCtrlPoints()) {
        ControlPoint* points = surface->GetCtrlPoints();
        if (ControlPoint::compatibility_iterator node = points->Find(m_SelPoint)) {
            delete m_SelPoint;
            m_SelPoint = nullptr;
            points->DeleteNode(node);
            surface->Decrement();
            if (NURBS* nurbs = dynamic_cast<NURBS*>(surface))
                nurbs->RecalculateDeletedCP();
            return;
        }
    }

    // The axis is never deleted.
    for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node;
         node = node->GetNext()) {
        Box* obj = node->GetData();
        if (obj != m_SelObject || static_cast<Box*>(m_Axis) == obj)
            continue;
        if (surface)
            m_InModeling = false;
        m_Damage.Drop(obj);
        m_Index.Remove(obj);
        m_ListEdits.Removed(obj->GetName());
        delete obj;
        m_SelPoint = nullptr;
        m_SelObject = nullptr;
        m_Objects->DeleteNode(node);
        return;
    }
}

void World::ToggleStep(Box* o) {
    if (o->isUndoToggle()) {
        const Tool::COORDS u = o->GetUndo();
        if (o->m_Moved) {
            const Tool::Vector3D c = o->GetCoords();
            Tool::COORDS redo;
            redo.x = c.x;
            redo.y = c.y;
            o->SetRedo(redo);
            o->m_Moved = false;
        }
        o->Paste(u.x, u.y, 0.0f, 0.0f);
        o->SetUndoToggle(false);
    } else {
        const Tool::COORDS r = o->GetRedo();
        o->Paste(r.x, r.y, 0.0f, 0.0f);
        o->SetUndoToggle(true);
    }
}

wxSize World::PasteViewSize() const {
    if (m_ViewWidth > 0 && m_ViewHeight > 0)
        return wxSize(m_ViewWidth, m_ViewHeight);
    // No mouse motion yet (the commands came from the menus): a size of 0 would place the
    // object at a non-number, so ask the canvas for its size.
    if (m_View) {
        const wxSize size = m_View->GetViewSize();
        if (size.x > 0 && size.y > 0)
            return size;
    }
    return wxSize(kFallbackWidth, kFallbackHeight);
}

void World::InsertPasted(Box* obj) {
    m_SelObject = obj;
    if (!obj)
        return;
    AppendObject(obj);
    m_PastePending = false;
}

void World::OnDoUndoRedo() {
    const SelectionTouch touch(*this);
    if (m_SelPoint) {
        ToggleStep(m_SelPoint);
        return;
    }
    if (m_ClipMode == kClipCut) {
        const unsigned int name = TakeName();
        const Tool::COORDS u = m_Memory.GetUndo();
        const wxSize view = PasteViewSize();
        InsertPasted(m_Memory.OnPaste(static_cast<int>(u.x), static_cast<int>(u.y), m_CenterX,
                                      m_CenterY, view.x, view.y, m_Zoom, name));
        m_ClipMode = kClipNone;
        return;
    }
    if (m_SelObject) {
        ToggleStep(m_SelObject);
        m_ClipMode = kClipNone;
    }
}

void World::OnCopyPaste(int code) {
    // A copy changes nothing drawn; a cut deletes and a paste adds and selects.
    std::optional<SelectionTouch> touch;
    if (code != Commands::ClipCopy)
        touch.emplace(*this);
    switch (code) {
        case Commands::ClipCopy:
            if (!m_SelObject || m_SelPoint)
                return;
            m_ClipMode = kClipCopied;
            m_Memory.OnCopy(m_SelObject, TakeName());
            m_PastePending = true;
            break;
        case Commands::ClipCut:
            if (!m_SelObject || m_SelPoint)
                return;
            m_Memory.SetUndo(m_SelObject->GetMouse());
            m_Memory.OnCopy(m_SelObject, TakeName());
            DeleteSelected();
            m_ClipMode = kClipCut;
            m_PastePending = true;
            break;
        case Commands::ClipPaste: {
            const unsigned int name = TakeName();
            const wxSize view = PasteViewSize();
            Box* obj = m_Memory.OnPaste(m_LastMouseX, m_LastMouseY, m_CenterX, m_CenterY, view.x,
                                        view.y, m_Zoom, name);
            InsertPasted(obj);
            // The copied points carry the numbers of the points they were copied from, which
            // an open since the copy may have handed to objects of this scene: they take the
            // numbers reserved for them right after the surface's.
            if (Surface* surface = dynamic_cast<Surface*>(obj)) {
                if (ControlPoint* points = surface->GetCtrlPoints())
                    for (ControlPoint::compatibility_iterator p = points->GetFirst(); p;
                         p = p->GetNext())
                        p->GetData()->SetName(TakeName());
            }
            break;
        }
        default:
            break;
    }
}
