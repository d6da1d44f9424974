// Culling a rectangle's primitives before the driver sees them (see the header), as the
// thread's tap on the program's OpenGL entry points.
#include "platform/RectCulling.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "platform/Platform.h"
#include "render/RectDrawHook.h"

namespace {

using GLEntryPoints::Call;

thread_local bool t_Enabled = true;
thread_local RectCulling::Counts t_Counts;

// How a primitive of each mode is made of elements: `size` vertices each, the next one
// `step` vertices on; `parity` the step a run of elements must start on (a triangle strip's
// winding alternates). Modes whose elements depend on each other have none.
struct Elements {
    int size, step, parity;
};

bool ElementsOf(GLenum mode, Elements& e) {
    switch (mode) {
        case GL_POINTS:
            e = {1, 1, 1};
            return true;
        case GL_LINES:
            e = {2, 2, 1};
            return true;
        case GL_LINE_STRIP:
            e = {2, 1, 1};
            return true;
        case GL_TRIANGLES:
            e = {3, 3, 1};
            return true;
        case GL_TRIANGLE_STRIP:
            e = {3, 1, 2};
            return true;
        case GL_QUADS:
            e = {4, 4, 1};
            return true;
        case GL_QUAD_STRIP:
            e = {4, 2, 1};
            return true;
        default:
            return false;  // line loops, fans, polygons
    }
}

class Culler : public GLEntryPoints::Tap {
public:
    void Start(const WindowRect& r) {
        GLint renderMode = 0;
        glGetIntegerv(GL_RENDER_MODE, &renderMode);
        m_Active = renderMode == GL_RENDER && !r.IsEmpty();
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] <= 0 || viewport[3] <= 0)
            m_Active = false;
        // The rectangle, widened, in normalised device coordinates of that viewport.
        const auto ndc = [](double pixel, int origin, int size) {
            return 2.0 * (pixel - origin) / size - 1.0;
        };
        const double m = RectCulling::kMarginPixels;
        m_Left = ndc(r.x0 - m, viewport[0], viewport[2]);
        m_Right = ndc(r.x1 + m, viewport[0], viewport[2]);
        m_Bottom = ndc(r.y0 - m, viewport[1], viewport[3]);
        m_Top = ndc(r.y1 + m, viewport[1], viewport[3]);
        // Draws from arrays are judged only from client memory.
        GLint arrayBuffer = 0, elementBuffer = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        m_ClientArrays = arrayBuffer == 0 && elementBuffer == 0;
        m_PlanesKnown = false;
        m_ArrayKnown = false;
        m_Owing = false;
    }

    bool Begin(GLenum mode) override {
        if (!m_Active)
            return false;
        m_Mode = mode;
        m_Tape.clear();
        m_Vertices.clear();
        return true;
    }

    void Take(const Call& call) override {
        if (call.kind == Call::kVertex) {
            m_Vertices.push_back(static_cast<std::uint32_t>(m_Tape.size()));
            ++t_Counts.verticesSeen;
        }
        m_Tape.push_back(call);
    }

    void HandOver() override {
        Pay();
        GLEntryPoints::NextBegin(m_Mode);
        for (const Call& call : m_Tape)
            call.Again();
        m_Tape.clear();
        ++t_Counts.whole;
    }

    void End() override;

    void MatricesChanged() override { m_PlanesKnown = false; }

    void BeforeValue() override { Pay(); }

    // What is owed to OpenGL for the last primitive left out, sent.
    void Pay();

    void VertexArraySet(const GLEntryPoints::VertexArray* array) override {
        m_ArrayKnown = array != nullptr && array->size >= 2 && array->size <= 4 &&
                       (array->type == GL_FLOAT || array->type == GL_DOUBLE) &&
                       array->stride >= 0 && array->pointer != nullptr;
        if (m_ArrayKnown)
            m_Array = *array;
    }

    bool SkipsArrays(GLenum, GLint first, GLsizei count) override {
        if (!m_Active || !m_ClientArrays || !m_ArrayKnown || first < 0 || count <= 0)
            return Counted(false);
        unsigned all = 0xf;
        for (GLsizei i = 0; i < count && all != 0; ++i)
            all &= ArrayCode(static_cast<std::size_t>(first) + static_cast<std::size_t>(i));
        return Counted(all != 0);
    }

    bool SkipsElements(GLenum, GLsizei count, GLenum type, const void* indices) override {
        if (!m_Active || !m_ClientArrays || !m_ArrayKnown || count <= 0 || indices == nullptr)
            return Counted(false);
        unsigned all = 0xf;
        for (GLsizei i = 0; i < count && all != 0; ++i) {
            std::size_t at = 0;
            switch (type) {
                case GL_UNSIGNED_BYTE:
                    at = static_cast<const GLubyte*>(indices)[i];
                    break;
                case GL_UNSIGNED_SHORT:
                    at = static_cast<const GLushort*>(indices)[i];
                    break;
                case GL_UNSIGNED_INT:
                    at = static_cast<const GLuint*>(indices)[i];
                    break;
                default:
                    return Counted(false);
            }
            all &= ArrayCode(at);
        }
        return Counted(all != 0);
    }

private:
    // The four sides of the widened rectangle as planes in clip coordinates under the
    // current matrices: a vertex v lies beyond side k when plane k . v < 0 (x < left * w,
    // and so on), whatever the sign of w.
    void KnowPlanes() {
        if (m_PlanesKnown)
            return;
        GLfloat mv[16], p[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        double clip[16];  // p * mv, column-major
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += static_cast<double>(p[k * 4 + r]) * static_cast<double>(mv[c * 4 + k]);
                clip[c * 4 + r] = sum;
            }
        for (int c = 0; c < 4; ++c) {
            const double x = clip[c * 4], y = clip[c * 4 + 1], w = clip[c * 4 + 3];
            m_Planes[0][c] = x - m_Left * w;
            m_Planes[1][c] = m_Right * w - x;
            m_Planes[2][c] = y - m_Bottom * w;
            m_Planes[3][c] = m_Top * w - y;
        }
        m_PlanesKnown = true;
    }

    // The sides vertex (x, y, z, w) lies beyond, one bit each. A coordinate that is no
    // number lies beyond none.
    unsigned Code(double x, double y, double z, double w) const {
        unsigned code = 0;
        for (unsigned k = 0; k < 4; ++k) {
            const double* q = m_Planes[k];
            if (q[0] * x + q[1] * y + q[2] * z + q[3] * w < 0.0)
                code |= 1u << k;
        }
        return code;
    }

    unsigned ArrayCode(std::size_t at) {
        KnowPlanes();
        const std::size_t bytes = m_Array.type == GL_FLOAT ? sizeof(GLfloat) : sizeof(GLdouble);
        const std::size_t stride = m_Array.stride > 0
                                       ? static_cast<std::size_t>(m_Array.stride)
                                       : bytes * static_cast<std::size_t>(m_Array.size);
        const auto* base = static_cast<const unsigned char*>(m_Array.pointer) + at * stride;
        double v[4] = {0.0, 0.0, 0.0, 1.0};
        for (int i = 0; i < m_Array.size; ++i)
            v[i] = m_Array.type == GL_FLOAT
                       ? static_cast<const GLfloat*>(static_cast<const void*>(base))[i]
                       : static_cast<const GLdouble*>(static_cast<const void*>(base))[i];
        return Code(v[0], v[1], v[2], v[3]);
    }

    bool Counted(bool skipped) {
        ++(skipped ? t_Counts.arraysSkipped : t_Counts.arraysDrawn);
        if (!skipped)
            Pay();
        return skipped;
    }

    // The whole primitive, as it was made.
    void CallWhole() {
        Pay();
        t_Counts.verticesSent += m_Vertices.size();
        GLEntryPoints::NextBegin(m_Mode);
        for (const Call& call : m_Tape)
            call.Again();
        GLEntryPoints::NextEnd();
        ++t_Counts.whole;
    }

    // Each kind's last call among the tape's calls [from, to), into last (left as it was for
    // a kind not called there).
    void NoteLast(std::size_t from, std::size_t to, const Call* (&last)[Call::kKinds]) const {
        for (std::size_t at = from; at < to; ++at)
            last[m_Tape[at].kind] = &m_Tape[at];
    }

    // The current values among last, called again.
    static void Set(const Call* const (&last)[Call::kKinds]) {
        for (int k = 0; k < Call::kKinds; ++k)
            if (k != Call::kVertex && last[k])
                last[k]->Again();
    }

    struct Run {
        std::size_t first, end;  // vertices [first, end)
    };
    void Owe();
    void CallRuns();

    bool m_Active = false;
    bool m_ClientArrays = false;
    double m_Left = 0.0, m_Right = 0.0, m_Bottom = 0.0, m_Top = 0.0;
    bool m_PlanesKnown = false;
    double m_Planes[4][4] = {};
    bool m_ArrayKnown = false;
    GLEntryPoints::VertexArray m_Array{};
    GLenum m_Mode = 0;
    std::vector<Call> m_Tape;
    std::vector<std::uint32_t> m_Vertices;  // where each vertex is on the tape
    std::vector<unsigned char> m_Codes;
    std::vector<Run> m_Runs;
    bool m_Owing = false;
    GLenum m_OwedMode = 0;
    std::vector<Call> m_Owed;
};

void Culler::End() {
    const std::size_t n = m_Vertices.size();
    if (n == 0) {
        CallWhole();
        return;
    }
    KnowPlanes();
    m_Codes.resize(n);
    unsigned all = 0xf, any = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double* v = m_Tape[m_Vertices[i]].v;
        m_Codes[i] = static_cast<unsigned char>(Code(v[0], v[1], v[2], v[3]));
        all &= m_Codes[i];
        any |= m_Codes[i];
    }
    Elements e{};
    const bool elements = ElementsOf(m_Mode, e);
    if (all != 0) {
        Owe();
        return;
    }
    const std::size_t size = static_cast<std::size_t>(e.size);
    const std::size_t step = static_cast<std::size_t>(e.step);
    // A stipple's pattern runs on from element to element: such lines are not split.
    if (!elements || any == 0 || n < size ||
        (m_Mode != GL_POINTS && glIsEnabled(GL_LINE_STIPPLE))) {
        CallWhole();
        return;
    }
    // Runs of kept elements, each widened to start on the mode's parity; runs that then meet
    // are one.
    const std::size_t count = (n - size) / step + 1;
    m_Runs.clear();
    for (std::size_t k = 0; k < count; ++k) {
        unsigned out = 0xf;
        for (std::size_t i = 0; i < size; ++i)
            out &= m_Codes[k * step + i];
        if (out != 0)
            continue;
        std::size_t first = k * step;
        first -= first % static_cast<std::size_t>(e.parity);
        const std::size_t end = k * step + size;
        if (!m_Runs.empty() && first <= m_Runs.back().end)
            m_Runs.back().end = end;
        else
            m_Runs.push_back({first, end});
    }
    if (m_Runs.size() == 1 && m_Runs[0].first == 0 && m_Runs[0].end == (count - 1) * step + size) {
        CallWhole();
        return;
    }
    CallRuns();
}

// A primitive wholly beyond one side is left out, but Mesa's immediate mode carries state from
// one primitive to the next: a glColor3f after a primitive left out altogether was seen to
// keep the alpha of the colour before. So the last primitive left out is owed to OpenGL as
// its first vertex alone (an incomplete primitive, which draws nothing) with every current
// value it sets, set inside it; the debt is paid before anything that could see the
// difference reaches OpenGL (a current value set, a primitive or draw kept, an evaluator's
// mesh, a list, the end of the scope), and a later primitive left out takes its place.
void Culler::Owe() {
    const std::size_t first = m_Vertices[0];
    m_Owed.assign(m_Tape.begin(), m_Tape.begin() + static_cast<std::ptrdiff_t>(first) + 1);
    const Call* last[Call::kKinds] = {};
    NoteLast(first + 1, m_Tape.size(), last);
    for (int k = 0; k < Call::kKinds; ++k)
        if (k != Call::kVertex && last[k])
            m_Owed.push_back(*last[k]);
    m_OwedMode = m_Mode;
    m_Owing = true;
    ++t_Counts.dropped;
}

void Culler::Pay() {
    if (!m_Owing)
        return;
    m_Owing = false;
    GLEntryPoints::NextBegin(m_OwedMode);
    for (const Call& call : m_Owed)
        call.Again();
    GLEntryPoints::NextEnd();
}

// Each run in a primitive of its own: first the current values the calls before its first
// vertex left (a value never set in the primitive before it is still the one OpenGL holds:
// only earlier calls went out), then its calls as made, from its first vertex to its last;
// the last run ends with the values the primitive's last calls set.
void Culler::CallRuns() {
    Pay();
    const Call* last[Call::kKinds] = {};
    std::size_t at = 0;  // the tape read up to here
    for (std::size_t r = 0; r < m_Runs.size(); ++r) {
        const Run& run = m_Runs[r];
        const std::size_t from = m_Vertices[run.first], to = m_Vertices[run.end - 1];
        NoteLast(at, from, last);
        GLEntryPoints::NextBegin(m_Mode);
        Set(last);
        t_Counts.verticesSent += run.end - run.first;
        for (; at <= to; ++at)
            m_Tape[at].Again();
        NoteLast(from, at, last);
        if (r + 1 == m_Runs.size()) {
            const Call* after[Call::kKinds] = {};
            NoteLast(at, m_Tape.size(), after);
            Set(after);
        }
        GLEntryPoints::NextEnd();
    }
    ++t_Counts.split;
}

Culler& ThreadCuller() {
    thread_local Culler culler;
    return culler;
}

class CullingHook : public RectDrawHook {
public:
    void Enter(const WindowRect& r) override;
    void Leave() override;
    bool Culls() const override { return t_Enabled; }
};

// Scopes on a thread nest; the outermost sets the tap and its rectangle.
thread_local int t_Depth = 0;
thread_local GLEntryPoints::Tap* t_Before = nullptr;
thread_local bool t_Set = false;

void EnterScope(const WindowRect& r) {
    if (t_Depth++ > 0)
        return;
    t_Set = t_Enabled;
    if (!t_Set)
        return;
    Culler& culler = ThreadCuller();
    culler.Start(r);
    t_Before = GLEntryPoints::SetTap(&culler);
}

void LeaveScope() {
    if (--t_Depth > 0 || !t_Set)
        return;
    ThreadCuller().Pay();
    GLEntryPoints::SetTap(t_Before);
    t_Before = nullptr;
    t_Set = false;
}

void CullingHook::Enter(const WindowRect& r) {
    EnterScope(r);
}

void CullingHook::Leave() {
    LeaveScope();
}

}  // namespace

namespace RectCulling {

bool Usable(std::string& why) {
    // The pictures compared are Mesa 22's, whose immediate mode is what the debt
    // owed for a primitive left out keeps as it was.
    return GLEntryPoints::Usable(why) && Platform::DriverIsMesa(22, why);
}

RectDrawHook& Hook() {
    static CullingHook hook;
    return hook;
}

Scope::Scope(const WindowRect& r) {
    EnterScope(r);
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

}  // namespace RectCulling
