// The scene index: entries in list order with their cached extents, the grid of window cells
// they are filed in, and the bookkeeping that keeps both in step with the scene's edits.
#include "scene/SceneIndex.h"

#include <algorithm>

#include "objects/Object.h"
#include "shapes/Quadric.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

// Rank is an entry's place in the scene list, so sorting by it restores list order after entries
// were gathered cell by cell.
bool ByRank(const SceneIndex::Entry* a, const SceneIndex::Entry* b) {
    return a->rank < b->rank;
}

}  // namespace

SceneIndex::Kind SceneIndex::KindOf(const Box& obj) {
    if (dynamic_cast<const Surface*>(&obj))
        return Kind::kSurface;
    if (dynamic_cast<const Quadric*>(&obj))
        return Kind::kQuadric;
    return Kind::kShape;
}

SceneIndex::SceneIndex() = default;
SceneIndex::~SceneIndex() = default;

// Cells, queue and lookup hold plain pointers into m_Entries, so they are emptied together with
// it. While stale, Append, Remove and Invalidate do nothing; the next Refresh rebuilds the index.
void SceneIndex::Reset() {
    m_Stale = true;
    m_Entries.clear();
    m_Find.clear();
    m_Queue.clear();
    ClearGrid();
}

// Entries keep their cell ranges here. Whoever keeps the entries must zero those ranges before the
// next Unfile, as Refresh does.
void SceneIndex::ClearGrid() {
    m_HasView = false;
    m_Cells.clear();
    m_Columns = m_Rows = 0;
}

void SceneIndex::Queue(Entry& e) {
    if (e.queued)
        return;
    e.queued = true;
    m_Queue.push_back(&e);
}

// Only for an object added at the end of the list, since its rank is the current entry count. Its
// extent is not worked out here but in the next Refresh, through the queue.
void SceneIndex::Append(Box* obj) {
    if (m_Stale || !obj)
        return;
    auto e = std::make_unique<Entry>();
    e->box = obj;
    e->rank = static_cast<std::uint32_t>(m_Entries.size());
    e->kind = KindOf(*obj);
    m_Find[obj] = e.get();
    Queue(*e);
    m_Entries.push_back(std::move(e));
}

void SceneIndex::Remove(const Box* obj) {
    if (m_Stale)
        return;
    const auto found = m_Find.find(obj);
    if (found == m_Find.end())
        return;
    Entry* e = found->second;
    m_Find.erase(found);
    // The entry has to leave its cells and the queue before the erase below destroys it, or they
    // would keep dangling pointers.
    Unfile(*e);
    if (e->queued)
        m_Queue.erase(std::remove(m_Queue.begin(), m_Queue.end(), e), m_Queue.end());
    // The entries behind it move up one place: a pointer shift, without touching the objects.
    const std::uint32_t rank = e->rank;
    // Rank doubles as the index into m_Entries. Removing rank 2 of five entries turns ranks 3 and
    // 4 into 2 and 3.
    m_Entries.erase(m_Entries.begin() + rank);
    for (std::size_t i = rank; i < m_Entries.size(); ++i)
        m_Entries[i]->rank = static_cast<std::uint32_t>(i);
}

// Only marks the entry: its old rectangle and cells stay in use until the next Refresh. A null or
// unknown object is ignored.
void SceneIndex::Invalidate(const Box* obj) {
    if (m_Stale)
        return;
    const auto found = m_Find.find(obj);
    if (found == m_Find.end())
        return;
    found->second->extentValid = false;
    Queue(*found->second);
}

void SceneIndex::Rebuild(const ListBox& list) {
    Reset();
    // Must precede the loop, because Append returns at once while the index is stale.
    m_Stale = false;
    m_Entries.reserve(list.GetCount());
    m_Find.reserve(list.GetCount());
    for (ListBox::compatibility_iterator node = list.GetFirst(); node; node = node->GetNext())
        Append(node->GetData());
    // Every entry is brought up to date with the view, which the grid does not have yet.
    m_Queue.clear();
    for (const std::unique_ptr<Entry>& e : m_Entries)
        e->queued = false;
}

// Rectangles and cell ranges exclude their upper end. If cells were 64 pixels wide, x from 60 to
// 130 in a view starting at 0 would give cells 0 to 2, so cx0 = 0 and cx1 = 3. Clamping files a
// rectangle outside the view in border cells; Select tests the rectangle itself again.
void SceneIndex::File(Entry& e) {
    e.cx0 = e.cy0 = e.cx1 = e.cy1 = 0;
    const WindowRect view = m_Projector.Viewport();
    if (e.rect.IsEmpty() || m_Columns == 0 || m_Rows == 0)
        return;
    e.cx0 = std::clamp((e.rect.x0 - view.x0) / kCellPixels, 0, m_Columns - 1);
    e.cx1 = std::clamp((e.rect.x1 - 1 - view.x0) / kCellPixels, 0, m_Columns - 1) + 1;
    e.cy0 = std::clamp((e.rect.y0 - view.y0) / kCellPixels, 0, m_Rows - 1);
    e.cy1 = std::clamp((e.rect.y1 - 1 - view.y0) / kCellPixels, 0, m_Rows - 1) + 1;
    for (int cy = e.cy0; cy < e.cy1; ++cy)
        for (int cx = e.cx0; cx < e.cx1; ++cx)
            m_Cells[static_cast<std::size_t>(cy) * m_Columns + cx].push_back(&e);
}

// Fills the gap with the cell's last entry, as order within a cell does not matter: Select sorts.
// The emptied range makes a second call harmless.
void SceneIndex::Unfile(Entry& e) {
    for (int cy = e.cy0; cy < e.cy1; ++cy)
        for (int cx = e.cx0; cx < e.cx1; ++cx) {
            std::vector<Entry*>& cell = m_Cells[static_cast<std::size_t>(cy) * m_Columns + cx];
            const auto at = std::find(cell.begin(), cell.end(), &e);
            if (at != cell.end()) {
                *at = cell.back();
                cell.pop_back();
            }
        }
    e.cx0 = e.cy0 = e.cx1 = e.cy1 = 0;
}

// The extent is cached apart from the view, so a pan or zoom recomputes only the rectangle. Unfile
// comes before File, which overwrites the range that tells where the entry was filed.
void SceneIndex::Update(Entry& e) {
    if (!e.extentValid) {
        e.extent = DrawExtent::Of(*e.box, e.box == m_SelObject, m_SelPoint);
        e.extentValid = true;
    }
    Unfile(e);
    e.rect = m_Projector.Rect(e.extent);
    File(e);
}

// Compares the length and both ends only, so the cost does not grow with the scene. The count is
// compared first, which keeps front and back off an empty vector.
bool SceneIndex::InStep(const ListBox& list) const {
    const std::size_t count = list.GetCount();
    return !m_Stale && count == m_Entries.size() &&
           (count == 0 || (list.GetFirst()->GetData() == m_Entries.front()->box &&
                           list.GetLast()->GetData() == m_Entries.back()->box));
}

// Fetches entries 16 places ahead and objects 8 ahead, so the entry read to find an object's
// address was itself requested 8 steps earlier. The count is taken once: visit must not add or
// remove entries.
void SceneIndex::Visit(const std::function<void(Box*, Kind)>& visit) const {
    constexpr std::size_t kAhead = 8;
    const std::size_t n = m_Entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n)
            __builtin_prefetch(m_Entries[i + 2 * kAhead].get());
        if (i + kAhead < n)
            __builtin_prefetch(m_Entries[i + kAhead]->box);
        visit(m_Entries[i]->box, m_Entries[i]->kind);
    }
}

void SceneIndex::Refresh(const ListBox& list, const Box* selObject, const CtrlPoint* selPoint,
                         const DrawExtent::Projector& projector,
                         const std::vector<const Box*>& followed) {
    // A change to the list made without telling the index (a scene filled directly) shows in
    // its ends or its length; the index is then built again.
    if (!InStep(list))
        Rebuild(list);

    // Only the selection's extents depend on it: the selected object's frame, the selected
    // point's frame about it, which belongs to the selected surface. A point selected apart
    // from it could be anywhere.
    if (selObject != m_SelObject || selPoint != m_SelPoint) {
        // Both the old and the new selection change their frames. The old pointer serves only as a
        // lookup key, so its object may already be gone from the index.
        Invalidate(m_SelObject);
        Invalidate(selObject);
        m_SelObject = selObject;
        m_SelPoint = selPoint;
        const auto* surface = dynamic_cast<const Surface*>(selObject);
        if (selPoint && !(surface && surface->GetCtrlPoints() &&
                          surface->GetCtrlPoints()->Find(const_cast<CtrlPoint*>(selPoint)))) {
            for (const std::unique_ptr<Entry>& e : m_Entries)
                e->extentValid = false;
            // Forces the full pass below, which updates every entry, queued or not.
            m_HasView = false;
        }
    }
    for (const Box* obj : followed)
        Invalidate(obj);

    if (!m_HasView || !projector.SameView(m_Projector)) {
        // A new view moves every rectangle: the grid is laid out again for its viewport.
        ClearGrid();
        m_Projector = projector;
        m_HasView = true;
        const WindowRect view = projector.Viewport();
        // Rounds up so that a partly covered cell counts: with cells of 64 pixels, a width of 130
        // would need 3 columns.
        m_Columns = std::max(0, (view.x1 - view.x0 + kCellPixels - 1) / kCellPixels);
        m_Rows = std::max(0, (view.y1 - view.y0 + kCellPixels - 1) / kCellPixels);
        m_Cells.assign(static_cast<std::size_t>(m_Columns) * m_Rows, {});
        for (const std::unique_ptr<Entry>& e : m_Entries) {
            // These ranges belong to the discarded grid. Left as they were, Unfile within Update
            // would use them to index the new cells, perhaps past their end.
            e->cx0 = e->cy0 = e->cx1 = e->cy1 = 0;
            e->queued = false;
            Update(*e);
        }
        m_Queue.clear();
        return;
    }
    // With the view unchanged, only entries queued since the last Refresh are filed again.
    for (Entry* e : m_Queue) {
        e->queued = false;
        Update(*e);
    }
    m_Queue.clear();
}

void SceneIndex::Select(const WindowRect& r, const Selection& always, Selection& out) const {
    out.clear();
    const WindowRect view = m_Projector.Viewport();
    if (!r.IsEmpty() && m_Columns > 0 && m_Rows > 0 && r.Meets(view)) {
        const int qx0 = std::clamp((r.x0 - view.x0) / kCellPixels, 0, m_Columns - 1);
        const int qx1 = std::clamp((r.x1 - 1 - view.x0) / kCellPixels, 0, m_Columns - 1) + 1;
        const int qy0 = std::clamp((r.y0 - view.y0) / kCellPixels, 0, m_Rows - 1);
        const int qy1 = std::clamp((r.y1 - 1 - view.y0) / kCellPixels, 0, m_Rows - 1) + 1;
        // An entry in columns 1 to 3, asked for from column 2 on, is taken at column 2, the larger
        // of the two starts; rows work alike.
        for (int cy = qy0; cy < qy1; ++cy)
            for (int cx = qx0; cx < qx1; ++cx)
                for (const Entry* e : m_Cells[static_cast<std::size_t>(cy) * m_Columns +
                                              static_cast<std::size_t>(cx)])
                    // An entry filed in several cells of the query is taken in the first.
                    if (cx == std::max(e->cx0, qx0) && cy == std::max(e->cy0, qy0) &&
                        e->rect.Meets(r))
                        out.push_back(e);
    }
    // The entries in always join whatever r is, and may repeat some found above. Ranks are unique,
    // so sorting puts repeats side by side, as unique needs.
    out.insert(out.end(), always.begin(), always.end());
    std::sort(out.begin(), out.end(), ByRank);
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

const SceneIndex::Entry* SceneIndex::Find(const Box* obj) const {
    const auto found = m_Find.find(obj);
    return found == m_Find.end() ? nullptr : found->second;
}

// Objects the index does not know are dropped and repeats merged, so the result can be shorter
// than objs.
SceneIndex::Selection SceneIndex::Entries(const std::vector<const Box*>& objs) const {
    Selection out;
    for (const Box* obj : objs)
        if (const Entry* e = Find(obj))
            out.push_back(e);
    std::sort(out.begin(), out.end(), ByRank);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
