// Control points added to a surface as a right click adds them.
#include "ControlPoints.h"

#include "scene/World.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

CtrlPoint* Append(Surface& surface, unsigned int name, float x, float y, float z) {
    auto* point = new CtrlPoint(name, x, y, z, 0.0f, 0.0f, 0.5f, 0.5f);
    surface.GetCtrlPoints()->Append(point);
    // The list and the surface's own count must move together: the soak test requires m_LimitCount
    // to equal the list's length.
    surface.Increment();
    return point;
}

}  // namespace

CtrlPoint* AddPoint(Surface& surface, float x, float y, float z) {
    // The count is read before the append: surface 5 with two points gives 5 + 1 + 2 = 8.
    const unsigned int name =
        surface.GetName() + 1 + static_cast<unsigned int>(surface.GetCtrlPoints()->GetCount());
    return Append(surface, name, x, y, z);
}

CtrlPoint* AddPoint(World& world, Surface* surface, float x, float y) {
    return Append(*surface, world.m_NextName++, x, y, 1.0f);
}
