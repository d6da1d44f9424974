// The quadric shapes: how each draws itself, its selection frame and grab handle, its
// sizes, and its scene-document elements.
#include "shapes/Quadric.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include "document/DocumentText.h"
#include "objects/DrawStyle.h"
#include "objects/Decorations.h"
#include "base/Textout.h"

// ---- Quadric -------------------------------------------------------------------------------

Quadric::Quadric() : m_Quadric(gluNewQuadric()) {}

Quadric::Quadric(float x, float y, float z, float w, float h)
    : QuadricBox(x, y, z, w, h), m_Quadric(gluNewQuadric()) {}

Quadric::~Quadric() {
    Destroy();
}

void Quadric::Destroy() {
    if (m_Quadric) {
        gluDeleteQuadric(m_Quadric);
        m_Quadric = nullptr;
    }
}

void Quadric::ChangeCoords(float x, float y, float z) {
    m_x = m_tx = x;
    m_y = m_ty = y;
    m_z = m_tz = z;
}

void Quadric::BeginDraw() {
    // The colour is set outside the push so that it stays current after the shape.
    glColor4f(m_Color.Red() / 255.0f, m_Color.Green() / 255.0f, m_Color.Blue() / 255.0f,
              m_Alpha / 100.0f);
    glPushMatrix();
    glTranslatef(m_tx, m_ty, m_tz);
    glRotatef(static_cast<float>(m_xAngle), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(m_yAngle), 0.0f, 1.0f, 0.0f);
}

void Quadric::LoadName() {
    glLoadName(m_Name);
}

void Quadric::EndDraw() {
    glPopMatrix();
}

void Quadric::DrawFrame(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                        float y3) {
    Decorations::DashedFrame(m_tx, m_ty, m_tz, {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}});
}

void Quadric::DrawSelection() {
    Decorations::Handle(m_tx, m_ty, m_tz);
}

// ---- OneDimension / TwoDimension -----------------------------------------------------------

void OneDimension::DrawBox() {
    DrawFrame(-m_w, -m_h, m_w, -m_h, m_w, m_h, -m_w, m_h);
}

void OneDimension::ChangeDimensions(float d) {
    m_w = d;
    m_h = d;
}

void TwoDimension::DrawBox() {
    DrawFrame(-m_w, 0.0f, m_w, 0.0f, m_w, m_h, -m_w, m_h);
}

void TwoDimension::ChangeDimensions(float a, float b) {
    m_w = a;
    m_h = b;
}

void TwoDimension::Copy(TwoDimension* target) const {
    target->DoCopy(m_ScaleW, m_ScaleH);
    Quadric::Copy(target);
}

void TwoDimension::DoCopy(float scaleW, float scaleH) {
    m_ScaleW = scaleW;
    m_ScaleH = scaleH;
}

// ---- The shapes ----------------------------------------------------------------------------

namespace {

// The document element of a plain shape: start tag, colour and object blocks, end tag.
void SavePlain(QuadricBox& shape, wxString& text, const char* form) {
    Document::OpenForm(text, form);
    shape.QuadricBox::Save(text);
    Document::CloseForm(text);
}

// The tail shared by the torus and the text: both scales, then the colour and object blocks.
void SaveScalesAndBlocks(TwoDimension& shape, wxString& text) {
    Document::AppendReal(text, "m_ScaleW", shape.m_ScaleW);
    Document::AppendReal(text, "m_ScaleH", shape.m_ScaleH);
    shape.QuadricBox::Save(text);
}

// The scales are set directly, not through ChangeDimensions: m_w and m_h stay the stored
// ones. The colour block follows the m_ScaleH element.
void LoadScalesAndBlocks(TwoDimension& shape, Document::Values& values) {
    shape.m_ScaleW = Document::ReadReal(values.Take());
    XmlNode* last = values.Take();
    shape.m_ScaleH = Document::ReadReal(last);
    XmlNode* colour = Document::NextSibling(last, "colour block");
    shape.QuadricBox::Load(Document::FirstChild(colour, "colour block"));
}

}  // namespace

Sphere::Sphere(unsigned int name) {
    m_Name = name;
}
void Sphere::Save(wxString& text) {
    SavePlain(*this, text, "Sphere");
}
void Sphere::Draw() {
    BeginDraw();
    LoadName();
    gluSphere(m_Quadric, m_w, 30, 30);
    EndDraw();
}

Teapot::Teapot(unsigned int name) {
    m_Name = name;
}
void Teapot::Save(wxString& text) {
    SavePlain(*this, text, "Teapot");
}
// freeglut computes the teapot's vertices into one static array for the size asked, again
// whenever the size differs from the last call's. Drawn at unit size and scaled, as the five
// solids are, the array is computed once (before any frame thread draws, see ParallelFrame)
// and afterwards only read, so that threads drawing parts of one frame never wait for each
// other's teapots. A capture draws it as it is drawn: its grid is rebuilt from the wire strips.
void Teapot::Draw() {
    const auto unit = [] { glutWireTeapot(1.0); };
    DrawScaledSolid(unit, unit);
}

// The five solids drawn at unit size and scaled by m_w. A capture draws freeglut's filled
// solid instead of the wire one: both are made from the same vertex array, the wire one
// outlining each face with a line loop, the filled one splitting the faces into triangles.
void OneDimension::DrawScaledSolid(void (*wire)(), void (*filled)()) {
    BeginDraw();
    glScalef(m_w, m_w, m_w);
    LoadName();
    if (DrawStyle::Filled())
        filled();
    else
        wire();
    EndDraw();
}

Tetrahedron::Tetrahedron(unsigned int name) {
    m_Name = name;
}
void Tetrahedron::Save(wxString& text) {
    SavePlain(*this, text, "Tetrahedron");
}
void Tetrahedron::Draw() {
    DrawScaledSolid(glutWireTetrahedron, glutSolidTetrahedron);
}

Octahedron::Octahedron(unsigned int name) {
    m_Name = name;
}
void Octahedron::Save(wxString& text) {
    SavePlain(*this, text, "Octahedron");
}
void Octahedron::Draw() {
    DrawScaledSolid(glutWireOctahedron, glutSolidOctahedron);
}

Dodecahedron::Dodecahedron(unsigned int name) {
    m_Name = name;
}
void Dodecahedron::Save(wxString& text) {
    SavePlain(*this, text, "Dodecahedron");
}
void Dodecahedron::Draw() {
    DrawScaledSolid(glutWireDodecahedron, glutSolidDodecahedron);
}

Icosahedron::Icosahedron(unsigned int name) {
    m_Name = name;
}
void Icosahedron::Save(wxString& text) {
    SavePlain(*this, text, "Icosahedron");
}
void Icosahedron::Draw() {
    DrawScaledSolid(glutWireIcosahedron, glutSolidIcosahedron);
}

// freeglut offers the rhombic dodecahedron too, so it is visible like its siblings.
RombicDodecahedron::RombicDodecahedron(unsigned int name) {
    m_Name = name;
}
void RombicDodecahedron::Save(wxString& text) {
    SavePlain(*this, text, "RombicDodecahedron");
}
void RombicDodecahedron::Draw() {
    DrawScaledSolid(glutWireRhombicDodecahedron, glutSolidRhombicDodecahedron);
}

Cylinder::Cylinder(unsigned int name) {
    m_Name = name;
}
void Cylinder::Save(wxString& text) {
    SavePlain(*this, text, "Cylinder");
}
void Cylinder::Draw() {
    BeginDraw();
    LoadName();
    gluCylinder(m_Quadric, m_w, m_w, m_h, 30, 30);
    EndDraw();
}

Cone::Cone(unsigned int name) {
    m_Name = name;
}
void Cone::Save(wxString& text) {
    SavePlain(*this, text, "Cone");
}
void Cone::Draw() {
    BeginDraw();
    LoadName();
    gluCylinder(m_Quadric, m_w, 0.0, m_h, 30, 30);
    EndDraw();
}

// ---- Torus ---------------------------------------------------------------------------------

Torus::Torus(unsigned int name) {
    m_Name = name;
}

void Torus::Save(wxString& text) {
    Document::OpenForm(text, "Torus");
    SaveScalesAndBlocks(*this, text);
    Document::CloseForm(text);
}

void Torus::Load(XmlNode* node) {
    Document::Values values(node, "Torus");
    LoadScalesAndBlocks(*this, values);
}

// Square like the one-dimension shapes': the frame encloses the whole ring.
void Torus::DrawBox() {
    DrawFrame(-m_w, -m_h, m_w, -m_h, m_w, m_h, -m_w, m_h);
}

void Torus::Draw() {
    BeginDraw();
    LoadName();
    // The filled torus is made from the same rings and sides as the wire one.
    if (DrawStyle::Filled())
        glutSolidTorus(m_ScaleW, m_ScaleH, 10, 10);
    else
        glutWireTorus(m_ScaleW, m_ScaleH, 10, 10);
    EndDraw();
}

void Torus::ChangeDimensions(float a, float b) {
    m_ScaleW = 0.5f * a;
    m_ScaleH = 0.5f * b;
    m_w = m_h = m_ScaleW + m_ScaleH;
}

// ---- Text ----------------------------------------------------------------------------------

Text::Text(unsigned int name) {
    m_Name = name;
}

void Text::Save(wxString& text) {
    Document::OpenForm(text, "Text");
    Document::AppendString(text, "m_Str", m_Str);
    SaveScalesAndBlocks(*this, text);
    Document::CloseForm(text);
}

void Text::Load(XmlNode* node) {
    Document::Values values(node, "Text");
    // A document written before the program dropped them at entry may hold control
    // characters that XML cannot carry: they go as they go at entry, so that saving the
    // scene again writes a document every XML reader takes.
    SetText(Document::WithoutUnstorable(Document::ReadText(values.Take())));
    LoadScalesAndBlocks(*this, values);
}

void Text::DrawBox() {
    DrawFrame(0.0f, 0.0f, 0.0f, m_h, m_w, m_h, m_w, 0.0f);
}

void Text::Draw() {
    BeginDraw();
    glScalef(m_ScaleW, m_ScaleH, m_ScaleW);
    LoadName();
    Textout::Print(m_Bytes.c_str());
    EndDraw();
}

void Text::ChangeDimensions(float sw, float sh) {
    const int length = glutStrokeLength(GLUT_STROKE_ROMAN,
                                        reinterpret_cast<const unsigned char*>(m_Bytes.c_str()));
    // The product in single precision, the factor 0.01 in double, each result a float.
    const float product = static_cast<float>(length) * 0.999f * sw;
    m_w = static_cast<float>(product * 0.01);
    m_h = sh;
    m_ScaleW = static_cast<float>(sw * 0.01);
    m_ScaleH = static_cast<float>(sh * 0.01);
}

void Text::SetText(const wxString& s) {
    m_Str = s;
    m_Bytes = Textout::Glyphs(s);
}

void Text::Copy(Text* target) const {
    target->DoCopy(m_Str);
    TwoDimension::Copy(target);
}
