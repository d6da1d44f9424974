// What changed in a scene's picture since its window last drew it. The World records it as
// its operations change objects (it never repaints); the canvas reads it to redraw only the
// areas that changed, and clears it.
#pragma once

#include <cstddef>
#include <vector>

#include "scene/DrawExtent.h"

class Box;

class SceneDamage {
public:
    // An area the picture changes in: where an object was drawn before a change.
    void Add(const Extent& area);
    // An object whose picture changes: wherever it is drawn next changes too.
    void Follow(const Box* obj);
    // obj is being deleted: it is drawn nowhere next (the area it leaves stays recorded).
    void Drop(const Box* obj);
    // A change that is not bounded (the view, the whole scene): the next frame is drawn in full.
    void All();
    void Clear();

    bool IsAll() const { return m_All; }
    bool IsEmpty() const { return !m_All && m_Areas.empty() && m_Followed.empty(); }
    const std::vector<Extent>& Areas() const { return m_Areas; }
    const std::vector<const Box*>& Followed() const { return m_Followed; }
    bool IsFollowed(const Box* obj) const;
    // How many times All() was called: what was known about the scene before is void.
    unsigned int Generation() const { return m_Generation; }

private:
    // Past this many changes between two frames, a full frame is cheaper than the bookkeeping.
    static constexpr std::size_t kMostChanges = 64;

    bool m_All = false;
    unsigned int m_Generation = 0;
    std::vector<Extent> m_Areas;
    std::vector<const Box*> m_Followed;
};
