/*
 * Checks that the elapsed time covers a known sleep and does not fall between two readings.
 */
#include "encode/TessarayStopwatch.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Stopwatch, MeasuresAtLeastTheTimeThatPassed)
{
    TessarayStopwatch watch;
    watch.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const float first = watch.elapsedMs();
    EXPECT_GE(first, 5.0f);
    EXPECT_GE(watch.elapsedMs(), first); // it keeps running from the same start
}
