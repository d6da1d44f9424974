// What the export makes of a captured mesh, on meshes small enough to know by heart: a cube
// drawn with its faces turned every which way comes out turned outward, an open box and a
// one-sided strip as open, and positions that rounding left apart as one vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "scene/GeometrySource.h"
#include "scene/MeshCleanup.h"

namespace {

// The unit cube's corners, and its twelve triangles counter-clockwise seen from outside.
const std::vector<float> kCorners = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                                     0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
const std::vector<std::uint32_t> kCube = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                          2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};

// Triangle t of g turned the other way.
void Turn(std::vector<std::uint32_t>& triangles, size_t t) {
    std::swap(triangles[3 * t + 1], triangles[3 * t + 2]);
}

double SignedVolume(const ObjectGeometry& g) {
    double volume = 0;
    for (size_t t = 0; t < g.triangles.size(); t += 3) {
        const float* a = &g.vertices[3 * g.triangles[t]];
        const float* b = &g.vertices[3 * g.triangles[t + 1]];
        const float* c = &g.vertices[3 * g.triangles[t + 2]];
        volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                  a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return volume / 6;
}

// Whether no directed edge occurs twice: neighbours run along their edge opposite ways.
bool Consistent(const ObjectGeometry& g) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (size_t t = 0; t < g.triangles.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            if (++directed[{g.triangles[t + k], g.triangles[t + (k + 1) % 3]}] > 1)
                return false;
    return true;
}

ObjectGeometry Cube(std::initializer_list<size_t> turned, float offset = 0) {
    ObjectGeometry g;
    g.vertices = kCorners;
    for (float& v : g.vertices)
        v += offset;
    g.triangles = kCube;
    for (size_t t : turned)
        Turn(g.triangles, t);
    return g;
}

}  // namespace

TEST(MeshCleanup, ClosedPiecesFaceOutwardOpenOnesAsMostOfThemWereDrawn) {
    // Turned every which way, and turned inside out: the cube comes out as drawn outward.
    for (const ObjectGeometry& drawn :
         {Cube({}), Cube({0, 3, 4, 9, 11}), Cube({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})}) {
        ObjectGeometry g = drawn;
        EXPECT_TRUE(MeshCleanup::Orient(g));
        EXPECT_TRUE(Consistent(g));
        EXPECT_NEAR(SignedVolume(g), 1.0, 1e-6);
    }
    // Two cubes in one object, one inside out: each piece is turned on its own.
    ObjectGeometry two = Cube({});
    const ObjectGeometry second = Cube({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 3);
    two.vertices.insert(two.vertices.end(), second.vertices.begin(), second.vertices.end());
    for (std::uint32_t i : second.triangles)
        two.triangles.push_back(i + 8);
    EXPECT_TRUE(MeshCleanup::Orient(two));
    EXPECT_TRUE(Consistent(two));
    EXPECT_NEAR(SignedVolume(two), 2.0, 1e-6);

    // A box without its lid has no inside: its faces agree with each other and keep the
    // turn most of them were drawn with (here inward, all but one).
    ObjectGeometry box = Cube({});
    box.triangles.erase(box.triangles.begin() + 6, box.triangles.begin() + 12);
    for (size_t t = 1; t < box.TriangleCount(); ++t)
        Turn(box.triangles, t);
    EXPECT_FALSE(MeshCleanup::Orient(box));
    EXPECT_TRUE(Consistent(box));
    EXPECT_LT(SignedVolume(box), 0.0);

    // A strip closed into a ring with a half twist has one side only: open, whatever turn.
    ObjectGeometry moebius;
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(i);
        moebius.vertices.insert(moebius.vertices.end(), {x, 0, 0, x, 1, 0});
    }
    for (std::uint32_t i = 0; i < 5; ++i)
        moebius.triangles.insert(moebius.triangles.end(),
                                 {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});
    // The last cell joins the end to the start with the rows swapped.
    moebius.triangles.insert(moebius.triangles.end(), {10, 1, 11, 11, 1, 0});
    EXPECT_FALSE(MeshCleanup::Orient(moebius));

    ObjectGeometry lines;
    lines.vertices = {0, 0, 0, 1, 0, 0};
    lines.lines = {2, 0, 1};
    EXPECT_FALSE(MeshCleanup::Orient(lines));  // no triangles: no solid
}

TEST(MeshCleanup, PositionsWithinRoundingBecomeOneVertex) {
    ObjectGeometry g;
    const float near = 8.0f + 4e-6f;  // four units of the last place beside 8
    g.vertices = {8, 1, 1, near, 1, 1, 8, 2, 1, 8, 1, 1.001f, near, 2, 1};
    g.triangles = {0, 2, 3, 1, 4, 3, 0, 1, 2};  // the last one collapses
    g.lines = {4, 0, 1, 2, 4, 2, 1, 0};         // the second one collapses to a point
    MeshCleanup::Weld(g);
    EXPECT_EQ(g.vertices, (std::vector<float>{8, 1, 1, 8, 2, 1, 8, 1, 1.001f}));
    EXPECT_EQ(g.triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(g.lines, (std::vector<std::uint32_t>{2, 0, 1}));

    // Nothing near enough: nothing changes, to the bit.
    ObjectGeometry apart = Cube({});
    MeshCleanup::Weld(apart);
    EXPECT_EQ(apart.vertices, kCorners);
    EXPECT_EQ(apart.triangles, kCube);
    EXPECT_GT(MeshCleanup::Tolerance(apart), 0.0f);
    EXPECT_LT(MeshCleanup::Tolerance(apart), 1e-5f);
}

// The cells only find the pairs sooner: the weld equals the one that compares every pair, on
// clouds whose close pairs straddle cell borders at every scale, with far and repeated points.
TEST(MeshCleanup, TheWeldIsTheOneThatComparesEveryPair) {
    const auto everyPair = [](ObjectGeometry g) {
        const size_t n = g.VertexCount();
        const float tolerance = MeshCleanup::Tolerance(g);
        std::vector<std::uint32_t> root(n);
        for (std::uint32_t i = 0; i < n; ++i)
            root[i] = i;
        const auto find = [&root](std::uint32_t i) {
            while (root[i] != i)
                i = root[i];
            return i;
        };
        for (std::uint32_t i = 0; i < n; ++i)
            for (std::uint32_t j = 0; j < i; ++j) {
                const float* p = &g.vertices[3 * size_t(i)];
                const float* q = &g.vertices[3 * size_t(j)];
                if (std::fabs(p[0] - q[0]) <= tolerance && std::fabs(p[1] - q[1]) <= tolerance &&
                    std::fabs(p[2] - q[2]) <= tolerance) {
                    const std::uint32_t a = find(i), b = find(j);
                    root[std::max(a, b)] = std::min(a, b);
                }
            }
        std::vector<std::uint32_t> index(n);
        std::vector<float> kept;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (find(i) == i) {
                index[i] = static_cast<std::uint32_t>(kept.size() / 3);
                kept.insert(kept.end(), &g.vertices[3 * size_t(i)], &g.vertices[3 * size_t(i)] + 3);
            } else {
                index[i] = index[find(i)];
            }
        }
        std::vector<std::uint32_t> triangles;
        for (size_t t = 0; t < g.triangles.size(); t += 3) {
            const std::uint32_t a = index[g.triangles[t]], b = index[g.triangles[t + 1]],
                                c = index[g.triangles[t + 2]];
            if (a != b && b != c && a != c)
                triangles.insert(triangles.end(), {a, b, c});
        }
        return std::make_pair(kept, triangles);
    };
    std::mt19937 random(7);
    int merges = 0;
    for (int round = 0; round < 40; ++round) {
        ObjectGeometry g;
        const float scale = std::ldexp(1.0f, round % 9 - 4);
        const float tolerance = 16.0f * scale * 0x1p-19f;
        std::uniform_real_distribution<float> anywhere(-scale, scale);
        std::uniform_int_distribution<int> steps(-6, 6);
        for (int i = 0; i < 300; ++i) {
            float p[3] = {anywhere(random), anywhere(random), anywhere(random)};
            if (i > 0 && i % 3 != 0) {
                // Beside an earlier point, by about a quarter of the tolerance per step.
                const size_t other = std::uniform_int_distribution<size_t>(0, i - 1)(random);
                for (int k = 0; k < 3; ++k)
                    p[k] = g.vertices[3 * other + k] + 0.25f * tolerance * steps(random);
            }
            g.vertices.insert(g.vertices.end(), p, p + 3);
        }
        g.vertices.insert(g.vertices.end(), {16.0f * scale, 16.0f * scale, 16.0f * scale});
        for (std::uint32_t t = 0; t + 2 < 301; t += 3)
            g.triangles.insert(g.triangles.end(), {t, t + 1, t + 2});
        const auto expected = everyPair(g);
        MeshCleanup::Weld(g);
        merges += g.vertices.size() < 301 * 3;
        EXPECT_EQ(g.vertices, expected.first) << "round " << round;
        EXPECT_EQ(g.triangles, expected.second) << "round " << round;
    }
    EXPECT_EQ(merges, 40) << "rounds in which points were welded";
}
