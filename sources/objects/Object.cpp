// The base classes of every scene object: state, undo data, placement, Z steps, the scene
// rotation and the own spin of vertex boxes, and the shared document blocks.
#include "objects/Object.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <GL/glew.h>
#include <rapidxml/rapidxml.hpp>

#include "document/DocumentText.h"
#include "objects/Decorations.h"

using Tool::Math::Radians;
using Tool::Math::TruncToInt;

namespace {

constexpr float kZLimit = 250.0f;

// Rx then Ry of (x, y, z) into (tx, ty, tz), each stored member rounded to float before the
// next step reads it; sines and cosines are taken in double precision.
// A scene rotation turns every object by the same two angles: the sines and cosines of the
// last angles (compared bit for bit, so that -0 stays apart from 0) are kept, which takes
// the trigonometry out of the per-object cost. Exactly the values computed before.
struct Trig {
    std::uint32_t ax = 0x7FC00000u, ay = 0x7FC00000u;  // a NaN: nothing kept yet
    double ca = 0, sa = 0, cb = 0, sb = 0;
    // True when the angles are the kept ones; otherwise takes them.
    bool Same(float x, float y) {
        std::uint32_t bx, by;
        std::memcpy(&bx, &x, sizeof bx);
        std::memcpy(&by, &y, sizeof by);
        if (bx == ax && by == ay)
            return true;
        ax = bx;
        ay = by;
        return false;
    }
};

void RotateXY(float x, float y, float z, float ax, float ay, float& tx, float& ty, float& tz) {
    static Trig t;
    if (!t.Same(ax, ay)) {
        const double a = Radians(ax), b = Radians(ay);
        t.ca = std::cos(a), t.sa = std::sin(a), t.cb = std::cos(b), t.sb = std::sin(b);
    }
    const double ca = t.ca, sa = t.sa, cb = t.cb, sb = t.sb;
    ty = static_cast<float>(ca * y - sa * z);
    tz = static_cast<float>(sa * y + ca * z);
    tx = x;
    const float tz1 = tz;
    tz = static_cast<float>(cb * tz1 - sb * tx);
    tx = static_cast<float>(sb * tz1 + cb * tx);
}

// The inverse of RotateXY: model position from shown position, sines and cosines in double
// precision. With stored set (the scene rotation's inverse, which writes the model position
// member by member) x and z are rounded to float before later steps read them; without it
// (the own spin's inverse, whose steps are locals until the pivot is added back) every step
// stays in double.
void UnrotateXY(float tx, float ty, float tz, float ax, float ay, bool stored, double& x, double& y,
                double& z) {
    const float a = Radians(ax), b = Radians(ay);
    static Trig t;
    if (!t.Same(ax, ay)) {
        const double da = a, db = b;
        t.ca = std::cos(da), t.sa = std::sin(da), t.cb = std::cos(db), t.sb = std::sin(db);
    }
    const double ca = t.ca, sa = t.sa, cb = t.cb, sb = t.sb;
    const auto keep = [stored](double v) { return stored ? double(static_cast<float>(v)) : v; };
    x = keep(cb * tx - sb * tz);
    const double z1 = b == 0.0f ? double(tz) : (tx - x * cb) / sb;
    z = keep(a == 0.0f ? z1 : ca * z1 - sa * ty);
    y = (sa * z + ty) / ca;
}
// The colour every object starts with. The toolkit's colours are counted references to
// their data: objects share this one's until they are given a colour of their own, instead
// of each allocating its own white (a large scene holds hundreds of thousands of control
// points, which keep it).
const wxColour& StartColour() {
    static const wxColour white(255, 255, 255);
    return white;
}

}  // namespace

// ---- Object ---------------------------------------------------------------------------

Object::Object()
    : m_x(0),
      m_y(0),
      m_z(1),
      m_w(0),
      m_h(0),
      m_tx(0),
      m_ty(0),
      m_tz(1),
      m_xAngle(0),
      m_yAngle(0),
      m_MouseX(512),
      m_MouseY(384),
      m_UndoX(0),
      m_UndoY(0),
      m_RedoX(0),
      m_RedoY(0),
      m_UndoToggle(false),
      m_Moved(false),
      m_Color(StartColour()),
      m_Alpha(100) {}

Object::Object(float x, float y, float z, float w, float h)
    : m_x(x),
      m_y(y),
      m_z(z),
      m_w(w),
      m_h(h),
      m_tx(x),
      m_ty(y),
      m_tz(z),
      m_xAngle(0),
      m_yAngle(0),
      m_MouseX(512),
      m_MouseY(384),
      m_UndoX(TruncToInt(x)),
      m_UndoY(TruncToInt(y)),
      m_RedoX(TruncToInt(x)),
      m_RedoY(TruncToInt(y)),
      m_UndoToggle(false),
      m_Moved(false),
      m_Color(StartColour()),
      m_Alpha(100) {}

void Object::SetAngleX(float angle) {
    m_xAngle = TruncToInt(angle);
}
void Object::SetAngleY(float angle) {
    m_yAngle = TruncToInt(angle);
}

void Object::SetMouse(int x, int y) {
    m_MouseX = x;
    m_MouseY = y;
}

Tool::COORDS Object::GetMouse() const {
    return {static_cast<float>(m_MouseX), static_cast<float>(m_MouseY)};
}

void Object::SetUndo(Tool::COORDS c) {
    m_UndoX = TruncToInt(c.x);
    m_UndoY = TruncToInt(c.y);
}

Tool::COORDS Object::GetUndo() const {
    return {static_cast<float>(m_UndoX), static_cast<float>(m_UndoY)};
}

void Object::SetRedo(Tool::COORDS c) {
    m_RedoX = TruncToInt(c.x);
    m_RedoY = TruncToInt(c.y);
}

Tool::COORDS Object::GetRedo() const {
    return {static_cast<float>(m_RedoX), static_cast<float>(m_RedoY)};
}

void Object::Copy(Object* target) const {
    target->DoCopy(m_x, m_y, m_z, m_w, m_h, m_tx, m_ty, m_tz, GetAngleX(), GetAngleY(), m_MouseX,
                   m_MouseY, m_UndoX, m_UndoY, m_Color, m_Alpha, m_Name);
}

void Object::DoCopy(float x, float y, float z, float w, float h, float tx, float ty, float tz,
                    float xAngle, float yAngle, int mouseX, int mouseY, int undoX, int undoY,
                    const wxColour& colour, int alpha, unsigned int name) {
    m_x = x;
    m_y = y;
    m_z = z;
    m_w = w;
    m_h = h;
    m_tx = tx;
    m_ty = ty;
    m_tz = tz;
    m_xAngle = TruncToInt(xAngle);
    m_yAngle = TruncToInt(yAngle);
    m_MouseX = mouseX;
    m_MouseY = mouseY;
    m_UndoX = undoX;
    m_UndoY = undoY;
    m_Color = colour;
    m_Alpha = alpha;
    m_Name = name;
}

void Object::Save(wxString& text) {
    using namespace Document;
    OpenTag(text, "zorvobject");
    AppendReal(text, "m_x", m_x);
    AppendReal(text, "m_y", m_y);
    AppendReal(text, "m_z", m_z);
    AppendReal(text, "m_w", m_w);
    AppendReal(text, "m_h", m_h);
    AppendReal(text, "m_tx", m_tx);
    AppendReal(text, "m_ty", m_ty);
    AppendReal(text, "m_tz", m_tz);
    AppendInt(text, "m_xAngle", m_xAngle);
    AppendInt(text, "m_yAngle", m_yAngle);
    AppendInt(text, "m_MouseX", m_MouseX);
    AppendInt(text, "m_MouseY", m_MouseY);
    AppendInt(text, "m_UndoX", m_UndoX);
    AppendInt(text, "m_UndoY", m_UndoY);
    CloseTag(text, "zorvobject");
}

void Object::Load(XmlNode* node) {
    using namespace Document;
    Values v(node, "zorvobject");
    m_x = ReadReal(v.Take());
    m_y = ReadReal(v.Take());
    m_z = ReadReal(v.Take());
    m_w = ReadReal(v.Take());
    m_h = ReadReal(v.Take());
    m_tx = ReadReal(v.Take());
    m_ty = ReadReal(v.Take());
    m_tz = ReadReal(v.Take());
    m_xAngle = ReadTruncated(v.Take());
    m_yAngle = ReadTruncated(v.Take());
    m_MouseX = ReadTruncated(v.Take());
    m_MouseY = ReadTruncated(v.Take());
    m_UndoX = ReadTruncated(v.Take());
    m_UndoY = ReadTruncated(v.Take());
}

// ---- Box ------------------------------------------------------------------------------

Box::Box() : m_Selected(false), m_PassR(true) {}

Box::Box(float x, float y, float z, float w, float h)
    : Object(x, y, z, w, h), m_Selected(false), m_PassR(true) {}

Box::~Box() = default;

void Box::RotateScene(float ax, float ay) {
    if (m_PassR) {
        RestoreR(ax, ay);
        m_PassR = false;
    }
    RotateXY(m_x, m_y, m_z, ax, ay, m_tx, m_ty, m_tz);
}

void Box::RestoreR(float ax, float ay) {
    double x, y, z;
    UnrotateXY(m_tx, m_ty, m_tz, ax, ay, true, x, y, z);
    m_x = static_cast<float>(x);
    m_y = static_cast<float>(y);
    m_z = static_cast<float>(z);
}

void Box::Copy(Box* target) const {
    Object::Copy(target);
    target->DoCopy(m_Selected);
}

void Box::PlaceAt(float x, float y) {
    m_x = x;
    m_y = y;
    m_tx = m_x;
    m_ty = m_y;
    m_PassR = true;
}

void Box::StepZ(float step) {
    if ((step > 0.0f && m_z < kZLimit) || (step < 0.0f && m_z > -kZLimit)) {
        m_z += step;
        m_tz = m_z;
    }
    m_PassR = true;
}

// ---- VertexBox --------------------------------------------------------------------------

VertexBox::VertexBox() : m_CorX(false), m_CorY(false), m_PassV(true) {}

VertexBox::VertexBox(float x, float y, float z, float w, float h)
    : Box(x, y, z, w, h), m_CorX(false), m_CorY(false), m_PassV(true) {}

VertexBox::~VertexBox() = default;

void VertexBox::DrawBox() {
    const float corners[4][2] = {{-m_w, -m_h}, {m_w, -m_h}, {m_w, m_h}, {-m_w, m_h}};
    Decorations::DashedFrame(m_tx, m_ty, m_tz, corners);
}

void VertexBox::Move(int mx, int my, float offX, float offY, int w, int h, float zoom) {
    const Tool::Vector3D p = Tool::Math::GetOGLPos(mx, my, w, h, zoom, m_tz);
    PlaceAt(offX + p.x, offY + p.y);
    m_PassV = true;
}

void VertexBox::Paste(float x, float y, float offX, float offY) {
    PlaceAt(x + offX, y + offY);
    m_PassV = true;
}

void VertexBox::ZoomPlus() {
    StepZ(1.0f);
    m_PassV = true;
}

void VertexBox::ZoomMinus() {
    StepZ(-1.0f);
    m_PassV = true;
}

void VertexBox::Spin(float dx, float dy) {
    m_xAngle = Tool::Math::AddAngle(m_xAngle, dx);
    m_yAngle = Tool::Math::AddAngle(m_yAngle, dy);
    if (m_PassV) {
        RestoreM();
        m_PassV = false;
    }
    float tx, ty, tz;
    RotateXY(m_x - m_Average.x, m_y - m_Average.y, m_z - m_Average.z, GetAngleX(), GetAngleY(), tx,
             ty, tz);
    m_tx = tx + m_Average.x;
    m_ty = ty + m_Average.y;
    m_tz = tz + m_Average.z;
}

void VertexBox::RestoreM() {
    double x, y, z;
    UnrotateXY(m_tx - m_Average.x, m_ty - m_Average.y, m_tz - m_Average.z, GetAngleX(), GetAngleY(),
               false, x, y, z);
    m_x = static_cast<float>(x + m_Average.x);
    m_y = static_cast<float>(y + m_Average.y);
    m_z = static_cast<float>(z + m_Average.z);
}

void VertexBox::Copy(VertexBox* target) const {
    Box::Copy(target);
    target->DoCopy(m_CorX, m_CorY);
}

void VertexBox::DoCopy(bool corX, bool corY) {
    m_CorX = corX;
    m_CorY = corY;
}

void VertexBox::Save(wxString& text) {
    using namespace Document;
    OpenTag(text, "zorvvertex");
    AppendFlag(text, "m_CorX", m_CorX);
    AppendFlag(text, "m_CorY", m_CorY);
    CloseTag(text, "zorvvertex");
    Object::Save(text);
}

void VertexBox::Load(XmlNode* node) {
    using namespace Document;
    Values v(FirstChild(node, "vertex block"), "zorvvertex");
    m_CorX = ReadFlag(v.Take());
    m_CorY = ReadFlag(v.Take());
}

// ---- QuadricBox -------------------------------------------------------------------------

QuadricBox::QuadricBox() = default;

QuadricBox::QuadricBox(float x, float y, float z, float w, float h) : Box(x, y, z, w, h) {}

QuadricBox::~QuadricBox() = default;

void QuadricBox::Move(int mx, int my, float offX, float offY, int w, int h, float zoom) {
    const Tool::Vector3D p = Tool::Math::GetOGLPos(mx, my, w, h, zoom, m_tz);
    PlaceAt(offX + p.x, offY + p.y);
}

void QuadricBox::Paste(float x, float y, float offX, float offY) {
    PlaceAt(x + offX, y + offY);
}

void QuadricBox::ZoomPlus() {
    StepZ(1.0f);
}

void QuadricBox::ZoomMinus() {
    StepZ(-1.0f);
}

void QuadricBox::Spin(float dx, float dy) {
    m_xAngle = Tool::Math::AddAngle(m_xAngle, dx);
    m_yAngle = Tool::Math::AddAngle(m_yAngle, dy);
}

void QuadricBox::Save(wxString& text) {
    using namespace Document;
    OpenTag(text, "zorvobjectcolor");
    AppendInt(text, "m_Red", m_Color.Red());
    AppendInt(text, "m_Green", m_Color.Green());
    AppendInt(text, "m_Blue", m_Color.Blue());
    AppendInt(text, "m_Alpha", m_Alpha);
    CloseTag(text, "zorvobjectcolor");
    Object::Save(text);
}

void QuadricBox::Load(XmlNode* node) {
    using namespace Document;
    Values v(node, "zorvobjectcolor");
    const unsigned char red = ReadChannel(v.Take());
    const unsigned char green = ReadChannel(v.Take());
    const unsigned char blue = ReadChannel(v.Take());
    m_Color.Set(red, green, blue, 255);
    m_Alpha = ReadTruncated(v.Take());
    // The object block follows the colour block.
    Object::Load(FirstChild(NextSibling(node->parent(), "object block"), "object block"));
}
