// The tests' picture comparison: a difference is reported by its count, its bounding box and
// its first pixels with both colours, and both pictures are kept as PNG files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/image.h>

#include "PictureCompare.h"
#include "TestOutput.h"

namespace {

Picture Grey(int w, int h) {
    return Picture(w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 3, 128));
}

// picture with pixel (x, y) set to c.
Picture With(const Picture& picture, int x, int y, Rgb c) {
    std::vector<std::uint8_t> rgb;
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px) {
            const Rgb p = px == x && py == y ? c : picture.At(px, py);
            rgb.insert(rgb.end(), {p.r, p.g, p.b});
        }
    return Picture(picture.Width(), picture.Height(), std::move(rgb));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(PictureCompare, SaysHowManyPixelsDifferWhereAndHowAndKeepsBothPictures) {
    const Picture expected = Grey(40, 30);
    EXPECT_TRUE(SamePicture(expected, Grey(40, 30)));

    Picture actual = expected;
    for (int i = 0; i < 7; ++i)
        actual = With(actual, 5 + i * 3, 20 - i, Rgb{255, 255, static_cast<std::uint8_t>(i)});
    const ::testing::AssertionResult result = SamePicture(expected, actual);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_TRUE(Contains(message,
                         "7 of 1200 pixels differ, within x 5..23, y 14..20 (19 x 7 "
                         "pixels); the first 5:\n"))
        << message;
    // In reading order: the highest row first.
    EXPECT_TRUE(Contains(message, "\n  (23, 14): expected (128, 128, 128), actual (255, 255, 6)\n"))
        << message;
    EXPECT_FALSE(Contains(message, "(5, 20): expected")) << "more than five pixels shown";

    const std::string base = TestOutput::PathFor("");
    EXPECT_TRUE(Contains(message, base + "-expected.png and -actual.png")) << message;
    wxImage kept;
    ASSERT_TRUE(kept.LoadFile(base + "-actual.png", wxBITMAP_TYPE_PNG));
    ASSERT_EQ(kept.GetWidth(), 40);
    ASSERT_EQ(kept.GetHeight(), 30);
    EXPECT_EQ(kept.GetRed(23, 14), 255);
    EXPECT_EQ(kept.GetBlue(23, 14), 6);
    EXPECT_EQ(kept.GetRed(0, 0), 128);
    ASSERT_TRUE(kept.LoadFile(base + "-expected.png", wxBITMAP_TYPE_PNG));
    EXPECT_EQ(kept.GetRed(23, 14), 128);

    // A second failure in the same test keeps its own pair; so does a difference in size.
    const std::string sized = SamePicture(expected, Grey(30, 40)).message();
    EXPECT_TRUE(Contains(sized, "the pictures differ in size: expected 40 x 30, actual 30 x 40"))
        << sized;
    EXPECT_TRUE(Contains(sized, base + "-2-expected.png and -actual.png")) << sized;
    EXPECT_TRUE(wxFileExists(base + "-2-actual.png"));
}
