// The scene controller's side of the mouse: selection from pick records, adding control
// points, dragging, the wheel, spinning the selection and placing the rotated scene.
#include <cstring>
#include <memory>

#include <wx/intl.h>

#include "scene/Axis.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

// Scene bounds for new control points, both exclusive.
constexpr float kPointBound = 250.0f;
// The depth at which a right click makes a control point.
constexpr float kPointZ = 1.0f;

// Pixels per size unit in transform mode.
constexpr float kPixelsPerUnit = 20.0f;

// Compared as stored: an angle that is not a number still equals itself.
bool SameBits(float a, float b) {
    // With == a NaN angle would differ from itself and have the axis touched on every press. In
    // return 0.0f and -0.0f count as different here, which costs only one extra touch.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Compares the box's name with each readable record and stops at the first match. A null box or
// null hits is a miss, as is a count of zero or less because the loop then never runs, so callers
// may pass the result of a failed cast.
bool World::IsHit(const Box* box, const Tool::Idents* hits) {
    if (!box || !hits)
        return false;
    // An overflowed selection buffer (-1 hits) has no readable record.
    const int n = hits->GetReadableHits();
    for (int i = 0; i < n; ++i)
        if (box->CompareName(hits->GetItem(i)))
            return true;
    return false;
}

// Takes ownership of hits, which is freed on every return. The search runs in a fixed order: all
// objects first, then the control points of the surface that was already selected, and when
// neither matches the selection is cleared.
void World::OnMouseLDown(Tool::Idents* hits) {
    const std::unique_ptr<Tool::Idents> owned(hits);
    const SelectionTouch touch(*this);
    // The axis takes the angles of the object picked; it is redrawn only when they differ
    // from its own (its extent does not depend on them, so touching it afterwards bounds
    // both pictures).
    struct AxisTouch {
        World& world;
        const float angleX, angleY;
        // Runs on every way out of OnMouseLDown, comparing the axis's angles then with those it
        // had on entry. The early returns therefore need no touch of their own; a new return path
        // is covered as well.
        ~AxisTouch() {
            const Axis* axis = world.m_Axis;
            if (axis &&
                !(SameBits(axis->GetAngleX(), angleX) && SameBits(axis->GetAngleY(), angleY)))
                world.Touch(axis);
        }
    } const axisTouch{*this, m_Axis ? m_Axis->GetAngleX() : 0.0f,
                      m_Axis ? m_Axis->GetAngleY() : 0.0f};
    m_LeftDown = true;

    const float angleX = m_SelObject ? m_SelObject->GetAngleX() : 0.0f;
    const float angleY = m_SelObject ? m_SelObject->GetAngleY() : 0.0f;
    PutStatus(
        wxString::Format(wxGetTranslation("X-angle = %.3f :: Y-angle = %.3f"), angleX, angleY), 2);
    SetStatus("Ready to get orders", 4);

    // Objects in list order win over anything else; depth plays no part.
    for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node;
         node = node->GetNext()) {
        Box* obj = node->GetData();
        if (!IsHit(obj, hits))
            continue;
        m_SelObject = obj;
        const Tool::Vector3D c = obj->GetCoords();
        // OnMouseLUp compares the position at release with these coordinates and stores them as
        // the undo position, so they have to be taken before any drag moves the object.
        m_PressX = c.x;
        m_PressY = c.y;
        m_Axis->SetAngleX(obj->GetAngleX());
        m_Axis->SetAngleY(obj->GetAngleY());
        if (Surface* surface = dynamic_cast<Surface*>(obj)) {
            surface->ResetPass();
            surface->SetMkAverage(true);
        }
        // A selected point takes precedence over the object in dragging, in the wheel and on
        // release. A point left over from an earlier press would keep taking those actions instead
        // of the object just picked.
        m_SelPoint = nullptr;
        // The axis now carries the object's angles instead of the scene's. The flag tells the next
        // RotateScene to put the scene's angles back.
        m_AxisFromPick = true;
        m_KeepStatus = false;
        m_PastePending = false;
        return;
    }

    // A control point can be picked only while its surface is selected.
    if (Surface* surface = dynamic_cast<Surface*>(m_SelObject)) {
        // Reached only when no object was hit, so m_SelObject is still the earlier selection. It
        // stays selected when a point is hit: OnMouseMove needs it to flag the surface for new
        // averages while the point is dragged.
        if (ControlPoint* points = surface->GetCtrlPoints()) {
            for (ControlPoint::compatibility_iterator p = points->GetFirst(); p; p = p->GetNext()) {
                CtrlPoint* point = p->GetData();
                if (!IsHit(point, hits))
                    continue;
                m_SelPoint = point;
                const Tool::Vector3D c = point->GetCoords();
                m_PressX = c.x;
                m_PressY = c.y;
                m_KeepStatus = false;
                SetStatus("Ready to get orders", 4);
                return;
            }
        }
    }

    m_SelObject = nullptr;
    m_SelPoint = nullptr;
}

void World::OnMouseRDown(int x, int y, Tool::Idents* hits, int w, int h) {
    std::unique_ptr<Tool::Idents> owned(hits);
    // The new point's depth: it is made at z = 1.
    const Tool::Vector3D p = Tool::Math::GetOGLPos(x, y, w, h, m_Zoom, kPointZ);
    // Cleared before any of the checks, so that each early return leaves modeling off; it is set
    // again only when a point has really been added.
    m_InModeling = false;

    Surface* surface = dynamic_cast<Surface*>(m_SelObject);
    if (surface && IsHit(surface, hits))
        return;
    if (m_SelPoint && IsHit(m_SelPoint, hits))
        return;
    owned.reset();

    // The bound applies after the centre offset is added: p.x = 240 with m_CenterX = 10 gives 250,
    // which is refused because the bound is exclusive. Written as a negated range, the test also
    // refuses NaN.
    const float cx = p.x + m_CenterX;
    if (!(cx > -kPointBound && cx < kPointBound))
        return;
    const float cy = p.y + m_CenterY;
    if (!(cy > -kPointBound && cy < kPointBound))
        return;
    if (!surface)
        return;

    // While a paste is pending and CheckLimit is false neither branch runs: no point is added, and
    // the cursor stays as it is.
    if (!surface->CheckLimit() && !m_PastePending) {
        ControlPoint* points = surface->GetCtrlPoints();
        if (!points)
            return;
        // The name is taken only after every check has passed, so a refused click uses none up.
        const unsigned int name = TakeName();
        Touch(surface);
        points->Append(new CtrlPoint(name, cx, cy, kPointZ, 0.0f, 0.0f, 0.5f, 0.5f));
        surface->Increment();
        SetStatus("Modeling...", 4);
        m_KeepStatus = false;
        m_InModeling = true;
    } else if (surface->CheckLimit()) {
        m_InModeling = false;
        SetCursor(wxCURSOR_ARROW);
    }
}

// At most one of the three actions runs per move: dragging the point, else dragging the object,
// else resizing it. The position and view size are remembered even when nothing is dragged.
void World::OnMouseMove(int x, int y, int w, int h) {
    m_LastMouseX = x;
    m_LastMouseY = y;
    m_ViewWidth = w;
    m_ViewHeight = h;

    if (m_LeftDown && m_SelPoint) {
        SetStatus("Action moving control point", 4);
        TouchSelection();
        m_SelPoint->Move(x, y, m_CenterX, m_CenterY, w, h, m_Zoom);
        m_SelPoint->SetPassV(true);
        if (Surface* surface = dynamic_cast<Surface*>(m_SelObject))
            surface->SetMkAverage(true);
        SetCursor(wxCURSOR_HAND);
    } else if (m_LeftDown && m_SelObject) {
        SetStatus("Action moving surface", 4);
        TouchSelection();
        m_SelObject->Move(x, y, m_CenterX, m_CenterY, w, h, m_Zoom);
        if (Surface* surface = dynamic_cast<Surface*>(m_SelObject))
            surface->SetMkAverage(true);
        SetCursor(wxCURSOR_HAND);
    } else if (m_InModelMove && m_SelObject) {
        // A selected object that is neither kind, such as one without sizes to change, is left as
        // it is.
        if (TwoDimension* two = dynamic_cast<TwoDimension*>(m_SelObject))
            ChangeTwoDim(x, y, two);
        else if (OneDimension* one = dynamic_cast<OneDimension*>(m_SelObject))
            ChangeOneDim(x, one);
    }

    Tool::Vector3D c;
    c.z = 0.0f;
    if (m_SelObject)
        c = m_SelObject->GetCoords();
    PutStatus(wxString::Format(wxGetTranslation("X = %.3f :: Y = %.3f :: Z = %.3f"), c.x, c.y, c.z),
              1);
    PutStatus(wxString::Format(wxGetTranslation("MouseX = %3i :: MouseY = %3i"), x, y), 3);
    // m_KeepStatus protects a message such as the export result, which shares pane 4 and would
    // otherwise be overwritten by the next mouse move.
    if (!m_InModelMove && !m_InModeling && !m_KeepStatus && !m_LeftDown)
        SetStatus("Action moving", 4);
}

void World::OnMouseLUp(int x, int y) {
    // Cleared before the selection is looked at, so the drag ends even when nothing is selected
    // and the function returns early.
    m_LeftDown = false;
    if (m_SelPoint)
        m_SelPoint->SetMouse(x, y);
    else if (m_SelObject)
        m_SelObject->SetMouse(x, y);
    else
        return;

    // Only a release that changed both coordinates records an undo point.
    Tool::COORDS press;
    press.x = m_PressX;
    press.y = m_PressY;
    Box* moved[] = {m_SelPoint, m_SelObject};
    for (Box* obj : moved) {
        if (!obj)
            continue;
        const Tool::Vector3D c = obj->GetCoords();
        if (c.x != m_PressX && c.y != m_PressY) {
            obj->m_Moved = true;
            obj->SetUndoToggle(true);
            obj->SetUndo(press);
        }
    }
}

void World::OnMouseRUp() {
    m_InModelMove = false;
}

void World::OnMouseWheel(int steps) {
    Box* target = m_SelPoint ? static_cast<Box*>(m_SelPoint) : m_SelObject;
    if (target)
        TouchSelection();
    // Zero steps count as Z+ together with the negative ones. The status is shown even when there
    // is nothing to zoom.
    if (steps <= 0) {
        if (target)
            target->ZoomPlus();
        SetStatus("Action zooming Z+", 4);
    } else {
        if (target)
            target->ZoomMinus();
        SetStatus("Action zooming Z-", 4);
    }
}

void World::OnSpin(float dx, float dy) {
    if (!m_SelObject)
        return;
    TouchSelection();
    Touch(m_Axis);
    if (Surface* surface = dynamic_cast<Surface*>(m_SelObject)) {
        surface->Spin(dx, dy);
        ControlPoint* points = surface->GetCtrlPoints();
        const Surface::StateRot state = surface->GetRotState();
        // Only the first spin after a scene rotation, or the very first one, marks the points. The
        // state then stays ROT_SPIN, so later spins skip this until RotateScene sets ROT_SCENE.
        if (state == Surface::ROT_SCENE || state == Surface::ROT_NONE) {
            if (points)
                for (ControlPoint::compatibility_iterator p = points->GetFirst(); p;
                     p = p->GetNext())
                    p->GetData()->SetPassV(true);
            surface->SetRotState(Surface::ROT_SPIN);
            surface->SetMkAverage(true);
        }
        // The averages are made before the points receive this spin in the loop below; the request
        // flag is then cleared because it has been met.
        surface->MakeAllAverage();
        surface->SetMkAverage(false);
        if (points)
            for (ControlPoint::compatibility_iterator p = points->GetFirst(); p; p = p->GetNext())
                p->GetData()->Spin(dx, dy);
    } else {
        m_SelObject->Spin(dx, dy);
    }
    m_Axis->Spin(dx, dy);
    m_AxisFromSpin = true;
}

void World::RotateScene() {
    // Every object moves.
    m_Damage.All();
    const float ax = static_cast<float>(m_SceneAngleX);
    const float ay = static_cast<float>(m_SceneAngleY);
    if (m_AxisFromSpin || m_AxisFromPick) {
        m_Axis->SetAngleX(ax);
        m_Axis->SetAngleY(ay);
        m_AxisFromSpin = m_AxisFromPick = false;
    }
    // Shared by both traversals below. The static_cast is valid only if kSurface is given solely
    // to Surface objects, since a wrong kind would be undefined behaviour. For a surface only its
    // points are rotated here, not the surface object itself.
    const auto rotate = [ax, ay](Box* obj, SceneIndex::Kind kind) {
        if (kind != SceneIndex::Kind::kSurface) {
            obj->RotateScene(ax, ay);
            return;
        }
        Surface* surface = static_cast<Surface*>(obj);
        ControlPoint* points = surface->GetCtrlPoints();
        const Surface::StateRot state = surface->GetRotState();
        // The counterpart of the state check in OnSpin: points are marked once on the change from
        // spinning to scene rotation, not on every step.
        if (state == Surface::ROT_SPIN || state == Surface::ROT_NONE) {
            if (points)
                for (ControlPoint::compatibility_iterator p = points->GetFirst(); p;
                     p = p->GetNext())
                    p->GetData()->SetPassR(true);
            surface->SetRotState(Surface::ROT_SCENE);
        }
        if (points)
            for (ControlPoint::compatibility_iterator p = points->GetFirst(); p; p = p->GetNext())
                p->GetData()->RotateScene(ax, ay);
    };
    // The index holds the objects in list order (when it was told of every change to the
    // list) and their kinds: read from it, a large scene turns at the pace of memory.
    if (m_Index.InStep(*m_Objects)) {
        // Returning here matters: falling through to the list would rotate each object a second
        // time. The list is the fallback for an index out of step, with each kind worked out from
        // the object.
        m_Index.Visit(rotate);
        return;
    }
    for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node; node = node->GetNext())
        rotate(node->GetData(), SceneIndex::KindOf(*node->GetData()));
}

// The size follows the pointer's position, not its movement: mx = 100 gives 100 / 20 = 5 units.
// Positions of 1 or less are ignored, so the smallest size passed on is 2 / 20 = 0.1, never zero
// or negative.
void World::ChangeOneDim(int mx, OneDimension* shape) {
    const float fx = static_cast<float>(mx);
    if (shape && fx > 1.0f) {
        Touch(shape);
        shape->ChangeDimensions(fx / kPixelsPerUnit);
    }
}

// Both coordinates must exceed 1 or neither size changes. A pointer at (200, 60) gives 10 and 3
// units.
void World::ChangeTwoDim(int mx, int my, TwoDimension* shape) {
    const float fx = static_cast<float>(mx);
    const float fy = static_cast<float>(my);
    if (shape && fx > 1.0f && fy > 1.0f) {
        Touch(shape);
        shape->ChangeDimensions(fx / kPixelsPerUnit, fy / kPixelsPerUnit);
    }
}
