#pragma once
// The test signal of a virtual input: 75% colour bars with the running frame number printed
// in the black band below them, a 1 kHz tone at -20 dBFS on every audio channel, and RP188
// timecode running from a start value with the drop-frame rules of the rate. The timecode
// counts the board's ticks, so it runs on across streams and every input of a board carries
// the same value at one tick; counter and tone count the stream's ticks.

#include "sdk/vcard/FrameRecycler.h"
#include "sdk/vcard/SignalSource.h"

#include <map>
#include <utility>

namespace vcard {

class TestSignalSource final : public SignalSource {
public:
    // `startTimecode` is "hh:mm:ss:ff", the timecode of the board's first tick; the frames
    // field is read at the signal's base.
    explicit TestSignalSource(std::string startTimecode = "01:00:00:00");

    CardFramePtr render(const FrameRequest& request) override;

    // Digits, font and band geometry of the counter, shared with tests that read it back.
    static constexpr int kCounterDigits = 7;

private:
    const std::vector<uint8_t>& bars(const VideoFormat& format, PixelLayout layout);
    void stampCounter(CardFrame& frame, uint64_t number) const;
    void fillTone(CardFrame& frame, uint64_t tick) const;

    std::string startTimecode_;
    std::map<std::pair<std::string, PixelLayout>, std::vector<uint8_t>> barsCache_;
    FrameRecycler frames_;
};

} // namespace vcard
