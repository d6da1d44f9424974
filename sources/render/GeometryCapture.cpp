// Capturing an object's geometry in OpenGL feedback mode.
//
// The projection is glOrtho(-S, S, -S, S, -S, S) with S a power of two that encloses the
// object, drawn into a 1 x 1 framebuffer object with the viewport (-1, -1, 2, 2): window x
// and y are then the scene's x / S and y / S, which scaling by S undoes exactly (a power of
// two changes no bit of a float's mantissa). Window z is (1 - z / S) / 2, rounded by OpenGL
// to a float, so z comes back within 2^-24 * 2S. An object is never clipped: a vertex that
// reaches the volume's border makes the capture start again with 4 S. The framebuffer object
// matters: Mesa mirrors window y for the window system's buffers (y := height - y) and so
// rounds it, but not for a framebuffer object's.
#include "render/GeometryCapture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "objects/DrawStyle.h"
#include "render/GLScene.h"
#include "scene/PickVolume.h"
#include "shapes/Quadric.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Vertex merging by the exact bits of the position (-0 taken as 0): an open-addressing
// table reused from object to object, emptied by a generation count instead of a sweep.
class VertexTable {
public:
    void Begin(ObjectGeometry& out) {
        m_Out = &out;
        if (++m_Generation == 0) {
            std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
            m_Generation = 1;
        }
        m_Used = 0;
        if (m_Slots.empty())
            m_Slots.resize(1 << 12);
    }

    std::uint32_t Add(float x, float y, float z) {
        x += 0.0f;  // -0 becomes +0
        y += 0.0f;
        z += 0.0f;
        std::uint32_t bits[3];
        std::memcpy(&bits[0], &x, 4);
        std::memcpy(&bits[1], &y, 4);
        std::memcpy(&bits[2], &z, 4);
        if (2 * (m_Used + 1) > m_Slots.size())
            Grow();
        const size_t mask = m_Slots.size() - 1;
        for (size_t i = Hash(bits) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_Slots[i];
            if (slot.generation != m_Generation) {
                slot.generation = m_Generation;
                slot.index = static_cast<std::uint32_t>(m_Out->VertexCount());
                m_Out->vertices.insert(m_Out->vertices.end(), {x, y, z});
                ++m_Used;
                return slot.index;
            }
            const float* v = &m_Out->vertices[3 * static_cast<size_t>(slot.index)];
            if (std::memcmp(v, &x, 4) == 0 && std::memcmp(v + 1, &y, 4) == 0 &&
                std::memcmp(v + 2, &z, 4) == 0)
                return slot.index;
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::uint32_t index = 0;
    };

    static size_t Hash(const std::uint32_t (&b)[3]) {
        std::uint64_t h = b[0] * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + b[1] * 0xBF58476D1CE4E5B9ull;
        h ^= (h >> 31) + b[2] * 0x94D049BB133111EBull;
        return static_cast<size_t>(h ^ (h >> 32));
    }

    void Grow() {
        // Re-insert what this object has so far into a table twice the size.
        std::vector<Slot> old(m_Slots.size() * 2);
        m_Slots.swap(old);
        const std::uint32_t generation = m_Generation;
        const size_t mask = m_Slots.size() - 1;
        for (std::uint32_t index = 0; index < m_Out->VertexCount(); ++index) {
            std::uint32_t bits[3];
            std::memcpy(bits, &m_Out->vertices[3 * static_cast<size_t>(index)], 12);
            size_t i = Hash(bits) & mask;
            while (m_Slots[i].generation == generation)
                i = (i + 1) & mask;
            m_Slots[i] = {generation, index};
        }
    }

    std::vector<Slot> m_Slots;
    std::uint32_t m_Generation = 0;
    size_t m_Used = 0;
    ObjectGeometry* m_Out = nullptr;
};

// Largest coordinate the object's drawing can reach, in scene units.
double Reach(Box& object) {
    if (auto* surface = dynamic_cast<Surface*>(&object)) {
        // Both patches lie in the convex hull of their control points.
        double reach = 0.0;
        if (ControlPoint* points = surface->GetCtrlPoints())
            for (auto node = points->GetFirst(); node; node = node->GetNext()) {
                const CtrlPoint* p = node->GetData();
                reach = std::max({reach, std::fabs(double(p->m_tx)), std::fabs(double(p->m_ty)),
                                  std::fabs(double(p->m_tz))});
            }
        return reach;
    }
    const PickBound b = PickVolume::ShapeBound(object);
    return std::max({std::fabs(b.x), std::fabs(b.y), std::fabs(b.z)}) + b.r;
}

// Polylines from segments in drawing order: zero-length and repeated segments dropped, a
// segment that starts where the previous one ended continues its polyline. (Mesa's feedback
// reports every segment of a strip alike, without a reset token at the start.)
void AppendPolylines(const std::vector<std::uint32_t>& segments, ObjectGeometry& out) {
    std::unordered_set<std::uint64_t> seen;
    size_t start = kNone;  // index in out.lines of the open polyline's count
    std::uint32_t last = kNone;
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const std::uint32_t a = segments[i], b = segments[i + 1];
        if (a == b)
            continue;
        if (!seen.insert((std::uint64_t(std::min(a, b)) << 32) | std::max(a, b)).second)
            continue;
        if (start != kNone && a == last) {
            out.lines.push_back(b);
            ++out.lines[start];
        } else {
            start = out.lines.size();
            out.lines.insert(out.lines.end(), {2, a, b});
        }
        last = b;
    }
}

// The teapot's grid rebuilt from its wire strips: the second family of strips gives the
// rows of every patch, the first family must give the same points as columns. Each cell
// becomes two triangles, split as freeglut's filled teapot splits its cells but wound the
// other way round: freeglut winds them clockwise seen from outside, and both export formats
// want counter-clockwise. False when the strips are not such a grid (another freeglut), and
// the caller keeps the lines.
bool TeapotGrid(const std::vector<std::uint32_t>& segments, ObjectGeometry& out) {
    constexpr int P = GeometryCapture::kTeapotPatches, N = GeometryCapture::kTeapotGrid;
    constexpr size_t kStrips = 2 * P * N;
    if (segments.size() != 2 * kStrips * (N - 1))
        return false;
    std::vector<std::uint32_t> strips(kStrips * N);
    for (size_t s = 0; s < kStrips; ++s) {
        const std::uint32_t* seg = &segments[2 * s * (N - 1)];
        std::uint32_t* strip = &strips[s * N];
        strip[0] = seg[0];
        for (int k = 0; k < N - 1; ++k) {
            if (seg[2 * k] != strip[k])
                return false;
            strip[k + 1] = seg[2 * k + 1];
        }
    }
    auto row = [&](int p, int r) { return &strips[(size_t(P) * N + size_t(p) * N + r) * N]; };
    for (int p = 0; p < P; ++p)
        for (int c = 0; c < N; ++c)
            for (int r = 0; r < N; ++r)
                if (strips[(size_t(p) * N + c) * N + r] != row(p, r)[c])
                    return false;
    for (int p = 0; p < P; ++p)
        for (int r = 0; r + 1 < N; ++r)
            for (int c = 0; c + 1 < N; ++c) {
                const std::uint32_t a = row(p, r)[c], b = row(p, r + 1)[c];
                const std::uint32_t d = row(p, r + 1)[c + 1], e = row(p, r)[c + 1];
                const std::uint32_t tris[2][3] = {{a, d, b}, {a, e, d}};
                for (const auto& t : tris)
                    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
                        out.triangles.insert(out.triangles.end(), {t[0], t[1], t[2]});
            }
    return true;
}

}  // namespace

struct GeometryCapture::State {
    DrawStyle::Capture filled{}, wire{};
    GLint viewport[4] = {};
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    GLint polygonMode[2] = {GL_LINE, GL_LINE};
    GLuint framebuffer = 0, renderbuffer = 0;
    bool ready = false;
    std::vector<GLfloat> buffer = std::vector<GLfloat>(1 << 16);
    VertexTable table;
    std::vector<std::uint32_t> segments;

    // One feedback pass of the object at half-width s. Returns the number of floats
    // written, or -1 when OpenGL failed; grows the buffer until the object fits.
    GLint Feedback(Box& object, double s, bool fill);
    // Turns the buffer into out (triangles and segments); false when a vertex reached the
    // border of the volume (it may have been clipped). Sets unusable when OpenGL reported a
    // position that is not a number.
    bool Parse(GLint count, double s, ObjectGeometry& out);
    bool unusable = false;
};

GLint GeometryCapture::State::Feedback(Box& object, double s, bool fill) {
    for (;;) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-s, s, -s, s, -s, s);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPolygonMode(GL_FRONT_AND_BACK, fill ? GL_FILL : GL_LINE);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        {
            DrawStyle::CaptureScope style(fill ? filled : wire);
            DrawObject(object);
        }
        const GLint count = glRenderMode(GL_RENDER);
        if (count >= 0)
            return count;
        // The largest object (a NURBS surface at its sampling bound) needs well under a
        // million floats; far beyond that something is wrong.
        if (buffer.size() >= (size_t(1) << 26))
            return -1;
        buffer.resize(buffer.size() * 2);
    }
}

bool GeometryCapture::State::Parse(GLint count, double s, ObjectGeometry& out) {
    bool inside = true;
    const GLfloat* f = buffer.data();
    const GLfloat* end = f + count;
    auto vertex = [&](const GLfloat* v) {
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
            unusable = true;
        if (!(std::fabs(v[0]) < 1.0f && std::fabs(v[1]) < 1.0f && v[2] > 0.0f && v[2] < 1.0f))
            inside = false;
        const float x = static_cast<float>(double(v[0]) * s);
        const float y = static_cast<float>(double(v[1]) * s);
        const float z = static_cast<float>((1.0 - 2.0 * double(v[2])) * s);
        return table.Add(x, y, z);
    };
    while (f < end) {
        const int token = static_cast<int>(*f++);
        switch (token) {
            case GL_POLYGON_TOKEN: {
                const int n = static_cast<int>(*f++);
                if (f + 3 * n > end)
                    return inside;
                // Split as OpenGL splits a polygon: a fan about the first vertex.
                const std::uint32_t first = vertex(f);
                std::uint32_t previous = vertex(f + 3);
                for (int k = 2; k < n; ++k) {
                    const std::uint32_t next = vertex(f + 3 * k);
                    if (first != previous && previous != next && first != next)
                        out.triangles.insert(out.triangles.end(), {first, previous, next});
                    previous = next;
                }
                f += 3 * n;
                break;
            }
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                segments.push_back(vertex(f));
                segments.push_back(vertex(f + 3));
                f += 6;
                break;
            case GL_POINT_TOKEN:
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                f += 3;
                break;
            case GL_PASS_THROUGH_TOKEN:
                f += 1;
                break;
            default:
                return inside;  // not a token of this feedback type: nothing more to read
        }
    }
    return inside;
}

std::unique_ptr<GeometrySource> GeometryCapture::Start(float centerX, float centerY, float zoom) {
    return std::make_unique<GeometryCapture>(centerX, centerY, zoom);
}

GeometryCapture::GeometryCapture(float centerX, float centerY, float zoom) : m_State(new State) {
    State& st = *m_State;
    glGetIntegerv(GL_VIEWPORT, st.viewport);
    glGetIntegerv(GL_POLYGON_MODE, st.polygonMode);
    // The view's sampling: its projection and viewport, and the modelview World::Render
    // draws the surfaces with (the eye with the scene's pan and zoom).
    DrawStyle::ViewSampling& view = st.filled.sampling;
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    std::copy(st.viewport, st.viewport + 4, view.viewport);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(-centerX, -centerY, zoom);
    glGetFloatv(GL_MODELVIEW_MATRIX, view.model);
    glPopMatrix();
    st.filled.filled = true;
    st.wire = st.filled;
    st.wire.filled = false;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    if (glGenFramebuffers && glBindFramebuffer && glGenRenderbuffers) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &st.drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &st.readFramebuffer);
        glGenRenderbuffers(1, &st.renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, st.renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
        glGenFramebuffers(1, &st.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, st.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  st.renderbuffer);
        st.ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glViewport(-1, -1, 2, 2);
}

GeometryCapture::~GeometryCapture() {
    State& st = *m_State;
    glViewport(st.viewport[0], st.viewport[1], st.viewport[2], st.viewport[3]);
    glPolygonMode(GL_FRONT, st.polygonMode[0]);
    glPolygonMode(GL_BACK, st.polygonMode[1]);
    if (st.framebuffer) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(st.drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(st.readFramebuffer));
        glDeleteFramebuffers(1, &st.framebuffer);
    }
    if (st.renderbuffer)
        glDeleteRenderbuffers(1, &st.renderbuffer);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Errors of the capture are reported as the capture's, not as the next frame's.
    GLScene::CheckGLError();
}

void GeometryCapture::DrawObject(Box& object) {
    if (auto* surface = dynamic_cast<Surface*>(&object)) {
        surface->ProcessCtrlPoints();
        if (surface->GetReady())
            surface->Draw();
    } else {
        object.Draw();
    }
}

bool GeometryCapture::IsReady() const {
    return m_State->ready;
}

bool GeometryCapture::Capture(Box& object, ObjectGeometry& out) {
    State& st = *m_State;
    out.Clear();
    if (!st.ready)
        return false;
    const double reach = Reach(object);
    // The smallest power of two beyond the reach, with room for rounding.
    double s = 1.0;
    if (std::isfinite(reach))
        while (s <= reach * 1.001 + 1e-3 && s < 0x1p100)
            s *= 2.0;
    else
        s = 1024.0;

    const bool teapot = dynamic_cast<Teapot*>(&object) != nullptr;
    for (bool fill : {true, false}) {
        for (;;) {
            out.Clear();
            st.segments.clear();
            st.table.Begin(out);
            const GLint count = st.Feedback(object, s, fill && !teapot);
            if (count < 0) {
                out.Clear();
                return false;
            }
            st.unusable = false;
            if (st.Parse(count, s, out) || st.unusable || s >= 0x1p100)
                break;
            s *= 4.0;
        }
        if (st.unusable) {
            // Nothing a file could hold: the object is written without geometry.
            out.Clear();
            return true;
        }
        if (teapot && TeapotGrid(st.segments, out))
            return true;
        AppendPolylines(st.segments, out);
        // A surface whose filled patch has no area (one row of points: a curve) is kept as
        // the lines the view draws.
        if (!out.IsEmpty() || !dynamic_cast<Surface*>(&object))
            return true;
    }
    return true;
}
