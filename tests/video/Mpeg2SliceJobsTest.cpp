// The slice workers take the slice table in units of one macroblock row each, and no two units
// may write one row, even when a damaged stream names rows out of order.

#include "video/Mpeg2SliceJobs.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

void PrintTo(const Mpeg2SliceUnit& u, std::ostream* os)
{
    *os << "{" << u.first << ", " << u.end << ", rows " << u.firstRow << ".." << u.endRow << "}";
}

namespace {

TEST(Mpeg2SliceJobs, UnitsFollowTheMacroblockRows)
{
    struct Case {
        const char* name;
        std::vector<int32_t> rows; // the row of each slice
        std::vector<Mpeg2SliceUnit> units;
    };
    const Case cases[] = {
        {"one slice a row", {0, 1, 2}, {{0, 1, 0, 1}, {1, 2, 1, 2}, {2, 3, 2, INT32_MAX}}},
        {"two slices a row", {0, 0, 1, 1}, {{0, 2, 0, 1}, {2, 4, 1, INT32_MAX}}},
        {"a row left out", {3, 5}, {{0, 1, 3, 5}, {1, 2, 5, INT32_MAX}}},
        // A row named again later, and one going back: their units get no rows already given.
        {"rows out of order", {0, 2, 1, 2}, {{0, 1, 0, 2}, {1, 2, 2, 2}, {2, 3, 2, 2}, {3, 4, 2, INT32_MAX}}},
        {"no slices", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sliceUnits(int(c.rows.size()), [&c](int slice) { return c.rows[size_t(slice)]; }), c.units)
            << c.name;
}

} // namespace
