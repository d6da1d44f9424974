// What the World's operations did to its object list since a reader last looked: objects
// appended at the end and objects removed, or a new list. A view that mirrors the list (the
// objects a window publishes) follows these edits instead of comparing the whole list.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include <wx/string.h>

class ListEdits {
public:
    struct Edit {
        bool removed;       // else appended at the end of the list
        unsigned int name;  // the object's identity number
        wxString entry;     // an appended object's selector entry
    };

    void Appended(unsigned int name, const wxString& entry);
    void Removed(unsigned int name);
    // The list was replaced as a whole (a new or opened scene).
    void Reset();

    // Counts every edit and reset; a reader keeps the version it has followed up to.
    unsigned long long Version() const { return m_Version; }
    // The edits after version since, oldest first. False when they are not all kept (a reset
    // came after since, or more edits than are kept): the reader rebuilds from the list.
    bool Since(unsigned long long since, std::vector<const Edit*>& edits) const;

private:
    // Past this many edits a rebuild costs about as much as following them.
    static constexpr std::size_t kKept = 256;

    unsigned long long m_Version = 0;
    unsigned long long m_Base = 0;  // the version before the oldest kept edit
    std::deque<Edit> m_Edits;
};
