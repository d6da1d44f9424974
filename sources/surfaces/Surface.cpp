// The free-form surface base: the 8 x 8 evaluation grid and bounding rectangle built from
// the control points, moving all points together, the spin pivot, copying, and the
// surface's part of the scene document.
#include "surfaces/Surface.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include <rapidxml/rapidxml.hpp>

#include "document/DocumentText.h"
#include "objects/Decorations.h"
#include "surfaces/CtrlPoint.h"

// Keeps a list of owned control points and derives from it what the evaluators and the frame use.
// Points arrive through CtrlCPLoad, DoCopy or SetCtrlPoints; ProcessCtrlPoints then turns their
// shown positions into m_Grid, m_GridCount and the rectangle. Those are snapshots, so after points
// are added, moved or removed it has to run again before the mesh or frame is drawn. Move depends
// on m_Pass and the last pointer position in m_OldTX and m_OldTY, which carry over from one step
// of a drag to the next.
Surface::Surface(int limit)
    : m_MkAverage(true),
      m_Limit(limit),
      m_LimitCount(0),
      m_OldTX(0.0f),
      m_OldTY(0.0f),
      m_MaxX(-kSentinel),
      m_MaxY(-kSentinel),
      m_MinX(kSentinel),
      m_MinY(kSentinel),
      m_CtrlPoints(nullptr),
      m_Grid(),
      m_Pass(true),
      m_RotState(ROT_NONE),
      m_GridCount(0) {}

Surface::~Surface() {
    Destroy();
}

// Nulling the list pointer makes a second call harmless, which matters because the destructor
// calls this too. The grid and the rectangle keep their last values. NURBS has a Destroy of its
// own that hides this one and frees only knots and renderer; the points still go through the base
// destructor.
void Surface::Destroy() {
    if (!m_CtrlPoints)
        return;
    for (ControlPoint::compatibility_iterator node = m_CtrlPoints->GetFirst(); node;
         node = node->GetNext())
        delete node->GetData();
    delete m_CtrlPoints;
    m_CtrlPoints = nullptr;
}

// A surface without a list writes nothing, while an empty list still writes the block. CtrlCPLoad
// takes the values by position, so their order here must match the order there.
void Surface::Save(wxString& text) {
    if (!m_CtrlPoints)
        return;
    Document::OpenTag(text, "zorvsurface");
    Document::AppendInt(text, "m_LimitCount", m_LimitCount);
    Document::AppendReal(text, "m_OldTX", m_OldTX);
    Document::AppendReal(text, "m_OldTY", m_OldTY);
    Document::AppendReal(text, "m_MaxX", m_MaxX);
    Document::AppendReal(text, "m_MaxY", m_MaxY);
    Document::AppendReal(text, "m_MinX", m_MinX);
    Document::AppendReal(text, "m_MinY", m_MinY);
    Document::AppendFlag(text, "m_Pass", m_Pass);
    Document::AppendInt(text, "m_Red", m_Color.Red());
    Document::AppendInt(text, "m_Green", m_Color.Green());
    Document::AppendInt(text, "m_Blue", m_Color.Blue());
    Document::AppendInt(text, "m_Alpha", m_Alpha);
    Document::CloseTag(text, "zorvsurface");
    for (ControlPoint::compatibility_iterator node = m_CtrlPoints->GetFirst(); node;
         node = node->GetNext()) {
        Document::OpenTag(text, "zorvcontrolpoint");
        node->GetData()->Save(text);
        Document::CloseTag(text, "zorvcontrolpoint");
    }
}

// Points are numbered on from m_Name: a surface named 5 followed by three points gives them 6, 7
// and 8 and returns 9. Siblings without a vertex block are skipped and use up no number. Points
// are appended to a list that already exists, and the grid stays unfilled until ProcessCtrlPoints.
unsigned int Surface::CtrlCPLoad(XmlNode* start) {
    if (Document::IsNamed(start, "zorvsurface")) {
        Document::Values values(Document::FirstChild(start, "zorvsurface"), "zorvsurface");
        m_LimitCount = Document::ReadInteger(values.Take());
        m_OldTX = Document::ReadReal(values.Take());
        m_OldTY = Document::ReadReal(values.Take());
        m_MaxX = Document::ReadReal(values.Take());
        m_MaxY = Document::ReadReal(values.Take());
        m_MinX = Document::ReadReal(values.Take());
        m_MinY = Document::ReadReal(values.Take());
        m_Pass = Document::ReadFlag(values.Take());
        // Read into locals one after another, since C++ leaves the evaluation order of function
        // arguments open and the channels could otherwise be swapped.
        const unsigned char red = Document::ReadChannel(values.Take());
        const unsigned char green = Document::ReadChannel(values.Take());
        const unsigned char blue = Document::ReadChannel(values.Take());
        m_Color.Set(red, green, blue, 255);
        m_Alpha = Document::ReadTruncated(values.Take());
    }
    if (!m_CtrlPoints)
        m_CtrlPoints = new ControlPoint;
    unsigned int next = m_Name + 1;
    for (XmlNode* sibling = start ? start->next_sibling() : nullptr; sibling;
         sibling = sibling->next_sibling()) {
        XmlNode* vertex = sibling->first_node();
        if (!Document::IsNamed(vertex, "zorvvertex"))
            continue;
        // In the list before it is read, so the surface deletes it if reading fails.
        CtrlPoint* point = new CtrlPoint(next);
        m_CtrlPoints->Append(point);
        point->Load(vertex);
        XmlNode* object = Document::NextSibling(vertex, "control point object block");
        // The qualified call bypasses the virtual Load and reads just the Object part, which Save
        // leaves in the block after the vertex.
        point->Object::Load(Document::FirstChild(object, "control point object block"));
        ++next;
    }
    return next;
}

void Surface::Move(int mx, int my, float offX, float offY, int w, int h, float zoom) {
    // The handle, which the surface is dragged by, lies in the plane of m_tz.
    const Tool::Vector3D p = Tool::Math::GetOGLPos(mx, my, w, h, zoom, m_tz);
    const float c = offX + p.x;
    const float d = offY + p.y;
    if (!m_Pass) {
        // First step of a drag: this point is the reference, nothing moves yet.
        m_OldTX = c;
        m_OldTY = d;
        m_Pass = true;
    }
    if (m_CtrlPoints) {
        for (ControlPoint::compatibility_iterator node = m_CtrlPoints->GetFirst(); node;
             node = node->GetNext()) {
            CtrlPoint* point = node->GetData();
            // Each point shifts by the pointer's travel since the previous step: from 10 to 12
            // adds 2 to x. On the first step the difference is 0. z is kept, so a drag never
            // changes depth.
            const Tool::Vector3D t = point->GetVectorT();
            point->SetVector({(c - m_OldTX) + t.x, (d - m_OldTY) + t.y, t.z});
        }
    }
    m_OldTX = c;
    m_OldTY = d;
    // The old extents no longer hold. The members the frame is drawn from keep their former values
    // until ProcessCtrlPoints runs.
    m_MaxX = m_MaxY = -kSentinel;
    m_MinX = m_MinY = kSentinel;
}

void Surface::Spin(float dx, float dy) {
    m_xAngle = Tool::Math::AddAngle(m_xAngle, dx);
    m_yAngle = Tool::Math::AddAngle(m_yAngle, dy);
}

// Hands the centroid of the shown positions to every point as their common pivot; x values 0, 4
// and 8 give 4. Two passes are needed because the sum must be complete first. The empty-list test
// also prevents a division by zero.
void Surface::MakeAllAverage() {
    if (!m_MkAverage || !m_CtrlPoints || m_CtrlPoints->GetCount() == 0)
        return;
    Tool::Vector3D sum;
    for (ControlPoint::compatibility_iterator node = m_CtrlPoints->GetFirst(); node;
         node = node->GetNext()) {
        const Tool::Vector3D t = node->GetData()->GetVectorT();
        sum.x += t.x;
        sum.y += t.y;
        sum.z += t.z;
    }
    const float count = static_cast<float>(m_CtrlPoints->GetCount());
    const Tool::Vector3D average{sum.x / count, sum.y / count, sum.z / count};
    for (ControlPoint::compatibility_iterator node = m_CtrlPoints->GetFirst(); node;
         node = node->GetNext())
        node->GetData()->SetAverage(average);
}

void Surface::ProcessCtrlPoints() {
    m_MaxX = m_MaxY = -kSentinel;
    m_MinX = m_MinY = kSentinel;
    m_GridCount = 0;
    if (m_CtrlPoints) {
        for (ControlPoint::compatibility_iterator node = m_CtrlPoints->GetFirst(); node;
             node = node->GetNext()) {
            const Tool::Vector3D t = node->GetData()->GetVectorT();
            // A document may list more points than the grid holds: those past the 64th
            // stay markers (and count for the rectangle) but never enter the grid.
            if (m_GridCount < kGridCells) {
                // Row-major placement: the eleventh point, index 10, lands in row 1, column 2.
                float* cell = m_Grid[m_GridCount / kGridSide][m_GridCount % kGridSide];
                cell[0] = t.x;
                cell[1] = t.y;
                cell[2] = t.z;
                ++m_GridCount;
            }
            // Four separate tests, because the first point has to replace both the maximum and the
            // minimum sentinels.
            if (t.x > m_MaxX)
                m_MaxX = t.x;
            if (t.y > m_MaxY)
                m_MaxY = t.y;
            if (t.x < m_MinX)
                m_MinX = t.x;
            if (t.y < m_MinY)
                m_MinY = t.y;
        }
    }
    // m_w and m_h hold the far corner, not a size: x from 2 to 7 gives m_tx 2 and m_w 7. Without
    // points the sentinels remain, with minimum above maximum.
    m_w = m_MaxX;
    m_h = m_MaxY;
    m_tx = m_MinX;
    m_ty = m_MinY;
    m_tz = 0.0f;
    m_x = m_MinX;
    m_y = m_MaxY;
}

// The grid is not passed on, so the target needs ProcessCtrlPoints before it can draw its mesh.
void Surface::Copy(Surface* target) const {
    target->DoCopy(m_LimitCount, m_OldTX, m_OldTY, m_tx, m_ty, m_MaxX, m_MaxY, m_MinX, m_MinY,
                   m_CtrlPoints);
    VertexBox::Copy(target);
}

void Surface::DoCopy(int count, float oldTX, float oldTY, float tx, float ty, float maxX,
                     float maxY, float minX, float minY, ControlPoint* points) {
    m_LimitCount = count;
    // A fresh target (0) receives the source's lower-left corner, so that the next Move
    // brings that corner under the pointer.
    m_OldTX = m_OldTX == 0.0f ? tx : oldTX;
    m_OldTY = m_OldTY == 0.0f ? ty : oldTY;
    m_MaxX = maxX;
    m_MaxY = maxY;
    m_MinX = minX;
    m_MinY = minY;
    // Keeps the next Move from taking its own pointer position as the reference, which would
    // discard the corner stored above.
    m_Pass = true;
    if (!points)
        return;
    if (!m_CtrlPoints)
        m_CtrlPoints = new ControlPoint;
    // Points are duplicated, so each surface deletes its own. They are added to those the target
    // already has, and the source must be another list, or the loop would chase its own additions.
    for (ControlPoint::compatibility_iterator node = points->GetFirst(); node;
         node = node->GetNext()) {
        CtrlPoint* point = new CtrlPoint(0);
        node->GetData()->VertexBox::Copy(point);
        m_CtrlPoints->Append(point);
    }
}

void Surface::DrawRectangleFrame() {
    // Whole units, made positive.
    const float w = static_cast<float>(std::abs(Tool::Math::TruncToInt(m_w - m_tx)));
    const float h = static_cast<float>(std::abs(Tool::Math::TruncToInt(m_h - m_ty)));
    Decorations::DashedFrame(m_tx, m_ty, m_tz, {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}});
}

void Surface::DrawHandle() {
    // The surface is picked through its handle, so the handle carries the surface's name.
    glLoadName(m_Name);
    Decorations::Handle(m_tx, m_ty, m_tz);
}
