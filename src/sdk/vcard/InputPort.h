#pragma once
// One input connector of a virtual board: its signal source plus a script of events that
// tests and rig files use to disturb the signal (loss for some ticks, a new format from a
// tick on, ticks the card skips). Ticks count from the start of the stream that reads the
// input, so a script replays the same way on every run.

#include "sdk/vcard/SignalSource.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace vcard {

struct ScriptEvent {
    enum class Kind { Loss, Format, Skip };
    Kind kind = Kind::Loss;
    uint64_t at = 0;    // first stream tick concerned
    uint64_t ticks = 0; // how long a loss or skip lasts
    VideoFormat format; // the new signal format of a format change
};

struct CaptureRequest {
    VideoFormat format; // what the input is configured for
    PixelLayout layout = PixelLayout::Uyvy8;
    uint32_t audioChannels = 0;
    uint64_t tick = 0; // stream tick
    bool stereo = false;
    uint64_t signalTick = 0; // the board's tick
};

struct Capture {
    enum class Status {
        Frame,    // a frame of the configured format with signal
        NoSignal, // no signal, or a signal of another format: `frame` is black, flagged without signal
        Skipped,  // the card lost this tick: nothing is delivered
    };
    Status status = Status::Skipped;
    CardFramePtr frame;
    std::optional<VideoFormat> signalFormat; // the format on the wire, when a signal is there
};

class InputPort {
public:
    // `fixedFormat`: the format the signal always has; nothing lets it follow the input's configuration.
    InputPort(int index, std::unique_ptr<SignalSource> source, std::optional<VideoFormat> fixedFormat,
              std::vector<ScriptEvent> script);

    int index() const { return index_; }
    // One user at a time (a facade's input object); false while another holds it.
    bool claim();
    void release();

    void setScript(std::vector<ScriptEvent> script);
    // What the wire carries at `tick` when the input expects `configured` (nothing: no signal).
    std::optional<VideoFormat> signalFormat(uint64_t tick, const VideoFormat& configured) const;
    // Whether the card loses stream tick `tick` (a scripted skip).
    bool skips(uint64_t tick) const;
    // Called on the delivery thread of the stream that reads the input.
    Capture capture(const CaptureRequest& request);

private:
    bool inEvent(ScriptEvent::Kind kind, uint64_t tick) const;

    const int index_;
    std::atomic<bool> claimed_{false};
    std::unique_ptr<SignalSource> source_;
    const std::optional<VideoFormat> fixedFormat_;
    mutable std::mutex mutex_;
    std::vector<ScriptEvent> script_;
};

} // namespace vcard
