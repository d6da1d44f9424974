// The clipboard: a private copy of the last copied or cut object, fresh copies of it for
// pasting, and the pixel where an undo re-inserts a cut object.
#include "scene/Memory.h"

#include "objects/Lists.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"

namespace {

// A new shape of class T named 0 receiving the source's state through its class's copy.
template <typename T, typename Base>
Box* CopyShape(const T* source) {
    T* target = new T(0);
    source->Base::Copy(target);
    return target;
}

template <typename T, typename Base>
Box* CopySurface(const T* source) {
    T* target = new T(Surface::kSceneLimit, 0);
    target->SetCtrlPoints(new ControlPoint);
    source->Base::Copy(target);
    return target;
}

}  // namespace

Memory::~Memory() {
    delete m_Clip;
}

void Memory::SetUndo(Tool::COORDS c) {
    m_UndoX = Tool::Math::TruncToInt(c.x);
    m_UndoY = Tool::Math::TruncToInt(c.y);
}

Tool::COORDS Memory::GetUndo() const {
    Tool::COORDS c;
    c.x = static_cast<float>(m_UndoX);
    c.y = static_cast<float>(m_UndoY);
    return c;
}

Box* Memory::CopyOf(const Box* source, unsigned int name) {
    // The first matching class decides; the axis and unknown classes give nothing.
    Box* copy = nullptr;
    if (const auto* cone = dynamic_cast<const Cone*>(source))
        copy = CopyShape<Cone, TwoDimension>(cone);
    else if (const auto* cylinder = dynamic_cast<const Cylinder*>(source))
        copy = CopyShape<Cylinder, TwoDimension>(cylinder);
    else if (const auto* sphere = dynamic_cast<const Sphere*>(source))
        copy = CopyShape<Sphere, Quadric>(sphere);
    else if (const auto* teapot = dynamic_cast<const Teapot*>(source))
        copy = CopyShape<Teapot, Quadric>(teapot);
    else if (const auto* tetra = dynamic_cast<const Tetrahedron*>(source))
        copy = CopyShape<Tetrahedron, Quadric>(tetra);
    else if (const auto* octa = dynamic_cast<const Octahedron*>(source))
        copy = CopyShape<Octahedron, Quadric>(octa);
    else if (const auto* dodeca = dynamic_cast<const Dodecahedron*>(source))
        copy = CopyShape<Dodecahedron, Quadric>(dodeca);
    else if (const auto* icosa = dynamic_cast<const Icosahedron*>(source))
        copy = CopyShape<Icosahedron, Quadric>(icosa);
    else if (const auto* rhombic = dynamic_cast<const RombicDodecahedron*>(source))
        copy = CopyShape<RombicDodecahedron, Quadric>(rhombic);
    else if (const auto* torus = dynamic_cast<const Torus*>(source))
        copy = CopyShape<Torus, TwoDimension>(torus);
    else if (const auto* text = dynamic_cast<const Text*>(source))
        copy = CopyShape<Text, Text>(text);
    else if (const auto* nurbs = dynamic_cast<const NURBS*>(source))
        copy = CopySurface<NURBS, NURBS>(nurbs);
    else if (const auto* bezier = dynamic_cast<const BEZIER*>(source))
        copy = CopySurface<BEZIER, Surface>(bezier);
    if (copy)
        copy->SetName(name);
    return copy;
}

Box* Memory::switchClass(unsigned int name) const {
    return m_Clip ? CopyOf(m_Clip, name) : nullptr;
}

void Memory::OnCopy(Box* box, unsigned int name) {
    delete m_Clip;
    m_Clip = box ? CopyOf(box, name) : nullptr;
}

Box* Memory::OnPaste(int x, int y, float offX, float offY, int w, int h, float zoom,
                     unsigned int name) const {
    if (!m_Clip)
        return nullptr;
    Box* obj = switchClass(name);
    if (!obj)
        return nullptr;
    const Tool::Vector3D p = Tool::Math::GetOGLPos(x, y, w, h, zoom, obj->m_tz);
    if (dynamic_cast<Text*>(obj))
        obj->Paste(p.x, p.y, offX, offY);
    else if (dynamic_cast<Surface*>(obj))
        obj->Move(x, y, offX, offY, w, h, zoom);
    else
        // A shape's centre lies one size parameter right of and below the pointer.
        obj->Paste(p.x + obj->GetWidth(), p.y - obj->GetHeight(), offX, offY);
    return obj;
}
