// Stroke-font text through freeglut's Roman stroke font.
#include "base/Textout.h"

#include <GL/freeglut.h>

namespace Textout {

std::string Glyphs(const wxString& text) {
    // freeglut's Roman font has glyphs for the codes 0 to 127 only and skips a byte above:
    // a letter such as "\u00FC" would vanish (and a locale that cannot convert it would
    // empty the whole text). One mark per character keeps its place and the text's length.
    std::string glyphs;
    glyphs.reserve(text.length());
    for (const wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        if (code == 0)
            break;  // a NUL ends the text for the font and for the measure
        glyphs.push_back(code < 0x80 ? static_cast<char>(code) : kMissingGlyph);
    }
    return glyphs;
}

void Print(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        glutStrokeCharacter(GLUT_STROKE_ROMAN, *p);
}

}  // namespace Textout
