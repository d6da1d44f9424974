// Where every object of a scene is drawn, kept between frames: each object's extent in scene
// space (DrawExtent::Of), recomputed only after the object changed, and its window rectangle
// under the view of the last frame, filed in a uniform grid of window cells. A partial frame
// and a pick then look at the objects near the pixels they draw, not at the whole list, and an
// edit costs what the edited objects cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "objects/Lists.h"
#include "scene/DrawExtent.h"

class Box;
class CtrlPoint;

class SceneIndex {
public:
    // How the frame draws an object (taken once, when the object enters the index).
    enum class Kind : unsigned char { kShape, kQuadric, kSurface };
    static Kind KindOf(const Box& obj);

    struct Entry {
        Box* box = nullptr;
        std::uint32_t rank = 0;  // position in the list
        Kind kind = Kind::kShape;
        bool extentValid = false;
        bool queued = false;  // waiting in the index's list of entries to bring up to date
        Extent extent;
        WindowRect rect;  // under the index's view; empty: drawn nowhere in the window
        // The cells the entry is filed in, [cx0, cx1) x [cy0, cy1); empty when none.
        int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    };
    // Entries in list order.
    using Selection = std::vector<const Entry*>;

    // Window cells are squares of this many pixels: about the size of one object's rectangle
    // in a crowded scene, so that a pick looks at one cell and a dragged object at a few,
    // while an object is filed in a handful of cells.
    static constexpr int kCellPixels = 32;

    SceneIndex();
    ~SceneIndex();
    SceneIndex(const SceneIndex&) = delete;
    SceneIndex& operator=(const SceneIndex&) = delete;

    // The whole scene changed (generation: the damage's count of such changes): the index is
    // rebuilt from the list when next brought up to date.
    void Reset();
    // obj was appended to the list.
    void Append(Box* obj);
    // obj leaves the list (before it is deleted).
    void Remove(const Box* obj);
    // obj's picture is about to change: its extent is taken again when next brought up to date.
    void Invalidate(const Box* obj);

    // Brings the index up to date with the list, the selection and the view of projector;
    // the followed objects' extents are taken again whatever they were. Only this changes
    // the index: the queries below may then run on several threads at once.
    void Refresh(const ListBox& list, const Box* selObject, const CtrlPoint* selPoint,
                 const DrawExtent::Projector& projector, const std::vector<const Box*>& followed);

    // The objects whose rectangle meets r, and the entries of always, in list order, each once.
    void Select(const WindowRect& r, const Selection& always, Selection& out) const;
    // The entry of obj, or null for an object not in the list.
    const Entry* Find(const Box* obj) const;
    // The entries of objs that are in the list, in list order.
    Selection Entries(const std::vector<const Box*>& objs) const;
    // Whether the entries are those of list, in its order, as far as told (Append, Remove,
    // Reset): then the objects may be visited through them instead of the list.
    bool InStep(const ListBox& list) const;
    // Calls visit for every object in list order, with its kind (InStep must hold). Objects
    // are fetched from memory a few ahead of the one visited: a large scene's objects lie far
    // apart, and the list's own links give the next one only once the last has arrived.
    void Visit(const std::function<void(Box*, Kind)>& visit) const;
    // The entry at list position rank.
    const Entry& At(std::uint32_t rank) const { return *m_Entries[rank]; }
    std::size_t Size() const { return m_Entries.size(); }

private:
    void Rebuild(const ListBox& list);
    void Queue(Entry& e);
    void File(Entry& e);
    void Unfile(Entry& e);
    void Update(Entry& e);
    void ClearGrid();

    bool m_Stale = true;
    std::vector<std::unique_ptr<Entry>> m_Entries;
    std::unordered_map<const Box*, Entry*> m_Find;
    std::vector<Entry*> m_Queue;
    // The view and selection the rectangles and extents were taken under.
    bool m_HasView = false;
    DrawExtent::Projector m_Projector;
    const Box* m_SelObject = nullptr;
    const CtrlPoint* m_SelPoint = nullptr;
    // The grid over the viewport: m_Columns x m_Rows cells, row by row, of entries in no
    // particular order.
    int m_Columns = 0, m_Rows = 0;
    std::vector<std::vector<Entry*>> m_Cells;
};
