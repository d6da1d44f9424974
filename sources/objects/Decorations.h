// The selection decorations shared by the quadric shapes, the control points and the
// surfaces: the dashed yellow frame and the pink 2 x 2 grab handle, both in the z = 0
// plane at a shown position. Each restores the stipple and matrix state it changes.
#pragma once

#include <GL/glew.h>

namespace Decorations {

// One dashed yellow quad with the given corners (x, y; z = 0), in drawing order.
inline void DashedFrame(float tx, float ty, float tz, const float (&corners)[4][2]) {
    glPushMatrix();
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(5, 0xAAAA);
    glColor3f(1.0f, 1.0f, 0.0f);
    glTranslatef(tx, ty, tz);
    glBegin(GL_QUADS);
    for (const auto& c : corners)
        glVertex3f(c[0], c[1], 0.0f);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glPopMatrix();
}

// The 2 x 2 handle with its lower-left corner at (tx, ty, tz); loads no name itself.
inline void Handle(float tx, float ty, float tz) {
    glPushMatrix();
    glColor3f(1.0f, 0.5f, 0.5f);
    glTranslatef(tx, ty, tz);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(2.0f, 0.0f, 0.0f);
    glVertex3f(2.0f, 2.0f, 0.0f);
    glVertex3f(0.0f, 2.0f, 0.0f);
    glEnd();
    glPopMatrix();
}

}  // namespace Decorations
