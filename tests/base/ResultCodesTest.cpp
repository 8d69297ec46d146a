/*
 * Pins the numeric order of the result codes and the lookup of their names.
 */
#include "base/TessarayResult.h"

#include <gtest/gtest.h>

TEST(ResultCodes, FailuresAreNegativeAndWaitFailuresFollowTimeouts)
{
    EXPECT_TRUE(tsyFailed(TSY_E_FAIL));
    EXPECT_EQ(TSY_E_FAIL, static_cast<int32_t>(0xE0008000u));
    EXPECT_EQ(TSY_E_EVENT_WAIT_FAILED, TSY_E_EVENT_TIMEOUT + 1);
    EXPECT_EQ(TSY_E_MUTEX_WAIT_FAILED, TSY_E_MUTEX_TIMEOUT + 1);
    EXPECT_EQ(TSY_E_SEMAPHORE_WAIT_FAILED, TSY_E_SEMAPHORE_TIMEOUT + 1);
    EXPECT_STREQ(tsyResultName(TSY_E_MSG_REPLACED), "TSY_E_MSG_REPLACED");
    // A code without a name gives a null pointer, not a placeholder text.
    EXPECT_EQ(tsyResultName(tsyCode(0xE0008082)), nullptr);
}
