#pragma once
// Internal to src/base: the word beneath TessarayEvent, for the waits on one or several events.

#include "base/TessarayEvent.h"

struct TessarayEventWords {
    static constexpr uint32_t kSignalled = 1;
    static constexpr uint32_t kSleeper = 2; // one thread counted as a sleeper

    // Takes the signal: true when the event was signalled (it is clear now).
    static bool take(TessarayEvent& event)
    {
        uint32_t word = event.m_word.load(std::memory_order_relaxed);
        while (word & kSignalled) {
            if (event.m_word.compare_exchange_weak(word, word & ~kSignalled, std::memory_order_acquire,
                                                   std::memory_order_relaxed))
                return true;
        }
        return false;
    }
    // The word as it is now: a waiter sleeps only while the word still holds this value.
    static uint32_t load(const TessarayEvent& event) { return event.m_word.load(std::memory_order_acquire); }
    static std::atomic<uint32_t>& word(TessarayEvent& event) { return event.m_word; }
    // A waiter counts itself before it looks at the word for the last time and sleeps, so the
    // set() that signals either sees it counted or comes before that look.
    static void addSleeper(TessarayEvent& event) { event.m_word.fetch_add(kSleeper, std::memory_order_relaxed); }
    static void removeSleeper(TessarayEvent& event) { event.m_word.fetch_sub(kSleeper, std::memory_order_relaxed); }

    // Whether the kernel offers the wait on several words at once; cleared when it turns out not
    // to (tests clear it to run the fallback on any kernel).
    static inline std::atomic<bool> multiWordWait{true};
};
