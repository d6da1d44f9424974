// The damage record of a scene: areas left, objects followed to where they are drawn next,
// and the fallback to a full frame whenever a change cannot be bounded.
#include "scene/SceneDamage.h"

#include <algorithm>

void SceneDamage::Add(const Extent& area) {
    if (m_All || area.IsEmpty())
        return;
    if (area.unbounded || m_Areas.size() >= kMostChanges) {
        All();
        return;
    }
    m_Areas.push_back(area);
}

void SceneDamage::Follow(const Box* obj) {
    if (m_All || !obj || IsFollowed(obj))
        return;
    if (m_Followed.size() >= kMostChanges) {
        All();
        return;
    }
    m_Followed.push_back(obj);
}

void SceneDamage::Drop(const Box* obj) {
    m_Followed.erase(std::remove(m_Followed.begin(), m_Followed.end(), obj), m_Followed.end());
}

void SceneDamage::All() {
    m_All = true;
    ++m_Generation;
    m_Areas.clear();
    m_Followed.clear();
}

void SceneDamage::Clear() {
    m_All = false;
    m_Areas.clear();
    m_Followed.clear();
}

bool SceneDamage::IsFollowed(const Box* obj) const {
    return std::find(m_Followed.begin(), m_Followed.end(), obj) != m_Followed.end();
}
