// The two concrete surfaces: the Bezier patch through OpenGL's 2D evaluator and the NURBS
// patch through a GLU NURBS renderer, with their frames, handles and document elements.
#include "surfaces/BezierNurbs.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/log.h>

#include "document/DocumentText.h"
#include "objects/DrawStyle.h"

namespace {

// Complete rows of the grid (and of the points present) that a mesh may evaluate.
int CompleteRows(const ControlPoint* points, int gridRows) {
    const int count = points ? static_cast<int>(points->GetCount()) : 0;
    return std::min(count / Surface::kGridSide, gridRows);
}

bool HasFirstRow(const ControlPoint* points) {
    return points && points->GetCount() > 7;
}

void ApplyColour(const Object& object) {
    glColor4f(object.m_Color.Red() / 255.0f, object.m_Color.Green() / 255.0f,
              object.m_Color.Blue() / 255.0f, object.m_Alpha / 100.0f);
}

// GLU reports a NURBS error through this callback; it goes to the error log like every
// other OpenGL error and never ends the program.
void GLAPIENTRY OnNurbsError(GLenum code) {
    const GLubyte* text = gluErrorString(code);
    wxLogError("GLU NURBS error %u: %s", static_cast<unsigned int>(code),
               text ? reinterpret_cast<const char*>(text) : "unknown");
}

// n knots of a clamped single segment: the first half 0, the rest 1.
void FillKnots(float* knots, int n) {
    for (int i = 0; i < n; ++i)
        knots[i] = i < n / 2 ? 0.0f : 1.0f;
}

// GLU samples a NURBS surface by the length of its control net on the screen, one sample per
// 50 pixels, without any upper bound: a control point far outside the view (a hand-edited
// document can put one a million units away) asked for millions of samples and one frame
// took minutes. Such a net is sampled with a fixed parametric step instead; every other net
// keeps GLU's own sampling.
void ChooseSampling(GLUnurbs* renderer, const float (*grid)[Surface::kGridSide][3], int rows,
                    const DrawStyle::ViewSampling& view) {
    constexpr double kTolerance = 50.0;  // GLU's default sampling tolerance in pixels
    constexpr double kMaxSamples = 128.0;
    GLdouble model[16], projection[16];
    std::copy(view.model, view.model + 16, model);
    std::copy(view.projection, view.projection + 16, projection);
    const GLint* viewport = view.viewport;
    bool bounded = true;
    double window[Surface::kGridSide][Surface::kGridSide][2] = {};
    for (int r = 0; r < rows && bounded; ++r)
        for (int c = 0; c < Surface::kGridSide && bounded; ++c) {
            GLdouble wx, wy, wz;
            bounded = gluProject(grid[r][c][0], grid[r][c][1], grid[r][c][2], model, projection,
                                 viewport, &wx, &wy, &wz) == GL_TRUE &&
                      std::isfinite(wx) && std::isfinite(wy);
            window[r][c][0] = wx;
            window[r][c][1] = wy;
        }
    // The longest edge of the net times the degree is what GLU divides by the tolerance.
    double longest = 0.0;
    for (int r = 0; r < rows && bounded; ++r)
        for (int c = 0; c < Surface::kGridSide; ++c) {
            if (c + 1 < Surface::kGridSide)
                longest = std::max(longest, std::hypot(window[r][c + 1][0] - window[r][c][0],
                                                       window[r][c + 1][1] - window[r][c][1]));
            if (r + 1 < rows)
                longest = std::max(longest, std::hypot(window[r + 1][c][0] - window[r][c][0],
                                                       window[r + 1][c][1] - window[r][c][1]));
        }
    const double samples = longest * (Surface::kGridSide - 1) / kTolerance;
    if (bounded && samples <= kMaxSamples) {
        gluNurbsProperty(renderer, GLU_SAMPLING_METHOD, GLU_PATH_LENGTH);
        return;
    }
    gluNurbsProperty(renderer, GLU_SAMPLING_METHOD, GLU_DOMAIN_DISTANCE);
    gluNurbsProperty(renderer, GLU_U_STEP, static_cast<GLfloat>(kMaxSamples));
    gluNurbsProperty(renderer, GLU_V_STEP, static_cast<GLfloat>(kMaxSamples));
}

// The matrices GLU samples by when it loads them itself: what OpenGL holds now.
DrawStyle::ViewSampling CurrentSampling() {
    DrawStyle::ViewSampling view;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.model);
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    return view;
}

}  // namespace

// ---- BEZIER --------------------------------------------------------------------------------

BEZIER::BEZIER(int limit, unsigned int name) : Surface(limit) {
    m_Name = name;
}

BEZIER::~BEZIER() = default;

void BEZIER::Save(wxString& text) {
    Document::OpenForm(text, "Bezier");
    Surface::Save(text);
    Document::CloseForm(text);
}

bool BEZIER::GetReady() {
    return HasFirstRow(m_CtrlPoints);
}

void BEZIER::Draw() {
    const int rows = CompleteRows(m_CtrlPoints, GridRows());
    ApplyColour(*this);
    if (rows == 0)
        return;
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 10.0f, 3, 8, 0.0f, 10.0f, 24, rows, &m_Grid[0][0][0]);
    glEnable(GL_MAP2_VERTEX_3);
    glMapGrid2f(20, 0.0f, 10.0f, 20, 0.0f, 10.0f);
    // Filled, the same grid of evaluated points is emitted as quads instead of lines.
    glEvalMesh2(DrawStyle::Filled() ? GL_FILL : GL_LINE, 0, 20, 0, 20);
    glDisable(GL_MAP2_VERTEX_3);
}

void BEZIER::DrawBox() {
    DrawRectangleFrame();
}

void BEZIER::DrawSelection() {
    DrawHandle();
}

// ---- NURBS ---------------------------------------------------------------------------------

GLUnurbs* NURBS::NewRenderer() {
    GLUnurbs* renderer = gluNewNurbsRenderer();
    if (renderer) {
        gluNurbsProperty(renderer, GLU_DISPLAY_MODE, GLU_OUTLINE_POLYGON);
        gluNurbsCallback(renderer, GLU_NURBS_ERROR, reinterpret_cast<_GLUfuncptr>(&OnNurbsError));
    }
    return renderer;
}

NURBS::NURBS(int limit, unsigned int name)
    : Surface(limit), m_Renderer(nullptr), m_SKnots(nullptr), m_UpToRender(0), m_OldCount(-1) {
    m_Name = name;
    FillKnots(m_TKnots, 16);
}

NURBS::~NURBS() {
    Destroy();
}

void NURBS::Destroy() {
    delete[] m_SKnots;
    m_SKnots = nullptr;
    m_KnotCount = 0;
    if (m_Renderer) {
        gluDeleteNurbsRenderer(m_Renderer);
        m_Renderer = nullptr;
    }
}

void NURBS::Save(wxString& text) {
    Document::OpenForm(text, "Nurbs");
    Document::OpenTag(text, "zorvnurbs");
    Document::AppendUnsigned(text, "m_UpToRender", m_UpToRender);
    Document::AppendInt(text, "m_OldCount", m_OldCount);
    Document::CloseTag(text, "zorvnurbs");
    Surface::Save(text);
    Document::CloseForm(text);
}

void NURBS::Load(XmlNode* node) {
    // Handed the NURBS block itself; its two values are its first children.
    Document::Values values(Document::FirstChild(node, "zorvnurbs"), "zorvnurbs");
    const int upToRender = Document::ReadInteger(values.Take());
    m_OldCount = Document::ReadInteger(values.Take());
    // The grid holds 64 points: a larger (or negative) count from a document is cut to
    // what can ever be drawn, so the knot vector stays small.
    m_UpToRender = static_cast<unsigned int>(std::clamp(upToRender, 0, kGridCells));
    GenerateKnots();
}

bool NURBS::GetReady() {
    return HasFirstRow(m_CtrlPoints);
}

void NURBS::GenerateKnots() {
    // Never more knots than the grid has rows for (two per row).
    const int n =
        static_cast<int>(std::min(m_UpToRender, static_cast<unsigned int>(kGridCells))) / 4;
    delete[] m_SKnots;
    m_SKnots = new float[n];
    m_KnotCount = n;
    FillKnots(m_SKnots, n);
}

void NURBS::RecalculateDeletedCP() {
    const int count = m_CtrlPoints ? static_cast<int>(m_CtrlPoints->GetCount()) : 0;
    if (static_cast<unsigned int>(count) + 1 == m_UpToRender)
        m_UpToRender = m_UpToRender >= 8 ? m_UpToRender - 8 : 0;
    GenerateKnots();
    m_OldCount = count;
}

void NURBS::Copy(NURBS* target) const {
    target->DoCopy(m_UpToRender);
    Surface::Copy(target);
    target->GenerateKnots();
}

int NURBS::DrawnRows() const {
    const int stated =
        static_cast<int>(std::min(m_UpToRender, static_cast<unsigned int>(kGridCells)));
    return std::min(stated / kGridSide, CompleteRows(m_CtrlPoints, GridRows()));
}

void NURBS::PrepareDraw() {
    const int count = m_CtrlPoints ? static_cast<int>(m_CtrlPoints->GetCount()) : 0;
    if (count % kGridSide == 0) {
        m_UpToRender = static_cast<unsigned int>(count);
        if (m_OldCount != count) {
            GenerateKnots();
            m_OldCount = count;
        }
    }
}

GLUnurbs* NURBS::Renderer() {
    if (!m_Renderer)
        m_Renderer = NewRenderer();
    return m_Renderer;
}

void NURBS::Draw() {
    PrepareDraw();
    DrawPrepared(Renderer());
}

void NURBS::DrawPrepared(GLUnurbs* renderer) {
    ApplyColour(*this);
    const int rows = DrawnRows();
    if (rows == 0 || !renderer)
        return;
    // The stored knots fit only when they describe exactly the rows drawn; a count from
    // a document that does not match the points gets a matching vector of its own.
    std::vector<float> local;
    float* knots = m_SKnots;
    if (!m_SKnots || m_KnotCount != 2 * rows) {
        local.resize(2 * rows);
        FillKnots(local.data(), 2 * rows);
        knots = local.data();
    }
    // A capture draws under matrices of its own: GLU then samples by the view's matrices,
    // which it is given, and tessellates the same patch filled instead of outlined.
    const DrawStyle::Capture* capture = DrawStyle::Current();
    ChooseSampling(renderer, m_Grid, rows, capture ? capture->sampling : CurrentSampling());
    if (capture) {
        const DrawStyle::ViewSampling& view = capture->sampling;
        gluNurbsProperty(renderer, GLU_AUTO_LOAD_MATRIX, GL_FALSE);
        gluLoadSamplingMatrices(renderer, view.model, view.projection, view.viewport);
        if (capture->filled)
            gluNurbsProperty(renderer, GLU_DISPLAY_MODE, GLU_FILL);
    }
    gluBeginSurface(renderer);
    gluNurbsSurface(renderer, 2 * rows, knots, 16, m_TKnots, 24, 3, &m_Grid[0][0][0], rows, 8,
                    GL_MAP2_VERTEX_3);
    gluEndSurface(renderer);
    if (capture) {
        gluNurbsProperty(renderer, GLU_DISPLAY_MODE, GLU_OUTLINE_POLYGON);
        gluNurbsProperty(renderer, GLU_AUTO_LOAD_MATRIX, GL_TRUE);
    }
}

void NURBS::DrawBox() {
    DrawRectangleFrame();
}

void NURBS::DrawSelection() {
    DrawHandle();
}
