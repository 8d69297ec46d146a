#pragma once
// The receiver a channel opens its input source with: it keeps the timecode of the newest
// frame in one atomic word, which the input's delivery thread writes and the GUI thread reads,
// so no QObject is touched from the delivery thread.

#include "utils/TessarayTimecode.h"
#include "videoio/TessarayInputSrc.h"

#include <atomic>
#include <cstdint>
#include <optional>

class ChannelInputWatch final : public TessarayInputSink {
public:
    // The timecode of the newest frame; none before the first frame.
    std::optional<TessarayTimecode> latestTimecode() const;
    // Forgets the frames seen so far (before the input is opened again).
    void reset() { m_latest.store(0); }

    void receive(std::shared_ptr<TessarayFrame> frame) override;
    void streamStopped() override {}
    void framesDropped() override {}
    void streamLost() override {}
    void audioFrameMissed() override {}

private:
    // Hours, minutes, seconds, frames, base and drop flag, one byte each, and a "seen" byte on
    // top; 0 before the first frame.
    std::atomic<uint64_t> m_latest{0};
};
