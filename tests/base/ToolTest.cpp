// The shared helpers: pixel-to-scene mapping, the number-to-text rule under every locale,
// angle arithmetic and pick records.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <vector>

#include "base/Tool.h"

using namespace Tool;

// Both axes run 28 units either way from the centre, and y is flipped because pixel rows grow
// downwards. At odd sizes the centre is cut to a whole pixel but the divisor is not: column 0 of
// 801 gives (0 - 400) / 400.5 * 28 = -27.96504.
TEST(GetOGLPos, MapsPixelsToTheSceneSpan) {
    struct Case {
        int x, y, w, h;
        float ex, ey;
    } cases[] = {
        {400, 300, 800, 600, 0.0f, 0.0f},         // centre
        {0, 300, 800, 600, -28.0f, 0.0f},         // left column
        {400, 0, 800, 600, 0.0f, 28.0f},          // top row
        {800, 600, 800, 600, 28.0f, -28.0f},      // bottom right corner
        {410, 300, 800, 600, 0.7f, 0.0f},         // 10 pixels right: 10/400*28
        {0, 0, 801, 601, -27.96504f, 27.95341f},  // odd sizes: half-pixel cut before scaling
        {1, 1, 801, 601, -27.89513f, 27.86024f}, {512, 384, 1024, 768, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const Vector3D p = Math::GetOGLPos(c.x, c.y, c.w, c.h);
        EXPECT_NEAR(p.x, c.ex, 1e-4) << c.x << "," << c.y << " in " << c.w << "x" << c.h;
        EXPECT_NEAR(p.y, c.ey, 1e-4) << c.x << "," << c.y << " in " << c.w << "x" << c.h;
        EXPECT_EQ(p.z, 0.0f);
    }
}

// Zoomed, the point shrinks with the distance to the eye at its depth; unzoomed it is the
// plain mapping to the last bit, at every depth; past the near plane the pointer's way holds.
TEST(GetOGLPos, FollowsTheZoomAtThePointsDepth) {
    // The ratio is (50 - zoom - z) / (50 - z): zoom 20 at depth 1 gives 29 / 49. Zoom 60 at depth
    // 1 would make the numerator -11; the expected 1 / 49 shows it held at 1, so the point does
    // not flip to the other side.
    struct Case {
        float zoom, z, ratio;
    } cases[] = {
        {0.0f, 0.0f, 1.0f},   {0.0f, 1.0f, 1.0f},          {0.0f, 49.5f, 1.0f},
        {0.0f, 70.0f, 1.0f},  {20.0f, 0.0f, 0.6f},         {20.0f, 1.0f, 29.0f / 49.0f},
        {-10.0f, 0.0f, 1.2f}, {4.0f, 1.0f, 45.0f / 49.0f}, {60.0f, 1.0f, 1.0f / 49.0f},
    };
    for (const Case& c : cases)
        for (const auto& px : {std::pair<int, int>{0, 0}, {137, 501}, {1023, 767}}) {
            const Vector3D plain = Math::GetOGLPos(px.first, px.second, 1024, 768);
            const Vector3D p = Math::GetOGLPos(px.first, px.second, 1024, 768, c.zoom, c.z);
            // Exact equality on purpose: with no zoom even a rounding error from scaling by a
            // computed 1.0 counts as a failure.
            if (c.zoom == 0.0f) {
                EXPECT_EQ(p.x, plain.x);
                EXPECT_EQ(p.y, plain.y);
            }
            EXPECT_NEAR(p.x, plain.x * c.ratio, 1e-4) << c.zoom << " " << c.z;
            EXPECT_NEAR(p.y, plain.y * c.ratio, 1e-4) << c.zoom << " " << c.z;
            EXPECT_EQ(p.z, 0.0f);
        }
}

// Six decimals with a point, whatever the locale's own separator. A value that rounds to zero
// keeps its minus sign, and 1e20f prints the exact value of the nearest float, hence the digits
// after the first nine.
TEST(ConvertNumber, WritesTheCConventionUnderEveryLocale) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{0.1f, "0.100000"},
                 {-0.0f, "-0.000000"},
                 {1.0f, "1.000000"},
                 {-2.5f, "-2.500000"},
                 {1234.5f, "1234.500000"},
                 {0.0000004f, "0.000000"},
                 {-0.0000004f, "-0.000000"},
                 {-9999999.0f, "-9999999.000000"},
                 {1e20f, "100000002004087734272.000000"}};
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // A null return leaves the previous locale in force, so going on would test that one again
        // under the wrong name.
        const char* set = std::setlocale(LC_ALL, locale);
        if (!set && std::string(locale) != "C") {
            ADD_FAILURE() << "locale " << locale << " is not installed (make deps generates it)";
            continue;
        }
        for (const Case& c : cases)
            EXPECT_EQ(Math::ConvertNumber<float>(c.v), wxString(c.text)) << locale;
        EXPECT_EQ(Math::ConvertNumber<int>(-7), wxString("-7"));
        EXPECT_EQ(Math::ConvertNumber<int>(1234567), wxString("1234567"));  // no grouping
    }
    // The locale belongs to the whole process, so later tests would otherwise inherit the last one
    // set here.
    std::setlocale(LC_ALL, "C");
}

// The sum is cut towards zero and then reduced by 360 with its sign kept: -20 + 0.9 = -19.1 gives
// -19, not 341, and -720.5 gives -720 and then 0.
TEST(Angles, TruncateAndKeepTheSignOfTheDividend) {
    struct Case {
        int angle;
        float delta;
        int result;
    } cases[] = {{0, 370.0f, 10}, {10, -30.0f, -20}, {10, 0.9f, 10}, {-20, 0.9f, -19},
                 {355, 5.0f, 0},  {-355, -5.0f, 0},  {358, 2.0f, 0}, {-358, -2.0f, 0},
                 {0, -720.5f, 0}, {359, 0.0f, 359}};
    for (const Case& c : cases)
        EXPECT_EQ(Math::AddAngle(c.angle, c.delta), c.result) << c.angle << " + " << c.delta;
}

// Converting a double outside the range of int is undefined in C++, so the limits and NaN need
// defined results of their own.
TEST(TruncToInt, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Math::TruncToInt(1.75), 1);
    EXPECT_EQ(Math::TruncToInt(-2.5), -2);
    EXPECT_EQ(Math::TruncToInt(3e38), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(Math::TruncToInt(-3e38), -2147483647 - 1);
    EXPECT_EQ(Math::TruncToInt(std::nan("")), 0);
}

TEST(Idents, ReadsTheNameWordOfEachRecord) {
    unsigned int buffer[64] = {};
    // A record takes four words, with the name in the last; 16 records fill the 64 words exactly.
    for (int i = 0; i < 16; ++i) {
        buffer[4 * i] = 1;
        buffer[4 * i + 3] = 100 + i;
    }
    Idents one(1);
    one.SetIdents(buffer);
    EXPECT_EQ(one.GetItem(0), 100u);
    EXPECT_EQ(one.GetReadableHits(), 1);
    Idents full(16);
    full.SetIdents(buffer);
    EXPECT_EQ(full.GetItem(15), 115u);
    // A hit count of -1 is handed back as given, but nothing may be read for it.
    Idents overflow(-1);
    overflow.SetIdents(buffer);
    EXPECT_EQ(overflow.GetHits(), -1);
    EXPECT_EQ(overflow.GetReadableHits(), 0);

    // A pick taken again in a larger buffer: the first 64 words and the rest after them.
    std::vector<unsigned int> large(4 * 40);
    for (int i = 0; i < 40; ++i) {
        large[4 * i] = 1;
        large[4 * i + 3] = 200 + i;
    }
    // Record 15 ends at word 63 and record 16 starts at word 64, so items 15 and 16 check both
    // sides of the seam.
    Idents many(40);
    many.SetIdents(large.data(), large.size());
    EXPECT_EQ(many.GetReadableHits(), 40);
    EXPECT_EQ(many.GetItem(15), 215u);
    EXPECT_EQ(many.GetItem(16), 216u);
    EXPECT_EQ(many.GetItem(39), 239u);
    EXPECT_EQ(many.m_Buffer[63], 215u);
    // More hits than words held read only what is held.
    Idents cut(41);
    // 160 words hold 40 records, so the 41st hit has nothing behind it.
    cut.SetIdents(large.data(), large.size());
    EXPECT_EQ(cut.GetReadableHits(), 40);
}
