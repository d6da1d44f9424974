// The scene controller's core: construction and reset of the scene, drawing the whole
// object list, and the status-bar, cursor and message-box helpers the handlers share.
#include "scene/World.h"

#include <GL/glew.h>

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
}

void World::Destroy() {
    if (m_Objects) {
        for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node;
             node = node->GetNext())
            delete node->GetData();
        delete m_Objects;
    }
    // Nothing may point into the deleted scene; Create() gives a new one.
    m_Objects = nullptr;
    m_Axis = nullptr;
    m_SelObject = nullptr;
    m_SelPoint = nullptr;
    m_Damage.All();
}

void World::Touch(const Box* obj) {
    if (!obj)
        return;
    m_Damage.Add(DrawExtent::Of(*obj, obj == m_SelObject, m_SelPoint));
    m_Damage.Follow(obj);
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
    RenderObjects(picking, nullptr, nullptr);
}

void World::RenderPart(const std::function<bool(const Box&)>& keep) {
    RenderObjects(false, &keep, nullptr);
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
    RenderObjects(false, &keep, nurbs);
}

void World::RenderObjects(bool picking, const std::function<bool(const Box&)>* keep,
                          GLUnurbs* nurbs) {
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

    for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node;
         node = node->GetNext()) {
        Box* obj = node->GetData();
        const bool whole = !cull || obj == m_SelObject || obj == m_Axis;
        const bool kept = !keep || (*keep)(*obj);
        if (Surface* surface = dynamic_cast<Surface*>(obj)) {
            // A prepared scene (a renderer given) is only read.
            if (!nurbs)
                surface->ProcessCtrlPoints();
            if (!kept)
                continue;
            if (surface->GetReady() && !picking) {
                if (nurbs)
                    surface->DrawPrepared(nurbs);
                else
                    surface->Draw();
            }
            if (m_Saving)
                continue;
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
                continue;
            if (!whole && !volume.MayHit(PickVolume::ShapeBound(*obj))) {
                skipped = obj->GetName();
                stale = true;
                continue;
            }
            obj->Draw();
            stale = false;
            if (m_Saving)
                continue;
            if (obj == m_SelObject)
                obj->DrawBox();
            if (Quadric* quadric = dynamic_cast<Quadric*>(obj))
                quadric->DrawSelection();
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
