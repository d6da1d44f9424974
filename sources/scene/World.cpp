// The scene controller's core: construction and reset of the scene, drawing the whole
// object list, and the status-bar, cursor and message-box helpers the handlers share.
#include "scene/World.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdint>

#include <wx/intl.h>

#include "scene/DrawExtent.h"
#include "scene/PickVolume.h"
#include "scene/Axis.h"
#include "shapes/Quadric.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

World::World(SceneView* view, SceneMessages* messages)
    : m_LastMouseX(0),
      m_LastMouseY(0),
      m_ViewWidth(0),
      m_ViewHeight(0),
      m_View(view),
      m_Messages(messages),
      m_Axis(nullptr),
      m_SelPoint(nullptr),
      m_SelObject(nullptr),
      m_Objects(nullptr),
      m_PressX(0.0f),
      m_PressY(0.0f) {
    Create();
}

World::~World() {
    Destroy();
}

void World::Create() {
    m_Objects = new ListBox;
    m_Axis = new Axis(Axis::kName, -20.0f, -20.0f, 0.0f, 2.5f, 2.5f);
    m_Objects->Append(m_Axis);

    m_LeftDown = false;
    m_Zoom = m_CenterY = m_CenterX = 0.0f;
    m_SceneAngleY = m_SceneAngleX = 0;
    m_NextName = 1;
    m_AxisFromPick = m_AxisFromSpin = m_PastePending = m_KeepStatus = false;
    m_InModelMove = m_InModeling = m_Saving = false;
    m_SelPoint = nullptr;
    m_SelObject = nullptr;
    m_ClipMode = 0;
    m_Damage.All();
    m_ListEdits.Reset();
}

void World::Destroy() {
    if (m_Objects) {
        for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node;
             node = node->GetNext())
            delete node->GetData();
        delete m_Objects;
    }
    // Nothing may point into the deleted scene; Create() gives a new one.
    m_Index.Reset();
    m_Objects = nullptr;
    m_Axis = nullptr;
    m_SelObject = nullptr;
    m_SelPoint = nullptr;
    m_Damage.All();
    m_ListEdits.Reset();
}

void World::AppendObject(Box* obj) {
    m_Objects->Append(obj);
    m_ListEdits.Appended(obj->GetName(), SelectorEntry(*obj));
    m_Index.Append(obj);
}

void World::Touch(const Box* obj) {
    if (!obj)
        return;
    m_Damage.Add(DrawExtent::Of(*obj, obj == m_SelObject, m_SelPoint));
    m_Damage.Follow(obj);
    m_Index.Invalidate(obj);
}

void World::TouchSelection() {
    Touch(m_SelObject);
    // The selected point's frame is bounded with its surface; a point selected without its
    // surface cannot be.
    const Surface* surface = dynamic_cast<const Surface*>(m_SelObject);
    if (m_SelPoint &&
        !(surface && surface->GetCtrlPoints() && surface->GetCtrlPoints()->Find(m_SelPoint)))
        m_Damage.All();
}

void World::Render(bool picking) {
    RenderObjects(picking, nullptr, nullptr, nullptr);
}

void World::RenderPart(const std::function<bool(const Box&)>& keep) {
    RenderObjects(false, &keep, nullptr, nullptr);
}

void World::PrepareFrame() {
    for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node; node = node->GetNext())
        if (Surface* surface = dynamic_cast<Surface*>(node->GetData())) {
            surface->ProcessCtrlPoints();
            if (surface->GetReady())
                surface->PrepareDraw();
        }
}

void World::RenderPrepared(const std::function<bool(const Box&)>& keep, GLUnurbs* nurbs) {
    RenderObjects(false, &keep, nullptr, nurbs);
}

const SceneIndex& World::Index(const DrawExtent::Projector& projector) {
    // Whatever made the next frame a full one (a new scene, the view, every object moved)
    // may have changed any object: the index is taken again from the list.
    if (m_Damage.Generation() != m_IndexGeneration) {
        m_Index.Reset();
        m_IndexGeneration = m_Damage.Generation();
    }
    m_Index.Refresh(*m_Objects, m_SelObject, m_SelPoint, projector, m_Damage.Followed());
    return m_Index;
}

void World::RenderOnly(const SceneIndex::Selection& objects, GLUnurbs* nurbs) {
    RenderObjects(false, nullptr, &objects, nurbs);
}

void World::PrepareObjects(const SceneIndex::Selection& objects) {
    for (const SceneIndex::Entry* e : objects)
        if (e->kind == SceneIndex::Kind::kSurface) {
            Surface* surface = static_cast<Surface*>(e->box);
            surface->ProcessCtrlPoints();
            if (surface->GetReady())
                surface->PrepareDraw();
        }
}

void World::RenderPick(const DrawExtent::Projector& projector, double x, double y, double side) {
    // Without decorations a surface loads no name of its own, which the selection below
    // relies on: the whole list is drawn then.
    if (!m_PickCulling || m_Saving) {
        Render(true);
        return;
    }
    // The pick matrix maps the square onto the whole clip volume: only what reaches it can
    // be recorded (one pixel more each way for rounding).
    const double half = 0.5 * std::fabs(side);
    const WindowRect view = projector.Viewport();
    // Anything but a square inside the viewport (which a pick may take: the rectangles are
    // cut to the viewport) is left to the pick volume alone.
    const auto inside = [&view](double lo, double hi, int vlo, int vhi) {
        return lo - 1.0 >= vlo && hi + 1.0 <= vhi;  // false for a non-number
    };
    if (!inside(x - half, x + half, view.x0, view.x1) ||
        !inside(y - half, y + half, view.y0, view.y1)) {
        RenderObjects(true, nullptr, nullptr, nullptr);
        return;
    }
    const WindowRect region{
        static_cast<int>(std::floor(x - half)) - 1, static_cast<int>(std::floor(y - half)) - 1,
        static_cast<int>(std::ceil(x + half)) + 1, static_cast<int>(std::ceil(y + half)) + 1};
    const SceneIndex& index = Index(projector);
    SceneIndex::Selection objects;
    index.Select(region, {}, objects);
    RenderObjects(true, nullptr, &objects, nullptr);
}

void World::RenderObjects(bool picking, const std::function<bool(const Box&)>* keep,
                          const SceneIndex::Selection* only, GLUnurbs* nurbs) {
    glPushMatrix();
    glTranslatef(-m_CenterX, -m_CenterY, m_Zoom);

    if (m_SelPoint && !m_Saving)
        m_SelPoint->DrawBox();

    // A pick records only what meets its 1 x 1 volume, so an object whose bounds lie wholly
    // outside that volume is left out of the pass; the selected object and the axis are
    // always drawn. A left-out object would have loaded its name: `skipped` keeps that name
    // for the one decoration drawn without a name of its own (the frame of a selected
    // surface without points), so that it is counted as in the full pass.
    PickVolume volume;
    const bool cull = picking && m_PickCulling && volume.Capture();
    bool stale = false;
    unsigned int skipped = 0;

    const auto draw = [&](Box* obj, SceneIndex::Kind kind, bool kept) {
        const bool whole = !cull || obj == m_SelObject || obj == m_Axis;
        if (kind == SceneIndex::Kind::kSurface) {
            Surface* surface = static_cast<Surface*>(obj);
            // A prepared scene (a renderer given) is only read.
            if (!nurbs)
                surface->ProcessCtrlPoints();
            if (!kept)
                return;
            if (surface->GetReady() && !picking) {
                if (nurbs)
                    surface->DrawPrepared(nurbs);
                else
                    surface->Draw();
            }
            if (m_Saving)
                return;
            if (ControlPoint* points = surface->GetCtrlPoints()) {
                for (ControlPoint::compatibility_iterator p = points->GetFirst(); p;
                     p = p->GetNext()) {
                    CtrlPoint* point = p->GetData();
                    if (whole || volume.MayHit(PickVolume::PointBound(*point))) {
                        point->Draw();
                        stale = false;
                    } else {
                        skipped = point->GetName();
                        stale = true;
                    }
                }
            }
            if (surface == m_SelObject) {
                if (stale)
                    glLoadName(skipped);
                surface->DrawBox();
            }
            if (whole || volume.MayHit(PickVolume::HandleBound(*surface))) {
                surface->DrawSelection();
                stale = false;
            } else {
                skipped = surface->GetName();
                stale = true;
            }
        } else {
            if (!kept)
                return;
            if (!whole && !volume.MayHit(PickVolume::ShapeBound(*obj))) {
                skipped = obj->GetName();
                stale = true;
                return;
            }
            obj->Draw();
            stale = false;
            if (m_Saving)
                return;
            if (obj == m_SelObject)
                obj->DrawBox();
            if (kind == SceneIndex::Kind::kQuadric)
                static_cast<Quadric*>(obj)->DrawSelection();
        }
    };

    if (only) {
        // The objects between two of the selection are left out. Each loads its own name
        // last (a surface with its handle), so the last of them is the name left loaded.
        std::uint32_t next = 0;
        for (const SceneIndex::Entry* e : *only) {
            if (e->rank != next) {
                skipped = m_Index.At(e->rank - 1).box->GetName();
                stale = true;
            }
            next = e->rank + 1;
            draw(e->box, e->kind, true);
        }
    } else {
        for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node;
             node = node->GetNext()) {
            Box* obj = node->GetData();
            draw(obj, SceneIndex::KindOf(*obj), !keep || (*keep)(*obj));
        }
    }

    glPopMatrix();
}

void World::OnSaving(bool saving) {
    // Without decorations every object looks different.
    m_Damage.All();
    m_Saving = saving;
    Render(false);
}

void World::SetStatus(const wxString& text, int field) {
    if (m_View)
        m_View->SetStatusText(wxGetTranslation(text), field);
}

void World::PutStatus(const wxString& shown, int field) {
    if (m_View)
        m_View->SetStatusText(shown, field);
}

void World::ShowMessage(const wxString& text, const wxString& caption, long style) {
    if (m_Messages)
        m_Messages->ShowMessage(text, caption, style);
}

void World::SetCursor(wxStockCursor cursor) {
    if (m_View)
        m_View->SetSceneCursor(cursor);
}
