/*
 * Stamps messages from a clock that never runs backwards, carries floats bit for bit in an integer
 * field, and waits for handling.
 */
#include "base/TessarayMessage.h"

#include <bit>
#include <chrono>

int64_t tsyPerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// 1.0f is stored as 0x3F800000, not as 1; param1 stays 0.
TessarayMessage::TessarayMessage(int32_t msgId, float p2, uint32_t prio)
    : id(msgId), param2(std::bit_cast<int32_t>(p2)), priority(prio)
{
}

float TessarayMessage::param2Float() const
{
    return std::bit_cast<float>(param2);
}

void TessarayMessage::setParam2Float(float value)
{
    param2 = std::bit_cast<int32_t>(value);
}

TessarayResult TessarayMessage::waitDone(uint32_t ms, TessarayResult* resultOut) const
{
    if (!done)
        return TSY_E_MSG_NO_DONE_EVENT;
    const TessarayResult waited = done->wait(ms);
    if (waited != TSY_OK)
        return waited;
    // Read only after the wait succeeds, since dispatch writes the result before setting done; a
    // zero leaves `*resultOut` unchanged.
    if (resultOut && result && *result != 0)
        *resultOut = *result;
    return TSY_OK;
}
