// Stroke-font text through freeglut's Roman stroke font.
#include "base/Textout.h"

#include <GL/freeglut.h>

namespace Textout {

void Print(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        glutStrokeCharacter(GLUT_STROKE_ROMAN, *p);
}

}  // namespace Textout
