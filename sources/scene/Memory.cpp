// The clipboard: a private copy of the last copied or cut object, fresh copies of it for
// pasting, and the pixel where an undo re-inserts a cut object.
#include "scene/Memory.h"

#include "scene/ShapeKinds.h"
#include "shapes/Quadric.h"
#include "surfaces/Surface.h"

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
    // The axis and unknown classes give nothing.
    const ShapeKind* kind = source ? ShapeKinds::Of(*source) : nullptr;
    if (!kind)
        return nullptr;
    Box* copy = kind->copy(*source);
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
