// Comparing a picture with the one a test expects. Two frames differ somewhere among tens of
// thousands of pixels: the failure says how many differ, where (the box around them) and how
// (the first few with both colours), and keeps both pictures as PNG files in the build's test
// output folder, so that they can be looked at.
#pragma once

#include <gtest/gtest.h>

#include "Picture.h"

// Success when the two pictures are the same size and the same in every pixel. Otherwise the
// message gives the number of differing pixels, their bounding box, the first few (in reading
// order) with the expected and the actual colour, and the two PNG files both pictures were
// written to (<test output>/<Suite>.<Test>[-n]-expected.png and -actual.png, n counting the
// failed comparisons of the test from the second).
::testing::AssertionResult SamePicture(const Picture& expected, const Picture& actual);
