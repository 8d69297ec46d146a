#pragma once
// The stereo an audio engine's device plays: producers add interleaved 16-bit left/right frames,
// the device's callback takes them into the first two of its channels and fills everything
// else, and whatever the queue lacks, with silence. The queue holds at most kMaxFrames frames
// (100 ms at 48 kHz): frames added while it holds that many first empty it, so the delay stays
// bounded at the price of a dropout.

#include <cstdint>
#include <deque>
#include <mutex>

class StereoQueue {
public:
    static constexpr size_t kMaxFrames = 4800;

    void add(const int16_t* samples, uint32_t frames);
    // `frames` frames of `channels` channels each.
    void fill(int16_t* output, unsigned long frames, int channels);
    void clear();
    size_t queuedFrames() const;

private:
    mutable std::mutex m_lock;
    std::deque<int16_t> m_samples; // left, right, left, ...
};
