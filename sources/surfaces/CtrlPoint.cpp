// A control point of a free-form surface: its constructors, its blue marker and its
// dashed selection frame.
#include "surfaces/CtrlPoint.h"

#include <GL/glew.h>

#include "objects/Decorations.h"

// Builds control points and draws them at the shown position m_tx, m_ty, m_tz, so a point moved
// through SetVector takes its marker and dashed frame along at the next draw. SetVector also
// raises two flags that announce the new position to later rotations.
CtrlPoint::CtrlPoint(unsigned int name) {
    m_Name = name;
}

CtrlPoint::CtrlPoint(unsigned int name, float x, float y, float z, float angleY, float angleX,
                     float w, float h)
    : VertexBox(x, y, z, w, h) {
    m_Name = name;
    m_xAngle = Tool::Math::TruncToInt(angleX);
    m_yAngle = Tool::Math::TruncToInt(angleY);
    m_CorX = false;
    m_CorY = false;
}

CtrlPoint::~CtrlPoint() = default;

void CtrlPoint::SetVector(const Tool::Vector3D& v) {
    m_tx = v.x;
    m_ty = v.y;
    m_tz = v.z;
    SetPassV(true);
    SetPassR(true);
}

void CtrlPoint::Draw() {
    glPushMatrix();
    glTranslatef(m_tx, m_ty, m_tz);
    glLineWidth(2.0f);
    // The name has to be loaded before glBegin: OpenGL rejects glLoadName between glBegin and
    // glEnd, and a pick would then report an earlier name.
    glLoadName(m_Name);
    glBegin(GL_QUADS);
    glColor3f(0.1f, 0.1f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(m_w, 0.0f, 0.0f);
    glVertex3f(m_w, m_h, 0.0f);
    glVertex3f(0.0f, m_h, 0.0f);
    glEnd();
    glLineWidth(1.0f);
    glPopMatrix();
}

void CtrlPoint::DrawBox() {
    // One unit outside the marker all round.
    Decorations::DashedFrame(
        m_tx, m_ty, m_tz,
        {{-1.0f, -1.0f}, {1.0f + m_w, -1.0f}, {1.0f + m_w, 1.0f + m_h}, {-1.0f, 1.0f + m_h}});
}
