// The program's definitions of OpenGL's immediate-mode, matrix and array entry points (see
// the header): each one calls libGL's of the same name unless the thread's tap takes it.
#include "platform/GLEntryPoints.h"

#include <GL/glew.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The thread's tap, and where the thread is: inside a primitive the tap took, or inside one
// it handed over to OpenGL. Plain thread-locals, read on every vertex of every frame.
thread_local GLEntryPoints::Tap* t_Tap = nullptr;
thread_local bool t_Taken = false;
thread_local bool t_HandedOver = false;

// libGL's entry point of that name: the next definition after this executable's. Usable
// finds every one before a tap is set; without one this process cannot call OpenGL's.
void* NextEntry(const char* name) {
    void* entry = dlsym(RTLD_NEXT, name);
    if (entry == nullptr) {
        std::fprintf(stderr, "zorvshape: the OpenGL library has no %s\n", name);
        std::abort();
    }
    return entry;
}

// Every entry point this file defines, filled as the definitions' registrations start.
std::vector<const char*>& Entries() {
    static std::vector<const char*> names;
    return names;
}

struct Registered {
    explicit Registered(const char* name) { Entries().push_back(name); }
};

void Take(GLEntryPoints::Call::Kind kind, GLEntryPoints::Call::Replay replay, double a, double b,
          double c, double d) {
    const GLEntryPoints::Call call{replay, {a, b, c, d}, kind};
    t_Tap->Take(call);
}

// Inside a taken primitive, a call that makes vertices in OpenGL.
void HandOverIfTaken() {
    if (t_Taken) {
        t_Taken = false;
        t_HandedOver = true;
        t_Tap->HandOver();
    }
}

}  // namespace

// The entry point behind this file's definition of name, looked up on first use.
#define ZORV_NEXT(name)                                                                 \
    ([] {                                                                               \
        static const auto next = reinterpret_cast<decltype(&::name)>(NextEntry(#name)); \
        return next;                                                                    \
    }())

namespace GLEntryPoints {

Tap* SetTap(Tap* tap) {
    Tap* const was = t_Tap;
    t_Tap = tap;
    return was;
}

bool Usable(std::string& why) {
    // The process must call this file's definitions (the executable's symbols come first),
    // and each must have one behind it.
    if (dlsym(RTLD_DEFAULT, "glBegin") != reinterpret_cast<void*>(&glBegin)) {
        why = "glBegin is not this program's own";
        return false;
    }
    for (const char* name : Entries())
        if (dlsym(RTLD_NEXT, name) == nullptr) {
            why = std::string("the OpenGL library has no ") + name;
            return false;
        }
    return true;
}

void NextBegin(GLenum mode) {
    ZORV_NEXT(glBegin)(mode);
}

void NextEnd() {
    ZORV_NEXT(glEnd)();
}

void NextVertex(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    ZORV_NEXT(glVertex4f)(x, y, z, w);
}

}  // namespace GLEntryPoints

// ---- The entry points ------------------------------------------------------------------------

#define ZORV_REGISTER(name) const Registered kRegistered_##name(#name);

namespace {
ZORV_REGISTER(glBegin)
ZORV_REGISTER(glEnd)
}  // namespace

extern "C" {

void GLAPIENTRY glBegin(GLenum mode) {
    if (t_Tap && !t_Taken && !t_HandedOver && t_Tap->Begin(mode)) {
        t_Taken = true;
        return;
    }
    ZORV_NEXT(glBegin)(mode);
}

void GLAPIENTRY glEnd() {
    if (t_Taken) {
        t_Taken = false;
        t_Tap->End();
        return;
    }
    if (t_HandedOver) {
        t_HandedOver = false;
        t_Tap->EndHandedOver();
    }
    ZORV_NEXT(glEnd)();
}

}  // extern "C"

// The macros below take argument lists whole, parentheses included, which cannot be put in
// parentheses again.
// NOLINTBEGIN(bugprone-macro-parentheses)

// A call that sets a vertex or a current value: taken inside a taken primitive, with its
// arguments (OpenGL's defaults for the coordinates a vertex leaves out), else handed on.
#define ZORV_VALUES(kind, name, T, params, args, a, b, c, d, replayArgs)                \
    namespace {                                                                         \
    ZORV_REGISTER(name)                                                                 \
    }                                                                                   \
    extern "C" void GLAPIENTRY name params {                                            \
        if (t_Taken) {                                                                  \
            Take(                                                                       \
                GLEntryPoints::Call::kind,                                              \
                [](const double* v) {                                                   \
                    const T r[4] = {static_cast<T>(v[0]), static_cast<T>(v[1]),         \
                                    static_cast<T>(v[2]), static_cast<T>(v[3])};        \
                    static_cast<void>(r);                                               \
                    ZORV_NEXT(name) replayArgs;                                         \
                },                                                                      \
                static_cast<double>(a), static_cast<double>(b), static_cast<double>(c), \
                static_cast<double>(d));                                                \
            return;                                                                     \
        }                                                                               \
        if (t_Tap && !t_HandedOver)                                                     \
            t_Tap->BeforeValue();                                                       \
        ZORV_NEXT(name) args;                                                           \
    }

// The forms of one call: one to four scalars, or a pointer to as many.
#define ZORV_1(kind, name, T, d1) ZORV_VALUES(kind, name, T, (T x), (x), x, 0, 0, d1, (r[0]))
#define ZORV_2(kind, name, T, d2) \
    ZORV_VALUES(kind, name, T, (T x, T y), (x, y), x, y, 0, d2, (r[0], r[1]))
#define ZORV_3(kind, name, T, d3) \
    ZORV_VALUES(kind, name, T, (T x, T y, T z), (x, y, z), x, y, z, d3, (r[0], r[1], r[2]))
#define ZORV_4(kind, name, T)                                                  \
    ZORV_VALUES(kind, name, T, (T x, T y, T z, T w), (x, y, z, w), x, y, z, w, \
                (r[0], r[1], r[2], r[3]))
#define ZORV_1V(kind, name, T, d1) \
    ZORV_VALUES(kind, name, T, (const T* p), (p), p[0], 0, 0, d1, (r))
#define ZORV_2V(kind, name, T, d2) \
    ZORV_VALUES(kind, name, T, (const T* p), (p), p[0], p[1], 0, d2, (r))
#define ZORV_3V(kind, name, T, d3) \
    ZORV_VALUES(kind, name, T, (const T* p), (p), p[0], p[1], p[2], d3, (r))
#define ZORV_4V(kind, name, T) \
    ZORV_VALUES(kind, name, T, (const T* p), (p), p[0], p[1], p[2], p[3], (r))

// A vertex's coordinates default to z = 0 and w = 1.
#define ZORV_VERTEX_TYPE(suffix, T)              \
    ZORV_2(kVertex, glVertex2##suffix, T, 1)     \
    ZORV_3(kVertex, glVertex3##suffix, T, 1)     \
    ZORV_4(kVertex, glVertex4##suffix, T)        \
    ZORV_2V(kVertex, glVertex2##suffix##v, T, 1) \
    ZORV_3V(kVertex, glVertex3##suffix##v, T, 1) \
    ZORV_4V(kVertex, glVertex4##suffix##v, T)

ZORV_VERTEX_TYPE(f, GLfloat)
ZORV_VERTEX_TYPE(d, GLdouble)
ZORV_VERTEX_TYPE(i, GLint)
ZORV_VERTEX_TYPE(s, GLshort)

#define ZORV_NORMAL_TYPE(suffix, T)          \
    ZORV_3(kNormal, glNormal3##suffix, T, 0) \
    ZORV_3V(kNormal, glNormal3##suffix##v, T, 0)

ZORV_NORMAL_TYPE(b, GLbyte)
ZORV_NORMAL_TYPE(d, GLdouble)
ZORV_NORMAL_TYPE(f, GLfloat)
ZORV_NORMAL_TYPE(i, GLint)
ZORV_NORMAL_TYPE(s, GLshort)

#define ZORV_COLOR_TYPE(suffix, T)             \
    ZORV_3(kColor, glColor3##suffix, T, 0)     \
    ZORV_4(kColor, glColor4##suffix, T)        \
    ZORV_3V(kColor, glColor3##suffix##v, T, 0) \
    ZORV_4V(kColor, glColor4##suffix##v, T)

ZORV_COLOR_TYPE(b, GLbyte)
ZORV_COLOR_TYPE(d, GLdouble)
ZORV_COLOR_TYPE(f, GLfloat)
ZORV_COLOR_TYPE(i, GLint)
ZORV_COLOR_TYPE(s, GLshort)
ZORV_COLOR_TYPE(ub, GLubyte)
ZORV_COLOR_TYPE(ui, GLuint)
ZORV_COLOR_TYPE(us, GLushort)

#define ZORV_TEXCOORD_TYPE(suffix, T)                \
    ZORV_1(kTexCoord, glTexCoord1##suffix, T, 1)     \
    ZORV_2(kTexCoord, glTexCoord2##suffix, T, 1)     \
    ZORV_3(kTexCoord, glTexCoord3##suffix, T, 1)     \
    ZORV_4(kTexCoord, glTexCoord4##suffix, T)        \
    ZORV_1V(kTexCoord, glTexCoord1##suffix##v, T, 1) \
    ZORV_2V(kTexCoord, glTexCoord2##suffix##v, T, 1) \
    ZORV_3V(kTexCoord, glTexCoord3##suffix##v, T, 1) \
    ZORV_4V(kTexCoord, glTexCoord4##suffix##v, T)

ZORV_TEXCOORD_TYPE(d, GLdouble)
ZORV_TEXCOORD_TYPE(f, GLfloat)
ZORV_TEXCOORD_TYPE(i, GLint)
ZORV_TEXCOORD_TYPE(s, GLshort)

ZORV_1(kEdgeFlag, glEdgeFlag, GLboolean, 0)
ZORV_1V(kEdgeFlag, glEdgeFlagv, GLboolean, 0)

// Calls that make vertices inside OpenGL, or may change anything (a list, a material inside
// a primitive): the open primitive is handed over first.
#define ZORV_HAND_OVER(name, params, args)   \
    namespace {                              \
    ZORV_REGISTER(name)                      \
    }                                        \
    extern "C" void GLAPIENTRY name params { \
        if (t_Taken)                         \
            HandOverIfTaken();               \
        else if (t_Tap && !t_HandedOver)     \
            t_Tap->BeforeValue();            \
        ZORV_NEXT(name) args;                \
    }

ZORV_HAND_OVER(glEvalCoord1f, (GLfloat u), (u))
ZORV_HAND_OVER(glEvalCoord1d, (GLdouble u), (u))
ZORV_HAND_OVER(glEvalCoord1fv, (const GLfloat* u), (u))
ZORV_HAND_OVER(glEvalCoord1dv, (const GLdouble* u), (u))
ZORV_HAND_OVER(glEvalCoord2f, (GLfloat u, GLfloat v), (u, v))
ZORV_HAND_OVER(glEvalCoord2d, (GLdouble u, GLdouble v), (u, v))
ZORV_HAND_OVER(glEvalCoord2fv, (const GLfloat* u), (u))
ZORV_HAND_OVER(glEvalCoord2dv, (const GLdouble* u), (u))
ZORV_HAND_OVER(glEvalPoint1, (GLint i), (i))
ZORV_HAND_OVER(glEvalPoint2, (GLint i, GLint j), (i, j))
ZORV_HAND_OVER(glArrayElement, (GLint i), (i))
ZORV_HAND_OVER(glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param))
ZORV_HAND_OVER(glMateriali, (GLenum face, GLenum pname, GLint param), (face, pname, param))
ZORV_HAND_OVER(glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params),
               (face, pname, params))
ZORV_HAND_OVER(glMaterialiv, (GLenum face, GLenum pname, const GLint* params),
               (face, pname, params))

ZORV_HAND_OVER(glEvalMesh1, (GLenum mode, GLint i1, GLint i2), (mode, i1, i2))
ZORV_HAND_OVER(glEvalMesh2, (GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2),
               (mode, i1, i2, j1, j2))

// A list may hold anything: inside a primitive it is handed over, outside the tap forgets
// the matrices and the vertex array it knew.
#define ZORV_LIST(name, params, args)        \
    namespace {                              \
    ZORV_REGISTER(name)                      \
    }                                        \
    extern "C" void GLAPIENTRY name params { \
        HandOverIfTaken();                   \
        if (t_Tap && !t_HandedOver) {        \
            t_Tap->BeforeValue();            \
            t_Tap->MatricesChanged();        \
            t_Tap->VertexArraySet(nullptr);  \
        }                                    \
        ZORV_NEXT(name) args;                \
    }

ZORV_LIST(glCallList, (GLuint list), (list))
ZORV_LIST(glCallLists, (GLsizei n, GLenum type, const void* lists), (n, type, lists))

// Calls that change the current matrix.
#define ZORV_MATRIX(name, params, args)      \
    namespace {                              \
    ZORV_REGISTER(name)                      \
    }                                        \
    extern "C" void GLAPIENTRY name params { \
        if (t_Tap)                           \
            t_Tap->MatricesChanged();        \
        ZORV_NEXT(name) args;                \
    }

// NOLINTEND(bugprone-macro-parentheses)

ZORV_MATRIX(glLoadIdentity, (), ())
ZORV_MATRIX(glLoadMatrixf, (const GLfloat* m), (m))
ZORV_MATRIX(glLoadMatrixd, (const GLdouble* m), (m))
ZORV_MATRIX(glMultMatrixf, (const GLfloat* m), (m))
ZORV_MATRIX(glMultMatrixd, (const GLdouble* m), (m))
ZORV_MATRIX(glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), (a, x, y, z))
ZORV_MATRIX(glRotated, (GLdouble a, GLdouble x, GLdouble y, GLdouble z), (a, x, y, z))
ZORV_MATRIX(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
ZORV_MATRIX(glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
ZORV_MATRIX(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
ZORV_MATRIX(glScaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
ZORV_MATRIX(glPopMatrix, (), ())
ZORV_MATRIX(glFrustum, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),
            (l, r, b, t, n, f))
ZORV_MATRIX(glOrtho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),
            (l, r, b, t, n, f))

// The vertex array: set, restored to what this file cannot see, or drawn from.
namespace {
ZORV_REGISTER(glVertexPointer)
ZORV_REGISTER(glPopClientAttrib)
ZORV_REGISTER(glInterleavedArrays)
ZORV_REGISTER(glDrawArrays)
ZORV_REGISTER(glDrawElements)
}  // namespace

extern "C" {

void GLAPIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    ZORV_NEXT(glVertexPointer)(size, type, stride, pointer);
    if (t_Tap) {
        const GLEntryPoints::VertexArray array{size, type, stride, pointer};
        t_Tap->VertexArraySet(&array);
    }
}

void GLAPIENTRY glPopClientAttrib() {
    if (t_Tap)
        t_Tap->VertexArraySet(nullptr);
    ZORV_NEXT(glPopClientAttrib)();
}

void GLAPIENTRY glInterleavedArrays(GLenum format, GLsizei stride, const void* pointer) {
    if (t_Tap)
        t_Tap->VertexArraySet(nullptr);
    ZORV_NEXT(glInterleavedArrays)(format, stride, pointer);
}

void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (t_Tap && !t_Taken && !t_HandedOver && t_Tap->SkipsArrays(mode, first, count))
        return;
    ZORV_NEXT(glDrawArrays)(mode, first, count);
}

void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (t_Tap && !t_Taken && !t_HandedOver && t_Tap->SkipsElements(mode, count, type, indices))
        return;
    ZORV_NEXT(glDrawElements)(mode, count, type, indices);
}

}  // extern "C"
