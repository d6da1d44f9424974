// The object list's edit record: a short queue of appends and removals since the last reset.
#include "scene/ListEdits.h"

void ListEdits::Appended(unsigned int name, const wxString& entry) {
    m_Edits.push_back(Edit{false, name, entry});
    ++m_Version;
    if (m_Edits.size() > kKept) {
        m_Edits.pop_front();
        // Keeps m_Version - m_Base equal to m_Edits.size(), which Since needs for its index.
        ++m_Base;
    }
}

void ListEdits::Removed(unsigned int name) {
    m_Edits.push_back(Edit{true, name, wxString()});
    ++m_Version;
    if (m_Edits.size() > kKept) {
        m_Edits.pop_front();
        ++m_Base;
    }
}

void ListEdits::Reset() {
    m_Edits.clear();
    // Advancing the version puts readers at the old one below m_Base, so Since returns false.
    m_Base = ++m_Version;
}

bool ListEdits::Since(unsigned long long since, std::vector<const Edit*>& edits) const {
    edits.clear();
    if (since < m_Base || since > m_Version)
        return false;
    // With base 10 and version 13, since 12 yields only index 2. The pointers dangle once their
    // edit is dropped.
    for (std::size_t i = static_cast<std::size_t>(since - m_Base); i < m_Edits.size(); ++i)
        edits.push_back(&m_Edits[i]);
    return true;
}
