// Stroke-font text: one GLUT Roman stroke character per byte.
#pragma once

namespace Textout {

// Draws the NUL-terminated text at the current matrix; scale, colour and place are the caller's.
void Print(const char* text);

}  // namespace Textout
