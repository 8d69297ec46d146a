#pragma once
// The frames a card holds between their hand-over and their airing, in the order they go out,
// each kept as what it says of itself (its id and timecodes; no picture, no sound), so that a
// streamer can tell its owner which frame is on air once the card says which one that is. Each
// frame carries the card's own name for it: its device frame, or its count among the transfers.
// Bounded: a card that never answers cannot make it grow.

#include "buffers/TessarayFrame.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

// What a frame says of itself, without its picture and sound, to be told once it airs.
TessarayFrame airedStamp(const TessarayFrame& frame);

class AiredFrameLog {
public:
    void handedOver(uint64_t ticket, const TessarayFrame& frame);
    // The frame of `ticket` and every one handed over before it leave the log; the one of
    // `ticket` comes back (nothing when it is not in the log, as after a clear).
    std::optional<TessarayFrame> take(uint64_t ticket);
    // The frames with tickets below `ticket` leave the log; the last of them comes back.
    std::optional<TessarayFrame> takeBefore(uint64_t ticket);
    // The oldest frame still in the log.
    std::optional<TessarayFrame> front() const;
    void clear();

private:
    mutable std::mutex m_lock;
    std::deque<std::pair<uint64_t, TessarayFrame>> m_frames;
};
