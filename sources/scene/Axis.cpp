// The coordinate-system marker: an invisible pick square and three labelled unit lines.
#include "scene/Axis.h"

#include <GL/glew.h>

#include "base/Textout.h"

// Draws the axis marker and keeps its turn between frames. Spin only adds to two stored angles,
// which the next Draw reads. Draw moves to the marker's position, lays down the pick square, then
// turns the matrix for the lines and labels.
Axis::Axis(unsigned int name, float x, float y, float z, float w, float h)
    : VertexBox(x, y, z, w, h) {
    m_Name = name;
}

Axis::~Axis() = default;

void Axis::Spin(float dx, float dy) {
    m_xAngle = Tool::Math::AddAngle(m_xAngle, dx);
    m_yAngle = Tool::Math::AddAngle(m_yAngle, dy);
}

namespace {

void Label(float x, float y, float z, float r, float g, float b, const char* text) {
    glPushMatrix();
    glTranslatef(x, y, z);
    glColor3f(r, g, b);
    // Scaling comes after the move, or an offset of 2 would shrink to 0.014.
    glScalef(0.007f, 0.007f, 0.007f);
    Textout::Print(text);
    glPopMatrix();
}

}  // namespace

void Axis::Draw() {
    glPushMatrix();
    glTranslatef(m_tx, m_ty, m_tz);

    // Fully transparent: this square is only what a pick hits; it does not turn.
    glColor4f(0.5f, 0.5f, 0.5f, 0.0f);
    // Must precede glBegin; the lines and labels below are picked under this name too.
    glLoadName(m_Name);
    glBegin(GL_QUADS);
    glVertex3f(-2.5f, 2.5f, 0.0f);
    glVertex3f(2.5f, 2.5f, 0.0f);
    glVertex3f(2.5f, -2.5f, 0.0f);
    glVertex3f(-2.5f, -2.5f, 0.0f);
    glEnd();

    glRotatef(static_cast<float>(m_xAngle), 1.0f, 0.0f, 0.0f);
    // Applied to vertices before the X turn, so swapping the two calls changes the pose.
    glRotatef(static_cast<float>(m_yAngle), 0.0f, 1.0f, 0.0f);

    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(2.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 2.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 2.0f);
    glEnd();

    Label(2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, "X");
    Label(0.0f, 2.0f, 0.0f, 0.0f, 1.0f, 0.0f, "Y");
    Label(0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 1.0f, "Z");

    // Drops the move and both turns; the current colour is not restored.
    glPopMatrix();
}
