#pragma once
// Keeps the last N aired frames in memory, for tests and loopback checks.

#include "sdk/vcard/OutputSink.h"

#include <deque>
#include <mutex>
#include <vector>

namespace vcard {

class MemoryCapture final : public OutputSink {
public:
    explicit MemoryCapture(size_t depth);

    void capture(const CardFramePtr& frame) override;
    std::vector<CardFramePtr> frames() const; // oldest first
    uint64_t captured() const;                // every frame ever captured

private:
    const size_t depth_;
    mutable std::mutex mutex_;
    std::deque<CardFramePtr> ring_;
    uint64_t captured_ = 0;
};

} // namespace vcard
