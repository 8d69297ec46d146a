// The serial base: frames processed on the pushing thread, dropped unless Running, passed on
// unprocessed while disabled, and not handed on when processing gives nothing.

#include "FilterTestSupport.h"
#include "ScriptedFilters.h"

#include <gtest/gtest.h>

namespace {

TEST(SerialFilter, DropsFramesSilentlyUnlessRunning)
{
    auto filter = std::make_shared<ScriptedSerialFilter>(1, "Serial", unchanged);
    ASSERT_TRUE(filter->open(nullptr));
    LogCapture log;
    EXPECT_FALSE(filter->push(std::make_shared<TessarayFrame>(1)));
    EXPECT_EQ(filter->processed, 0);
    EXPECT_EQ(log.text().find("Serial:"), std::string::npos);
}

TEST(SerialFilter, PassesFramesUnprocessedWhileDisabled)
{
    auto filter = std::make_shared<ScriptedSerialFilter>(1, "Serial", [](auto) { return nullptr; });
    auto sink = std::make_shared<RecordingSink>("Sink");
    sink->keepFrames = true;
    buildAndRun(filter, {sink});
    ASSERT_TRUE(filter->disable());
    auto frame = std::make_shared<TessarayFrame>(3);
    EXPECT_TRUE(filter->push(frame));
    EXPECT_EQ(filter->processed, 0);
    ASSERT_EQ(sink->count(), 1u);
    EXPECT_EQ(sink->frame(0), frame);
}

TEST(SerialFilter, HandsNothingOnWhenProcessingGivesNothing)
{
    auto filter = std::make_shared<ScriptedSerialFilter>(1, "Serial", [](auto) { return nullptr; });
    auto sink = std::make_shared<RecordingSink>("Sink");
    buildAndRun(filter, {sink});
    EXPECT_FALSE(filter->push(std::make_shared<TessarayFrame>(3)));
    EXPECT_EQ(filter->processed, 1);
    EXPECT_EQ(sink->count(), 0u);
}

} // namespace
