// Comparing pictures: how many pixels differ, where and how, and both pictures kept as files.
#include "PictureCompare.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "TestOutput.h"

namespace {

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// The PNG files of a failed comparison in the running test: "<base>-expected.png" and
// "<base>-actual.png", the base numbered from the test's second failed comparison on, so
// that a test that compares many pictures keeps each pair.
std::string NextFilesBase() {
    static std::string test;
    static int failures = 0;
    const std::string base = TestOutput::PathFor("");
    failures = base == test ? failures + 1 : 1;
    test = base;
    return failures == 1 ? base : base + "-" + std::to_string(failures);
}

// Writes both pictures; the sentence that says where they are, or why they are not.
std::string Keep(const Picture& expected, const Picture& actual) {
    const std::string base = NextFilesBase();
    if (TestOutput::MakeFolder() && expected.SavePng(base + "-expected.png") &&
        actual.SavePng(base + "-actual.png"))
        return "both pictures are in " + base + "-expected.png and -actual.png";
    return "the pictures could not be written to " + base + "-expected.png and -actual.png";
}

}  // namespace

::testing::AssertionResult SamePicture(const Picture& expected, const Picture& actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::ostringstream message;
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        message << "the pictures differ in size: expected " << expected.Width() << " x "
                << expected.Height() << ", actual " << actual.Width() << " x " << actual.Height();
    } else {
        constexpr int kShown = 5;
        int differing = 0, x0 = expected.Width(), y0 = expected.Height(), x1 = -1, y1 = -1;
        std::string first;
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const Rgb e = expected.At(x, y), a = actual.At(x, y);
                if (e == a)
                    continue;
                if (++differing <= kShown)
                    first += "\n  (" + std::to_string(x) + ", " + std::to_string(y) +
                             "): expected " + Show(e) + ", actual " + Show(a);
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        message << differing << " of " << expected.Width() * expected.Height()
                << " pixels differ, within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1
                << " (" << x1 - x0 + 1 << " x " << y1 - y0 + 1 << " pixels); the first "
                << std::min(differing, kShown) << ":" << first;
    }
    message << "\n  (" << Keep(expected, actual) << ")";
    return ::testing::AssertionFailure() << message.str();
}
