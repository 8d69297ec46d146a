#pragma once
// The locked first-in first-out queue of frames between an output's owner, which pushes the
// frames it renders, and the output's playout thread, which pops the oldest at each card
// interrupt. Every operation holds the queue's lock for its whole duration. The queue itself
// has no capacity limit: whoever pushes or pops decides what too many means.

#include "base/TessarayCritSec.h"

#include <cstdint>
#include <deque>
#include <memory>

class TessarayFrame;

class TessarayFrameQueue {
public:
    TessarayFrameQueue() = default;
    ~TessarayFrameQueue();
    TessarayFrameQueue(const TessarayFrameQueue&) = delete;
    TessarayFrameQueue& operator=(const TessarayFrameQueue&) = delete;

    void push(std::shared_ptr<TessarayFrame> frame);
    // The oldest frame, removed; empty when the queue is empty.
    std::shared_ptr<TessarayFrame> popFront();
    // Drops every frame (each loses the queue's reference).
    void clear();
    uint64_t size();

private:
    TessarayCritSec m_lock;
    std::deque<std::shared_ptr<TessarayFrame>> m_frames;
};
