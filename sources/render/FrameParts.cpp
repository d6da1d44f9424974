// Balanced cuts of a frame: recursive halving by the cost of the objects reaching each half.
#include "render/FrameParts.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace FrameParts {

namespace {

// An item's reach clamped to the region being cut, along one axis: [from, to) relative to
// the region's start.
struct Span {
    int from, to;
    double cost;
};

// Where to cut a region of `length` pixels along one axis into a low side for `low` threads
// and a high side for `high`: the place that makes the larger of the two sides' cost per
// thread smallest (nearest the share of the pixels the threads' counts give, among equals).
struct Cut1D {
    int at = 0;          // 0: no cut (the region is one pixel long)
    double worst = 0.0;  // the larger side's cost per thread
    int offShare = 0;    // how far the cut lies from the place the thread counts give
};

Cut1D BestCut(int length, int low, int high, const std::vector<Span>& spans) {
    Cut1D best;
    if (length < 2)
        return best;
    // starts[p]: cost of the spans that start at p; ends[p]: of those that end at p.
    std::vector<double> starts(static_cast<std::size_t>(length) + 1, 0.0), ends(starts);
    double total = 0.0;
    for (const Span& s : spans) {
        starts[static_cast<std::size_t>(s.from)] += s.cost;
        ends[static_cast<std::size_t>(s.to)] += s.cost;
        total += s.cost;
    }
    const int share = static_cast<int>(static_cast<long long>(length) * low / (low + high));
    double below = 0.0;  // spans starting before the cut: they draw on the low side
    double ended = 0.0;  // spans ending at or before it: they do not reach the high side
    for (int at = 1; at < length; ++at) {
        below += starts[static_cast<std::size_t>(at - 1)];
        ended += ends[static_cast<std::size_t>(at)];
        const double worst = std::max(below / low, (total - ended) / high);
        const int offShare = std::abs(at - share);
        if (best.at == 0 || worst < best.worst ||
            (worst == best.worst && offShare < best.offShare)) {
            best.at = at;
            best.worst = worst;
            best.offShare = offShare;
        }
    }
    return best;
}

// The spans of the items (indices into items) along one axis of region.
std::vector<Span> Spans(const WindowRect& region, bool alongX, const std::vector<Item>& items,
                        const std::vector<int>& inside) {
    std::vector<Span> spans;
    spans.reserve(inside.size());
    const int start = alongX ? region.x0 : region.y0, end = alongX ? region.x1 : region.y1;
    for (int i : inside) {
        const WindowRect& r = items[static_cast<std::size_t>(i)].reach;
        const int from = std::max(alongX ? r.x0 : r.y0, start) - start;
        const int to = std::min(alongX ? r.x1 : r.y1, end) - start;
        spans.push_back({from, to, items[static_cast<std::size_t>(i)].cost});
    }
    return spans;
}

void CutRegion(const WindowRect& region, int parts, const std::vector<Item>& items,
               const std::vector<int>& inside, std::vector<WindowRect>& out) {
    if (parts <= 1) {
        out.push_back(region);
        return;
    }
    const int low = parts / 2, high = parts - low;
    const Cut1D byX = BestCut(region.x1 - region.x0, low, high, Spans(region, true, items, inside));
    const Cut1D byY =
        BestCut(region.y1 - region.y0, low, high, Spans(region, false, items, inside));
    if (byX.at == 0 && byY.at == 0) {
        // One pixel: it is one part, the rest are empty.
        out.push_back(region);
        out.insert(out.end(), static_cast<std::size_t>(parts - 1), WindowRect{});
        return;
    }
    // The axis whose cut leaves less work to the busier side; among equals the longer one
    // (fewer objects cross a cut through the shorter side).
    bool alongX;
    if (byX.at == 0 || byY.at == 0)
        alongX = byX.at != 0;
    else if (byX.worst != byY.worst)
        alongX = byX.worst < byY.worst;
    else
        alongX = region.x1 - region.x0 >= region.y1 - region.y0;
    WindowRect lowPart = region, highPart = region;
    const int at = (alongX ? region.x0 + byX.at : region.y0 + byY.at);
    (alongX ? lowPart.x1 : lowPart.y1) = at;
    (alongX ? highPart.x0 : highPart.y0) = at;
    std::vector<int> lowInside, highInside;
    for (int i : inside) {
        const WindowRect& r = items[static_cast<std::size_t>(i)].reach;
        if ((alongX ? r.x0 : r.y0) < at)
            lowInside.push_back(i);
        if ((alongX ? r.x1 : r.y1) > at)
            highInside.push_back(i);
    }
    CutRegion(lowPart, low, items, lowInside, out);
    CutRegion(highPart, high, items, highInside, out);
}

}  // namespace

std::vector<WindowRect> Cut(int w, int h, int parts, const std::vector<Item>& items) {
    parts = std::max(parts, 1);
    std::vector<WindowRect> out;
    out.reserve(static_cast<std::size_t>(parts));
    const WindowRect window{0, 0, std::max(w, 0), std::max(h, 0)};
    if (window.IsEmpty()) {
        out.assign(static_cast<std::size_t>(parts), WindowRect{});
        return out;
    }
    std::vector<int> inside;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].cost > 0.0 && items[i].reach.Meets(window))
            inside.push_back(static_cast<int>(i));
    CutRegion(window, parts, items, inside, out);
    return out;
}

double CostOf(const WindowRect& part, const std::vector<Item>& items) {
    double cost = 0.0;
    for (const Item& item : items)
        if (item.reach.Meets(part))
            cost += item.cost;
    return cost;
}

std::vector<std::vector<std::size_t>> Share(const std::vector<double>& costs, int threads) {
    std::vector<std::vector<std::size_t>> shares(static_cast<std::size_t>(std::max(threads, 1)));
    std::vector<std::size_t> order(costs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Among equal costs the earlier rectangle first, so that the share does not depend on
    // the sort.
    std::stable_sort(order.begin(), order.end(),
                     [&costs](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    std::vector<double> load(shares.size(), 0.0);
    for (std::size_t i : order) {
        // The least loaded thread; among equals the one with fewest rectangles, then the first.
        std::size_t to = 0;
        for (std::size_t t = 1; t < shares.size(); ++t)
            if (load[t] < load[to] || (load[t] == load[to] && shares[t].size() < shares[to].size()))
                to = t;
        shares[to].push_back(i);
        load[to] += costs[i];
    }
    return shares;
}

}  // namespace FrameParts
