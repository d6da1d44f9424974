// Welding near-equal positions and orienting the pieces of an object's captured mesh. Both
// work on indices only, in a time that grows with the mesh (a grid of cells for the welding,
// edges sorted once for the orienting), so the largest NURBS mesh costs little beside its
// capture.
#include "scene/MeshCleanup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace MeshCleanup {

namespace {

using Cell = std::array<std::int64_t, 3>;

struct CellHash {
    size_t operator()(const Cell& c) const {
        std::uint64_t h = static_cast<std::uint64_t>(c[0]) * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + static_cast<std::uint64_t>(c[1]) * 0xBF58476D1CE4E5B9ull;
        h ^= (h >> 31) + static_cast<std::uint64_t>(c[2]) * 0x94D049BB133111EBull;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

// The root of i's cluster, the smallest index in it (paths halved on the way).
std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

}  // namespace

float Tolerance(const ObjectGeometry& g) {
    float largest = 0.0f;
    for (float v : g.vertices)
        if (std::isfinite(v))
            largest = std::max(largest, std::fabs(v));
    // A float's unit in the last place is at most 2^-23 of its value.
    return largest * 0x1p-19f;
}

void Weld(ObjectGeometry& g) {
    const size_t n = g.VertexCount();
    const float tolerance = Tolerance(g);
    if (n < 2 || !(tolerance > 0.0f))
        return;
    // Cells four times as wide as the tolerance: along each axis a vertex near enough to
    // another lies in the other's cell or in the neighbour on the side of the cell the other
    // is nearer to (a quarter of a cell away at most, far beyond any rounding here), so each
    // vertex looks into 8 cells. Each cell holds the last vertex filed in it, and each vertex
    // the one filed before it in its cell.
    constexpr std::uint32_t kNone = ~std::uint32_t{0};
    const double width = 4.0 * static_cast<double>(tolerance);
    std::unordered_map<Cell, std::uint32_t, CellHash> last;
    last.reserve(n);
    std::vector<std::uint32_t> before(n, kNone);
    std::vector<std::uint32_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0u);
    bool merged = false;
    const float* v = g.vertices.data();
    for (std::uint32_t i = 0; i < n; ++i) {
        const float* p = v + 3 * size_t(i);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            continue;
        Cell cell;
        Cell side;
        for (int k = 0; k < 3; ++k) {
            const double at = static_cast<double>(p[k]) / width;
            const double whole = std::floor(at);
            cell[k] = static_cast<std::int64_t>(whole);
            side[k] = at - whole < 0.5 ? -1 : 1;
        }
        for (int corner = 0; corner < 8; ++corner) {
            const Cell look = {cell[0] + ((corner & 1) ? side[0] : 0),
                               cell[1] + ((corner & 2) ? side[1] : 0),
                               cell[2] + ((corner & 4) ? side[2] : 0)};
            const auto found = last.find(look);
            if (found == last.end())
                continue;
            for (std::uint32_t j = found->second; j != kNone; j = before[j]) {
                const float* q = v + 3 * size_t(j);
                if (std::fabs(p[0] - q[0]) <= tolerance && std::fabs(p[1] - q[1]) <= tolerance &&
                    std::fabs(p[2] - q[2]) <= tolerance) {
                    const std::uint32_t a = Root(parent, i), b = Root(parent, j);
                    if (a != b) {
                        parent[std::max(a, b)] = std::min(a, b);
                        merged = true;
                    }
                }
            }
        }
        const auto filed = last.try_emplace(cell, i);
        if (!filed.second) {
            before[i] = filed.first->second;
            filed.first->second = i;
        }
    }
    if (!merged)
        return;

    // The first vertex of each cluster stays, in the order of the vertices.
    std::vector<std::uint32_t> index(n);
    std::vector<float> kept;
    kept.reserve(g.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t root = Root(parent, i);
        if (root == i) {
            index[i] = static_cast<std::uint32_t>(kept.size() / 3);
            kept.insert(kept.end(), v + 3 * size_t(i), v + 3 * size_t(i) + 3);
        } else {
            index[i] = index[root];  // the root comes first
        }
    }
    g.vertices.swap(kept);

    std::vector<std::uint32_t> triangles;
    triangles.reserve(g.triangles.size());
    for (size_t t = 0; t < g.triangles.size(); t += 3) {
        const std::uint32_t a = index[g.triangles[t]], b = index[g.triangles[t + 1]],
                            c = index[g.triangles[t + 2]];
        if (a != b && b != c && a != c)
            triangles.insert(triangles.end(), {a, b, c});
    }
    g.triangles.swap(triangles);

    std::vector<std::uint32_t> lines;
    lines.reserve(g.lines.size());
    for (size_t i = 0; i < g.lines.size();) {
        const std::uint32_t count = g.lines[i++];
        const size_t start = lines.size();
        lines.push_back(0);
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t p = index[g.lines[i++]];
            if (lines.size() == start + 1 || lines.back() != p)
                lines.push_back(p);
        }
        const size_t points = lines.size() - start - 1;
        if (points < 2)
            lines.resize(start);
        else
            lines[start] = static_cast<std::uint32_t>(points);
    }
    g.lines.swap(lines);
}

bool Orient(ObjectGeometry& g) {
    const size_t count = g.TriangleCount();
    if (count == 0)
        return false;
    std::vector<std::uint32_t>& t = g.triangles;

    // Every edge once per triangle that has it: its ends, smaller first, and whether the
    // triangle runs along it from the smaller end.
    struct Edge {
        std::uint64_t key;
        std::uint32_t triangle;
        bool forward;
    };
    std::vector<Edge> edges;
    edges.reserve(3 * count);
    for (std::uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = t[3 * size_t(i) + k], b = t[3 * size_t(i) + (k + 1) % 3];
            edges.push_back({(std::uint64_t(std::min(a, b)) << 32) | std::max(a, b), i, a < b});
        }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& x, const Edge& y) { return x.key < y.key; });

    // Neighbours across the edges that exactly two triangles share: alike is true when both
    // run along it the same way, so that one of them must turn for the two to agree. Any
    // other edge (an open border, or three triangles on one edge) leaves its piece open.
    struct Link {
        std::uint32_t other;
        bool alike;
    };
    std::vector<std::array<Link, 3>> links(count);
    std::vector<std::uint8_t> linkCount(count, 0);
    std::vector<bool> border(count, false);
    for (size_t i = 0; i < edges.size();) {
        size_t j = i + 1;
        while (j < edges.size() && edges[j].key == edges[i].key)
            ++j;
        if (j - i == 2 && edges[i].triangle != edges[i + 1].triangle) {
            const Edge& a = edges[i];
            const Edge& b = edges[i + 1];
            const bool alike = a.forward == b.forward;
            links[a.triangle][linkCount[a.triangle]++] = {b.triangle, alike};
            links[b.triangle][linkCount[b.triangle]++] = {a.triangle, alike};
        } else {
            for (size_t k = i; k < j; ++k)
                border[edges[k].triangle] = true;
        }
        i = j;
    }

    // Each piece walked from its first triangle, which keeps its turn.
    constexpr std::uint32_t kUnseen = 0xFFFFFFFFu;
    std::vector<std::uint32_t> piece(count, kUnseen);
    std::vector<bool> turn(count, false);
    std::vector<std::uint32_t> queue;
    bool allClosed = true;
    const float* v = g.vertices.data();
    for (std::uint32_t first = 0; first < count; ++first) {
        if (piece[first] != kUnseen)
            continue;
        bool closed = true;
        queue.assign(1, first);
        piece[first] = first;
        for (size_t q = 0; q < queue.size(); ++q) {
            const std::uint32_t i = queue[q];
            if (border[i])
                closed = false;
            for (std::uint8_t k = 0; k < linkCount[i]; ++k) {
                const Link& link = links[i][k];
                const bool wanted = turn[i] != link.alike;
                if (piece[link.other] == kUnseen) {
                    piece[link.other] = first;
                    turn[link.other] = wanted;
                    queue.push_back(link.other);
                } else if (turn[link.other] != wanted) {
                    closed = false;  // no one turn fits every neighbour (a one-sided piece)
                }
            }
        }
        // The piece's signed volume as turned now (about its first corner, for precision),
        // and the area drawn each way.
        double volume = 0.0, keptArea = 0.0, turnedArea = 0.0;
        const float* o = v + 3 * size_t(t[3 * size_t(first)]);
        for (std::uint32_t i : queue) {
            const float* a = v + 3 * size_t(t[3 * size_t(i)]);
            const float* b = v + 3 * size_t(t[3 * size_t(i) + 1]);
            const float* c = v + 3 * size_t(t[3 * size_t(i) + 2]);
            if (turn[i])
                std::swap(b, c);
            double p[3], q[3], r[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = double(a[k]) - o[k];
                q[k] = double(b[k]) - o[k];
                r[k] = double(c[k]) - o[k];
            }
            volume += p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                      p[2] * (q[0] * r[1] - q[1] * r[0]);
            const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
            const double w[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                 u[0] * w[1] - u[1] * w[0]};
            (turn[i] ? turnedArea : keptArea) += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        }
        const bool turnAll = closed ? volume < 0.0 : turnedArea > keptArea;
        for (std::uint32_t i : queue)
            if (turn[i] != turnAll)
                std::swap(t[3 * size_t(i) + 1], t[3 * size_t(i) + 2]);
        allClosed = allClosed && closed;
    }
    return allClosed;
}

}  // namespace MeshCleanup
