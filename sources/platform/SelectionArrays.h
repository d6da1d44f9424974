// The selection pass's glBegin/glEnd vertices drawn from client-side arrays, so that picking
// does not make Mesa's software driver keep vertex buffers for the life of the process.
//
// Mesa 22.3's selection path (st_feedback_draw_vbo) takes a reference on every buffer
// object it reads vertices from and never returns it. Immediate-mode vertices (glBegin /
// glEnd: GLU's quadrics, freeglut's stroke font, the program's handles and markers) go into
// a 512 KB streaming buffer that the driver replaces once it is full, so every vertex a
// selection pass drew that way stayed behind: about 44 KB per pick of a sphere. Vertices
// drawn with glDrawArrays from client memory reach the selection path without a buffer
// object, and nothing is kept.
//
// While a Scope lives on a thread, every glBegin/glEnd pair made on that thread — by the
// program or by GLU and freeglut, whose calls reach the program's definitions of glBegin,
// glVertex* and glEnd first (platform/GLEntryPoints.h) — is collected
// and drawn at glEnd with glDrawArrays: the same positions in the same primitive and order,
// under the same matrices and name stack, so the selection pass gives the same hit records.
// Colours, normals and texture coordinates go to OpenGL as they are called; they set the
// current values as before and cannot change a hit record. A pair that evaluates (glEvalCoord,
// glEvalPoint) or calls a list goes to OpenGL unchanged. Other threads, and this thread
// outside a Scope, call OpenGL through the definitions, which then only call the next one.
//
// What it relies on, checked by Usable: the program's entry points are the ones the process
// calls, each has libGL's behind it, and the driver is the Mesa it was written for (22.x;
// elsewhere the pass's vertices go to OpenGL as they are called).
#pragma once

#include <cstdint>
#include <string>

class PickPassHook;

namespace SelectionArrays {

// Whether collecting can be used with the current context's driver; why not otherwise.
bool Usable(std::string& why);

// The pick pass's hook (GLScene::SetPickPassHook): a Scope around each pass.
PickPassHook& Hook();

class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Whether a Scope on this thread collects (true unless switched off): off, a selection pass
// draws in immediate mode as OpenGL is called, the form the collected one is compared with.
void SetEnabled(bool enabled);
bool IsEnabled();

// Primitives this thread drew from arrays inside a Scope, and those that went to OpenGL
// unchanged because they evaluate or call a list.
struct Counts {
    std::uint64_t fromArrays = 0;
    std::uint64_t unchanged = 0;
};
Counts CountsSoFar();

}  // namespace SelectionArrays
