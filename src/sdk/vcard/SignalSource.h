#pragma once
// What feeds one card input: a generator, a media file, a loopback of an output, or nothing.

#include "sdk/vcard/CardFrame.h"

#include <optional>

namespace vcard {

struct FrameRequest {
    VideoFormat format; // the format of the signal on the wire
    PixelLayout layout = PixelLayout::Uyvy8;
    uint32_t audioChannels = 0;
    uint64_t tick = 0; // frames since the stream started, counting every tick
    bool stereo = false;
    // Frames since the board's signal started: it runs on across the streams that read the
    // input and is the same for every input of the board at one tick.
    uint64_t signalTick = 0;
};

class SignalSource {
public:
    SignalSource() = default;
    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;
    virtual ~SignalSource() = default;

    // The frame of `request.tick`, or null when no signal arrives. Called on one delivery
    // thread at a time.
    virtual CardFramePtr render(const FrameRequest& request) = 0;
    // The format the source sends whatever the input expects, or nothing when the source
    // follows the input's configured format.
    virtual std::optional<VideoFormat> nativeFormat() const { return std::nullopt; }
};

// A source that never carries a signal.
class NoSignalSource final : public SignalSource {
public:
    CardFramePtr render(const FrameRequest&) override { return nullptr; }
};

} // namespace vcard
