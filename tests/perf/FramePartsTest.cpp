// The cut of a full frame between threads: the parts cover the window exactly once whatever
// the objects, and follow the objects' costs where equal strips would not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "render/FrameParts.h"

namespace {

// Objects of the given cost spread at random over [x0, x1) x [y0, y1), each about size
// pixels across, some reaching out of the window.
void Scatter(std::vector<FrameParts::Item>& items, std::mt19937& random, int count, double cost,
             int x0, int y0, int x1, int y1, int size) {
    std::uniform_int_distribution<int> x(x0 - size / 2, x1 - size / 2),
        y(y0 - size / 2, y1 - size / 2);
    std::uniform_int_distribution<int> extent(1, 2 * size);
    for (int i = 0; i < count; ++i) {
        const int ox = x(random), oy = y(random);
        items.push_back({{ox, oy, ox + extent(random), oy + extent(random)}, cost});
    }
}

// Every pixel of the w x h window lies in exactly one part.
std::string Coverage(const std::vector<WindowRect>& parts, int w, int h) {
    std::vector<int> covered(static_cast<std::size_t>(w) * h, 0);
    for (const WindowRect& p : parts) {
        if (p.IsEmpty())
            continue;
        if (p.x0 < 0 || p.y0 < 0 || p.x1 > w || p.y1 > h)
            return "a part leaves the window";
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x)
                ++covered[static_cast<std::size_t>(y) * w + x];
    }
    for (std::size_t i = 0; i < covered.size(); ++i)
        if (covered[i] != 1)
            return "pixel (" + std::to_string(i % w) + ", " + std::to_string(i / w) + ") in " +
                   std::to_string(covered[i]) + " parts";
    return "exactly once";
}

double MostCost(const std::vector<WindowRect>& parts, const std::vector<FrameParts::Item>& items) {
    double most = 0.0;
    for (const WindowRect& p : parts)
        most = std::max(most, FrameParts::CostOf(p, items));
    return most;
}

}  // namespace

TEST(FrameParts, PartsCoverTheWindowExactlyOnce) {
    std::mt19937 random(7);
    struct Case {
        int w, h, parts, objects;
    };
    for (const Case& c : {Case{1024, 768, 8, 2000}, Case{300, 224, 7, 250}, Case{97, 13, 5, 40},
                          Case{640, 480, 15, 0}, Case{64, 64, 1, 10}, Case{3, 2, 8, 5}}) {
        std::vector<FrameParts::Item> items;
        Scatter(items, random, c.objects, 1.0, 0, 0, c.w, c.h, std::max(c.w / 10, 2));
        // Costs far apart, as the kinds of shapes are (a teapot costs forty small solids).
        for (FrameParts::Item& item : items)
            item.cost = std::uniform_real_distribution<double>(0.01, 1.0)(random);
        const std::vector<WindowRect> parts = FrameParts::Cut(c.w, c.h, c.parts, items);
        EXPECT_EQ(parts.size(), static_cast<std::size_t>(c.parts)) << c.w << " x " << c.h;
        EXPECT_EQ(Coverage(parts, c.w, c.h), "exactly once") << c.w << " x " << c.h;
    }
    // A window of one pixel is one part; of none, no part has pixels.
    const std::vector<WindowRect> one = FrameParts::Cut(1, 1, 8, {});
    ASSERT_EQ(one.size(), 8u);
    EXPECT_EQ(Coverage(one, 1, 1), "exactly once");
    for (const WindowRect& p : FrameParts::Cut(0, 5, 4, {}))
        EXPECT_TRUE(p.IsEmpty());
}

TEST(FrameParts, CutsFollowTheCostOfTheObjectsReachingEachPart) {
    // Nothing to balance: the parts share the pixels alike.
    for (const WindowRect& p : FrameParts::Cut(1024, 768, 8, {}))
        EXPECT_EQ(p.Area(), 1024 * 768 / 8);

    // Costly objects crowded into the left fifth, cheap ones everywhere: equal strips leave
    // one thread with most of the work, the cut gives each about an eighth of it.
    std::mt19937 random(11);
    std::vector<FrameParts::Item> items;
    Scatter(items, random, 600, 1.0, 0, 0, 200, 768, 60);
    Scatter(items, random, 3000, 0.05, 0, 0, 1024, 768, 60);
    double total = 0.0;
    for (const FrameParts::Item& item : items)
        total += item.cost;
    std::vector<WindowRect> strips;
    for (int i = 0; i < 8; ++i)
        strips.push_back({1024 * i / 8, 0, 1024 * (i + 1) / 8, 768});
    const std::vector<WindowRect> parts = FrameParts::Cut(1024, 768, 8, items);
    const double cut = MostCost(parts, items);
    EXPECT_LT(cut, 0.2 * total);
    EXPECT_LT(cut, 0.6 * MostCost(strips, items));

    // An object is drawn in every part it reaches: with objects as wide as the window the cuts
    // run across them (each part the full width), never through every one of them.
    std::vector<FrameParts::Item> wide;
    for (int i = 0; i < 400; ++i) {
        const int y = std::uniform_int_distribution<int>(0, 760)(random);
        wide.push_back({{0, y, 1024, y + 8}, 1.0});
    }
    for (const WindowRect& p : FrameParts::Cut(1024, 768, 8, wide))
        EXPECT_TRUE(p.x0 == 0 && p.x1 == 1024)
            << "cut through the wide objects: " << p.x0 << "-" << p.x1;
}

TEST(FrameParts, RectanglesAreSharedByCostAndEachIsDrawnOnce) {
    struct Case {
        const char* what;
        std::vector<double> costs;
        int threads;
        double most;  // the most any thread may take
    };
    const Case cases[] = {
        // No more rectangles than threads: one each, the first threads, whatever the cost.
        {"two of nine", {5, 900}, 9, 900},
        {"rectangles nothing reaches", {0, 0, 0}, 4, 0},
        {"as many as threads", {3, 1, 2}, 3, 3},
        // More: the costliest first, each to the least loaded thread.
        {"one costly, many cheap", {10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, 10},
        {"alike", {4, 4, 4, 4, 4, 4, 4, 4}, 3, 12},
        {"spread", {7, 5, 4, 4, 3, 2, 1}, 3, 9},
        {"one thread", {2, 3}, 1, 5},
    };
    for (const Case& c : cases) {
        const std::vector<std::vector<std::size_t>> shares = FrameParts::Share(c.costs, c.threads);
        ASSERT_EQ(shares.size(), static_cast<std::size_t>(c.threads)) << c.what;
        std::vector<int> drawn(c.costs.size(), 0);
        double most = 0.0;
        for (const std::vector<std::size_t>& share : shares) {
            double load = 0.0;
            for (std::size_t i : share) {
                ASSERT_LT(i, c.costs.size()) << c.what;
                ++drawn[i];
                load += c.costs[i];
            }
            most = std::max(most, load);
            if (c.costs.size() <= static_cast<std::size_t>(c.threads)) {
                EXPECT_LE(share.size(), 1u) << c.what << ": a thread with two, another idle";
            }
        }
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i], 1) << c.what << ": rectangle " << i;
        EXPECT_LE(most, c.most) << c.what;
        // The first thread (the caller's) is never left without a rectangle.
        EXPECT_FALSE(shares[0].empty()) << c.what;
    }
}
