// Drawing one rectangle of a frame (a part, or a damaged rectangle) with only the primitives
// that can reach it.
//
// Under a scissor llvmpipe still does the vertex work of every primitive it is given, about
// 100 us for a quadric of 1,800 vertices, and a rectangle holds every object whose extent
// meets it: most of a large object's quads lie elsewhere. While a Scope lives on a thread,
// each glBegin/glEnd primitive the thread makes (the program's, GLU's, freeglut's stroke
// font) is held until its glEnd (platform/GLEntryPoints.h) and its vertices are put through
// the current matrices: a point, line, triangle or quad of it whose vertices all lie beyond
// one side of the rectangle (widened by kMarginPixels, in clip coordinates, so no division
// and no vertex behind the eye can mislead it) is left out, and the rest is called as it was
// made, in the same order, with each run of kept elements in a primitive of its own that
// starts on the same vertex parity. Draws from arrays (freeglut's solids and teapot) are
// skipped whole when all their vertices lie beyond one side. The current values after a
// primitive are the ones its last calls set, kept or not, set inside a primitive as they
// were: Mesa's immediate mode carries state from one primitive to the next, so the last
// primitive left out still reaches it as its first vertex alone (which draws nothing) before
// anything else that could tell the difference.
//
// Pixels inside the rectangle come only from the elements kept, each given to OpenGL as it
// was: the picture is the one drawing everything gives. A primitive whose elements are not
// independent (a line loop, a fan, a polygon, or any line drawn with a stipple, whose pattern
// runs on along the primitive) is kept or left out whole.
//
// What it relies on, checked by Usable: the program's entry points are the ones the process
// calls, and the driver is the Mesa whose pictures the tests compare (22.x). Not used while
// the render mode is not GL_RENDER (feedback and selection see every primitive).
#pragma once

#include <cstdint>
#include <string>

#include "scene/DrawExtent.h"

class RectDrawHook;

namespace RectCulling {

// Pixels beyond the rectangle within which an element is kept (wide lines, rounding).
constexpr double kMarginPixels = 4.0;

bool Usable(std::string& why);

// The hook GLScene enters around the drawing of each rectangle (GLScene::SetRectDrawHook).
RectDrawHook& Hook();

// For the life of the object, on this thread, with the drawing context current: what is drawn
// is culled to r (window pixels of the current viewport).
class Scope {
public:
    explicit Scope(const WindowRect& r);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Whether a Scope on this thread culls (true unless switched off, for the tests that compare).
void SetEnabled(bool enabled);
bool IsEnabled();

// What this thread's Scopes did with the primitives and draws they saw.
struct Counts {
    std::uint64_t whole = 0;    // primitives called as they were made
    std::uint64_t split = 0;    // primitives called in part
    std::uint64_t dropped = 0;  // primitives left out
    std::uint64_t arraysDrawn = 0;
    std::uint64_t arraysSkipped = 0;
    std::uint64_t verticesSeen = 0;  // immediate-mode vertices held
    std::uint64_t verticesSent = 0;  // of them, given to OpenGL in elements kept
};
Counts CountsSoFar();

}  // namespace RectCulling
