// The OpenGL entry points the program defines in front of libGL's, and the taps that may take
// a thread's calls through them.
//
// The executable's symbols come before libGL's, so the program's own calls and GLU's and
// freeglut's (glBegin, glVertex*, glNormal*, glColor*, glTexCoord*, glEdgeFlag, the
// evaluators, glArrayElement and the lists; the matrix calls; glVertexPointer, glDrawArrays
// and glDrawElements) reach GLEntryPoints.cpp first. With no tap on the thread each one
// only calls libGL's of the same name. A tap set on a thread (SetTap) is told of them:
//
//   - a glBegin it takes, and then that primitive's vertices and per-vertex values, each
//     with the way to make the very same call again (Replay), until glEnd;
//   - a call inside a taken primitive that makes vertices inside OpenGL (an evaluator, an
//     array element, a list): the tap hands the primitive over, having called OpenGL's
//     glBegin and what it kept so far, and the rest of the primitive goes to OpenGL;
//   - matrix changes, the vertex array's pointer, and draws from arrays, which it may skip.
#pragma once

#include <GL/glew.h>

#include <string>

namespace GLEntryPoints {

// A call as made: its arguments widened to double (exact for every type the entry points
// take) and the function that makes the same call again with them.
struct Call {
    using Replay = void (*)(const double* v);
    Replay replay;
    double v[4];
    // What the call sets (a vertex, or one of the current values a vertex takes).
    enum Kind : unsigned char { kVertex, kNormal, kColor, kTexCoord, kEdgeFlag, kKinds };
    Kind kind;

    void Again() const { replay(v); }
};

// The array glDrawArrays and glDrawElements read positions from, as last set.
struct VertexArray {
    GLint size;
    GLenum type;
    GLsizei stride;
    const void* pointer;
};

class Tap {
public:
    Tap() = default;
    virtual ~Tap() = default;
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

    // A glBegin outside any primitive: true takes the primitive's calls until its glEnd.
    virtual bool Begin(GLenum mode) = 0;
    // A vertex, or a current value, inside a taken primitive.
    virtual void Take(const Call& call) = 0;
    // Inside a taken primitive, a call that makes vertices inside OpenGL: OpenGL's glBegin
    // and what the tap holds go out now; the rest of the primitive goes to OpenGL.
    virtual void HandOver() = 0;
    // The glEnd of a taken primitive, and of one handed over (which OpenGL then ends).
    virtual void End() = 0;
    virtual void EndHandedOver() {}

    // Outside primitives: a matrix changed or may have (a list was called); the vertex
    // array set (null: no longer known); a draw from arrays, skipped when this gives true.
    virtual void MatricesChanged() {}
    // Outside primitives: a current value about to be set, or a call that draws without
    // passing through glBegin (an evaluator's mesh, a list).
    virtual void BeforeValue() {}
    virtual void VertexArraySet(const VertexArray*) {}
    virtual bool SkipsArrays(GLenum, GLint, GLsizei) { return false; }
    virtual bool SkipsElements(GLenum, GLsizei, GLenum, const void*) { return false; }
};

// Sets the thread's tap (null: none), returning the one it replaces. Set only outside a
// primitive.
Tap* SetTap(Tap* tap);

// Whether the entry points stand in front of libGL's with one of libGL's behind each; why
// not otherwise.
bool Usable(std::string& why);

// libGL's glBegin and glEnd, for a tap that sends out what it took.
void NextBegin(GLenum mode);
void NextEnd();
// libGL's glVertex4f.
void NextVertex(GLfloat x, GLfloat y, GLfloat z, GLfloat w);

}  // namespace GLEntryPoints
