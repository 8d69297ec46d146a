// The four slice jobs of a picture split its slice table into quarters, the last job taking the
// remainder, and never let two jobs share a macroblock row.

#include "video/Mpeg2SliceJobs.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(Mpeg2SliceJobs, QuartersOfOneSlicePerRow)
{
    struct Case {
        int count;
        std::array<int, 5> bounds;
    };
    const Case cases[] = {
        {68, {0, 17, 34, 51, 68}},
        {70, {0, 17, 34, 51, 70}},
        {3, {0, 0, 0, 0, 3}},
        {0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sliceJobBounds(c.count, [](int slice) { return slice; }), c.bounds) << c.count << " slices";
}

TEST(Mpeg2SliceJobs, BoundaryMovesPastSlicesOfTheSameRow)
{
    // Two slices per row: slice 17 shares row 8 with slice 16, so the first boundary moves to 18.
    const auto bounds = sliceJobBounds(70, [](int slice) { return slice / 2; });
    EXPECT_EQ(bounds, (std::array<int, 5>{0, 18, 34, 52, 70}));
}

} // namespace
