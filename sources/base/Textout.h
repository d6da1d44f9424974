// Stroke-font text: one GLUT Roman stroke character per byte.
#pragma once

#include <string>

#include <wx/string.h>

namespace Textout {

// The character the stroke font draws for a letter it has no glyph for.
constexpr char kMissingGlyph = '?';

// The bytes Print draws for text: ASCII as it is, every other character as kMissingGlyph
// (the font holds ASCII only), up to the first NUL. The same in every locale.
std::string Glyphs(const wxString& text);

// Draws the NUL-terminated text at the current matrix; scale, colour and place are the caller's.
void Print(const char* text);

}  // namespace Textout
