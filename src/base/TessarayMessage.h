#pragma once
// TessarayMessage, the record that message threads queue (TessarayMsgThread.h).

#include "base/TessarayEvent.h"
#include "base/TessarayResult.h"

#include <cstdint>

// Message ids of the base; subclasses use their own.
constexpr int32_t MsgQuit = 0x60004000; // sets the quit flag
constexpr int32_t MsgNoop = 0x60004001; // accepted, does nothing

// The performance counter that stamps messages: steady-clock nanoseconds.
int64_t tsyPerformanceCounter();

struct TessarayMessage {
    int32_t id = 0;
    uint64_t param1 = 0;         // an integer or a pointer
    int32_t param2 = 0;          // an integer, or a float's bits (param2Float)
    uint64_t param3 = 0;
    uint32_t priority = 0;       // compared unsigned; lower values are handled first
    int64_t enqueueTime = 0;     // stamped when queued
    TessarayResult* result = nullptr; // receives the handler's result
    TessarayEvent* done = nullptr;    // set when the message has been handled

    TessarayMessage() = default;
    TessarayMessage(int32_t msgId, uint64_t p1, uint32_t prio) : id(msgId), param1(p1), priority(prio) {}
    TessarayMessage(int32_t msgId, float p2, uint32_t prio);
    // A 32-bit param1, widened to 64 bits.
    TessarayMessage(int32_t msgId, uint32_t p1, uint32_t prio) : id(msgId), param1(p1), priority(prio) {}
    TessarayMessage(int32_t msgId, int32_t p1, uint32_t prio)
        : id(msgId), param1(static_cast<uint32_t>(p1)), priority(prio)
    {
    }

    void setDone(TessarayEvent* event) { done = event; }
    void stamp() { enqueueTime = tsyPerformanceCounter(); }
    // Counter now minus enqueue time (nanoseconds).
    int64_t age() const { return tsyPerformanceCounter() - enqueueTime; }
    float param2Float() const;
    void setParam2Float(float value);

    // Queue order: lower priority (unsigned) first; at equal priority the earlier enqueue time;
    // at equal time the lower id (signed).
    bool operator<(const TessarayMessage& other) const
    {
        if (priority != other.priority)
            return priority < other.priority;
        if (enqueueTime != other.enqueueTime)
            return enqueueTime < other.enqueueTime;
        return id < other.id;
    }

    // Waits up to `ms` for the done event: TSY_E_MSG_NO_DONE_EVENT without done event, the
    // event's time-out or failure code; on
    // success 0, and the value behind the result pointer is copied to `resultOut` when both are
    // given and that value is non-zero.
    TessarayResult waitDone(uint32_t ms, TessarayResult* resultOut) const;
};
