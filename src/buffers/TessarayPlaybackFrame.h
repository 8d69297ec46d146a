#pragma once
// A frame of a clip being played. Its id is clip index x 2^32 + frame number. The clip's
// threads pass it along by its state (0 free or failed, 1 queued for reading, 2 read, 3 being
// decoded, 4 ready to show); the clip marks a frame it no longer wants while the reader or a
// decoder still has it, and drops it when it comes back. State and mark are set and read on
// different threads, so they are atomic; a playback frame is therefore not copyable.

#include "buffers/TessarayFrame.h"

#include <atomic>

namespace PlaybackFrameState {
constexpr int32_t Free = 0;
constexpr int32_t ReadQueued = 1;
constexpr int32_t Read = 2;
constexpr int32_t Decoding = 3;
constexpr int32_t Ready = 4;
} // namespace PlaybackFrameState

class TessarayPlaybackFrame : public TessarayFrame {
public:
    TessarayPlaybackFrame(uint32_t clipIndex, uint32_t frameNumber)
        : TessarayFrame(uint64_t(clipIndex) << 32 | frameNumber)
    {
    }
    ~TessarayPlaybackFrame() override = default;

    uint32_t frameNumber() const { return uint32_t(frameId()); }
    void setClipIndex(uint32_t clipIndex) { setFrameId(uint64_t(clipIndex) << 32 | frameNumber()); }

    int32_t state() const { return m_state.load(); }
    void setState(int32_t state) { m_state.store(state); }
    bool isReading() const { return state() == PlaybackFrameState::ReadQueued; }
    bool isDecoding() const { return state() == PlaybackFrameState::Decoding; }

    bool isDiscarded() const { return m_discard.load(); }
    void markDiscard() { m_discard.store(true); }
    void clearDiscard() { m_discard.store(false); }

private:
    std::atomic<int32_t> m_state{PlaybackFrameState::Free};
    std::atomic<bool> m_discard{false};
};
