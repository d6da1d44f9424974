// Collecting the selection pass's glBegin/glEnd vertices and drawing them from client arrays
// (see the header for why), as the thread's tap on the program's OpenGL entry points.
#include "platform/SelectionArrays.h"

#include <GL/glew.h>

#include <string>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "platform/Platform.h"
#include "render/PickPassHook.h"

namespace {

// The thread's state. The vertex store is touched only while collecting.
thread_local int t_Scopes = 0;
thread_local bool t_Enabled = true;
thread_local GLenum t_Mode = 0;
thread_local SelectionArrays::Counts t_Counts;

std::vector<GLfloat>& Vertices() {
    thread_local std::vector<GLfloat> xyzw;
    return xyzw;
}

// The collected primitive, drawn from the client array. Only the vertex array is enabled for
// the draw (the others would be read where immediate mode takes the current values); the
// program binds no array buffer, so the pointer is client memory.
void DrawCollected() {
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

// Takes every primitive of the pass: positions are collected, the current values go to
// OpenGL as they are called.
class Collector : public GLEntryPoints::Tap {
public:
    bool Begin(GLenum mode) override {
        if (!t_Enabled)
            return false;
        t_Mode = mode;
        Vertices().clear();
        return true;
    }
    void Take(const GLEntryPoints::Call& call) override {
        if (call.kind != GLEntryPoints::Call::kVertex) {
            call.Again();
            return;
        }
        std::vector<GLfloat>& v = Vertices();
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<GLfloat>(call.v[i]));
    }
    // The open primitive cannot be collected (an evaluator or a list makes its vertices
    // inside OpenGL): it goes to OpenGL as called, with the vertices collected so far first.
    void HandOver() override {
        GLEntryPoints::NextBegin(t_Mode);
        std::vector<GLfloat>& v = Vertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4)
            GLEntryPoints::NextVertex(v[i], v[i + 1], v[i + 2], v[i + 3]);
        v.clear();
    }
    void End() override { DrawCollected(); }
    void EndHandedOver() override { ++t_Counts.unchanged; }
};

Collector& TheCollector() {
    static Collector collector;
    return collector;
}

// The collector is the thread's tap while any scope lives.
void EnterScope() {
    if (t_Scopes++ == 0)
        GLEntryPoints::SetTap(&TheCollector());
}

void LeaveScope() {
    if (--t_Scopes == 0)
        GLEntryPoints::SetTap(nullptr);
}

// A Scope for each pass.
class CollectingHook : public PickPassHook {
public:
    void Enter() override { EnterScope(); }
    void Leave() override { LeaveScope(); }
};

}  // namespace

namespace SelectionArrays {

bool Usable(std::string& why) {
    // The buffers kept are Mesa 22's (its selection path); another driver gets the
    // vertices as they are called.
    return GLEntryPoints::Usable(why) && Platform::DriverIsMesa(22, why);
}

PickPassHook& Hook() {
    static CollectingHook hook;
    return hook;
}

Scope::Scope() {
    EnterScope();
}

Scope::~Scope() {
    LeaveScope();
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
