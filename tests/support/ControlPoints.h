// Control points added to a surface the way a right click in the scene adds them: a marker
// of 0.5 x 0.5 at z = 1 (unless given), appended to the surface's list and counted.
#pragma once

class CtrlPoint;
class Surface;
class World;

// A point numbered right after the surface's last one (name + 1 + count), as in a surface
// whose points were added one after the other.
CtrlPoint* AddPoint(Surface& surface, float x, float y, float z = 1.0f);
// A point taking the next number of world, as the World numbers a right click's point.
CtrlPoint* AddPoint(World& world, Surface* surface, float x, float y);
