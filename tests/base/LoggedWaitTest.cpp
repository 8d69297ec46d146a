// Long waits in slices, with each slice that passes unanswered in the log.

#include "base/LoggedWait.h"
#include "../support/LogCapture.h"
#include "../support/Waiting.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(LoggedWait, LogsEachSliceThatPassesUntilTheEventIsSet)
{
    TessarayEvent event;
    std::atomic<uint32_t> slices{0};
    const auto waitSlice = [&](uint32_t ms) {
        ++slices;
        return event.wait(ms) == TSY_OK;
    };
    // The event is set only once the third slice has begun. At least two slices of 1 ms have then
    // passed unanswered, which is why the line for 0.002 s can be expected below.
    std::thread setter([&] {
        waitWhileProgressing([&] { return slices.load() >= 3; }, [&] { return slices.load(); });
        event.set();
    });
    LogCapture log;
    EXPECT_TRUE(loggedWait("Tester", "the event", waitSlice, 1));
    setter.join();
    const std::string text = log.text();
    // The slice that gets the answer logs nothing, so five slices would leave four lines.
    EXPECT_EQ(countOf(text, "Tester still waiting for the event after "), slices.load() - 1) << text;
    EXPECT_NE(text.find("Tester still waiting for the event after 0.002 s"), std::string::npos) << text;
    EXPECT_EQ(text.find("gave up"), std::string::npos) << text;
}

TEST(LoggedWait, AnAnswerWithinTheFirstSliceLogsNothing)
{
    TessarayEvent event;
    event.set();
    LogCapture log;
    EXPECT_TRUE(loggedWait("Tester", "the event", event));
    EXPECT_EQ(log.text().find("Tester"), std::string::npos);
}

TEST(LoggedWait, GivesUpAfterItsSlicesWhenTheCallerAllowsIt)
{
    uint32_t slices = 0;
    LogCapture log;
    // The comma expression counts the slice and then answers false. With three slices of 1 ms
    // allowed, the first two log that the wait goes on and the third logs that it gave up, at
    // 0.003 s.
    EXPECT_FALSE(loggedWait("Tester", "nothing", [&](uint32_t) { return ++slices, false; }, 1, 3));
    EXPECT_EQ(slices, 3u);
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "Tester still waiting for nothing after "), 2u) << text;
    EXPECT_NE(text.find("Tester gave up waiting for nothing after 0.003 s"), std::string::npos) << text;
}
