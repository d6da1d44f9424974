// Collecting the selection pass's glBegin/glEnd vertices and drawing them from client arrays
// (see the header for why). The OpenGL entry points defined here stand in front of libGL's
// for the whole process; outside a collecting Scope each one only calls the one behind it.
#include "platform/SelectionArrays.h"

#include <GL/glew.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "render/PickPassHook.h"

namespace {

// The thread's state. The flags are plain thread-locals, read on every vertex of every frame;
// the vertex store is touched only while collecting.
thread_local int t_Scopes = 0;
thread_local bool t_Enabled = true;
thread_local bool t_Collecting = false;  // inside a glBegin that is being collected
thread_local bool t_Unchanged = false;   // inside a glBegin handed to OpenGL as called
thread_local GLenum t_Mode = 0;
thread_local SelectionArrays::Counts t_Counts;

std::vector<GLfloat>& Vertices() {
    thread_local std::vector<GLfloat> xyzw;
    return xyzw;
}

// libGL's entry point of that name: the next definition after this executable's. Usable
// finds every one before a pass collects; without one this process cannot call OpenGL's.
void* NextEntry(const char* name) {
    void* entry = dlsym(RTLD_NEXT, name);
    if (entry == nullptr) {
        std::fprintf(stderr, "zorvshape: the OpenGL library has no %s\n", name);
        std::abort();
    }
    return entry;
}

// Every entry point this file defines.
const char* const kEntries[] = {
    "glBegin",       "glEnd",          "glVertex2f",     "glVertex3f",     "glVertex4f",
    "glVertex2fv",   "glVertex3fv",    "glVertex4fv",    "glVertex2d",     "glVertex3d",
    "glVertex4d",    "glVertex2dv",    "glVertex3dv",    "glVertex4dv",    "glVertex2i",
    "glVertex3i",    "glVertex4i",     "glVertex2iv",    "glVertex3iv",    "glVertex4iv",
    "glVertex2s",    "glVertex3s",     "glVertex4s",     "glVertex2sv",    "glVertex3sv",
    "glVertex4sv",   "glEvalCoord1f",  "glEvalCoord1d",  "glEvalCoord1fv", "glEvalCoord1dv",
    "glEvalCoord2f", "glEvalCoord2d",  "glEvalCoord2fv", "glEvalCoord2dv", "glEvalPoint1",
    "glEvalPoint2",  "glArrayElement", "glCallList",     "glCallLists",
};

// A Scope for each pass.
class CollectingHook : public PickPassHook {
public:
    void Enter() override { ++t_Scopes; }
    void Leave() override { --t_Scopes; }
};

}  // namespace

// The entry point behind this file's definition of name, looked up on first use.
#define ZORV_NEXT(name)                                                                 \
    ([] {                                                                               \
        static const auto next = reinterpret_cast<decltype(&::name)>(NextEntry(#name)); \
        return next;                                                                    \
    }())

namespace {

void Put(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    std::vector<GLfloat>& v = Vertices();
    v.push_back(x);
    v.push_back(y);
    v.push_back(z);
    v.push_back(w);
}

// The open primitive cannot be collected (an evaluator or a list makes its vertices inside
// OpenGL): it goes to OpenGL as called, with the vertices collected so far first.
void HandOver() {
    t_Collecting = false;
    t_Unchanged = true;
    ZORV_NEXT(glBegin)(t_Mode);
    std::vector<GLfloat>& v = Vertices();
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        ZORV_NEXT(glVertex4f)(v[i], v[i + 1], v[i + 2], v[i + 3]);
    v.clear();
}

// The collected primitive, drawn from the client array. Only the vertex array is enabled for
// the draw (the others would be read where immediate mode takes the current values); the
// program binds no array buffer, so the pointer is client memory.
void DrawCollected() {
    t_Collecting = false;
    std::vector<GLfloat>& v = Vertices();
    const auto count = static_cast<GLsizei>(v.size() / 4);
    if (count > 0) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(4, GL_FLOAT, 0, v.data());
        glDrawArrays(t_Mode, 0, count);
        glPopClientAttrib();
    }
    v.clear();
    ++t_Counts.fromArrays;
}

}  // namespace

namespace SelectionArrays {

bool Usable(std::string& why) {
    // The process must call this file's definitions (the executable's symbols come first),
    // and each must have one behind it.
    if (dlsym(RTLD_DEFAULT, "glBegin") != reinterpret_cast<void*>(&glBegin)) {
        why = "glBegin is not this program's own";
        return false;
    }
    for (const char* name : kEntries)
        if (dlsym(RTLD_NEXT, name) == nullptr) {
            why = std::string("the OpenGL library has no ") + name;
            return false;
        }
    // The buffers kept are Mesa 22's (its selection path); another driver gets the vertices
    // as they are called.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!Platform::MesaVersion(version, major, minor) || major != 22) {
        why = std::string("written for Mesa 22, the driver is ") + (version ? version : "unknown");
        return false;
    }
    return true;
}

PickPassHook& Hook() {
    static CollectingHook hook;
    return hook;
}

Scope::Scope() {
    ++t_Scopes;
}

Scope::~Scope() {
    --t_Scopes;
}

void SetEnabled(bool enabled) {
    t_Enabled = enabled;
}

bool IsEnabled() {
    return t_Enabled;
}

Counts CountsSoFar() {
    return t_Counts;
}

}  // namespace SelectionArrays

// ---- The entry points ------------------------------------------------------------------------

extern "C" {

void GLAPIENTRY glBegin(GLenum mode) {
    if (t_Scopes > 0 && t_Enabled && !t_Collecting && !t_Unchanged) {
        t_Collecting = true;
        t_Mode = mode;
        Vertices().clear();
        return;
    }
    ZORV_NEXT(glBegin)(mode);
}

void GLAPIENTRY glEnd() {
    if (t_Collecting) {
        DrawCollected();
        return;
    }
    if (t_Unchanged) {
        t_Unchanged = false;
        ++t_Counts.unchanged;
    }
    ZORV_NEXT(glEnd)();
}

// Each vertex call: collected as (x, y, z, w) with OpenGL's defaults for what it leaves out,
// converted to float as immediate mode converts it; outside the pass handed on with its own
// arguments (the macros' last ones).
#define ZORV_VERTEX(name, params, x, y, z, w, ...)                                         \
    void GLAPIENTRY name params {                                                          \
        if (t_Collecting) {                                                                \
            Put(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z), \
                static_cast<GLfloat>(w));                                                  \
            return;                                                                        \
        }                                                                                  \
        ZORV_NEXT(name)(__VA_ARGS__);                                                      \
    }

#define ZORV_VERTEX_TYPE(suffix, T)                                              \
    ZORV_VERTEX(glVertex2##suffix, (T x, T y), x, y, 0, 1, x, y)                 \
    ZORV_VERTEX(glVertex3##suffix, (T x, T y, T z), x, y, z, 1, x, y, z)         \
    ZORV_VERTEX(glVertex4##suffix, (T x, T y, T z, T w), x, y, z, w, x, y, z, w) \
    ZORV_VERTEX(glVertex2##suffix##v, (const T* v), v[0], v[1], 0, 1, v)         \
    ZORV_VERTEX(glVertex3##suffix##v, (const T* v), v[0], v[1], v[2], 1, v)      \
    ZORV_VERTEX(glVertex4##suffix##v, (const T* v), v[0], v[1], v[2], v[3], v)

ZORV_VERTEX_TYPE(f, GLfloat)
ZORV_VERTEX_TYPE(d, GLdouble)
ZORV_VERTEX_TYPE(i, GLint)
ZORV_VERTEX_TYPE(s, GLshort)

// Calls that make vertices inside OpenGL: the open primitive is handed over first.
#define ZORV_HAND_OVER(name, params, ...) \
    void GLAPIENTRY name params {         \
        if (t_Collecting)                 \
            HandOver();                   \
        ZORV_NEXT(name)(__VA_ARGS__);     \
    }

ZORV_HAND_OVER(glEvalCoord1f, (GLfloat u), u)
ZORV_HAND_OVER(glEvalCoord1d, (GLdouble u), u)
ZORV_HAND_OVER(glEvalCoord1fv, (const GLfloat* u), u)
ZORV_HAND_OVER(glEvalCoord1dv, (const GLdouble* u), u)
ZORV_HAND_OVER(glEvalCoord2f, (GLfloat u, GLfloat v), u, v)
ZORV_HAND_OVER(glEvalCoord2d, (GLdouble u, GLdouble v), u, v)
ZORV_HAND_OVER(glEvalCoord2fv, (const GLfloat* u), u)
ZORV_HAND_OVER(glEvalCoord2dv, (const GLdouble* u), u)
ZORV_HAND_OVER(glEvalPoint1, (GLint i), i)
ZORV_HAND_OVER(glEvalPoint2, (GLint i, GLint j), i, j)
ZORV_HAND_OVER(glArrayElement, (GLint i), i)
ZORV_HAND_OVER(glCallList, (GLuint list), list)
ZORV_HAND_OVER(glCallLists, (GLsizei n, GLenum type, const void* lists), n, type, lists)

}  // extern "C"
