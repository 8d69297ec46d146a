/*
 * Gives the timecode tests a readable failure text and a comparison of the time fields.
 */
#pragma once
// Shared helpers of the timecode tests.

#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const TessarayTimecode& timecode)
{
    // The base is added because the text form does not show it.
    return out << timecode.toString() << " base " << timecode.tcBase;
}

// Hours, minutes, seconds and frames as expected.
inline ::testing::AssertionResult isTime(const TessarayTimecode& timecode, int32_t h, int32_t m, int32_t s, int32_t f)
{
    // Base, drop flag and mode are not compared, so tests that depend on them check them
    // separately.
    if (timecode.hours == h && timecode.minutes == m && timecode.seconds == s && timecode.frames == f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << timecode << ", expected " << h << ":" << m << ":" << s << ":" << f;
}
