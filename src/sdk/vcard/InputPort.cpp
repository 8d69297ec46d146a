/*
 * Decides for each stream tick what the input delivers: nothing, a frame rendered by the source,
 * or a flagged black frame. capture checks for a scripted skip first, then asks signalFormat what
 * is on the wire, and calls the source only if that equals the configured format. The mutex guards
 * the script, which setScript may replace between ticks.
 */
#include "sdk/vcard/InputPort.h"

namespace vcard {

InputPort::InputPort(int index, std::unique_ptr<SignalSource> source, std::optional<VideoFormat> fixedFormat,
                     std::vector<ScriptEvent> script)
    : index_(index), source_(std::move(source)), fixedFormat_(fixedFormat), script_(std::move(script))
{
}

bool InputPort::claim()
{
    // exchange returns the previous value, so of several simultaneous callers just one sees false
    // and gets the port.
    return !claimed_.exchange(true);
}

void InputPort::release()
{
    claimed_.store(false);
}

void InputPort::setScript(std::vector<ScriptEvent> script)
{
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

// The caller must hold mutex_. The subtraction avoids overflow in at + ticks: at 10 with 3 ticks
// covers 10, 11 and 12, and 0 ticks covers nothing.
bool InputPort::inEvent(ScriptEvent::Kind kind, uint64_t tick) const
{
    for (const auto& e : script_) {
        if (e.kind == kind && tick >= e.at && tick - e.at < e.ticks)
            return true;
    }
    return false;
}

bool InputPort::skips(uint64_t tick) const
{
    std::lock_guard lock(mutex_);
    return inEvent(ScriptEvent::Kind::Skip, tick);
}

std::optional<VideoFormat> InputPort::signalFormat(uint64_t tick, const VideoFormat& configured) const
{
    std::lock_guard lock(mutex_);
    if (inEvent(ScriptEvent::Kind::Loss, tick))
        return std::nullopt;
    // The latest change already reached wins, whatever the script's order; of two at the same
    // tick, the later entry wins. It outranks the source's native format, which outranks the fixed
    // one.
    const ScriptEvent* change = nullptr;
    for (const auto& e : script_) {
        if (e.kind == ScriptEvent::Kind::Format && e.at <= tick && (!change || e.at >= change->at))
            change = &e;
    }
    if (change)
        return change->format;
    if (auto native = source_->nativeFormat())
        return native;
    return fixedFormat_ ? *fixedFormat_ : configured;
}

Capture InputPort::capture(const CaptureRequest& request)
{
    Capture result;
    {
        // The lock ends with this block because signalFormat locks the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        if (inEvent(ScriptEvent::Kind::Skip, request.tick))
            return result;
    }
    result.signalFormat = signalFormat(request.tick, request.format);
    if (result.signalFormat && *result.signalFormat == request.format) {
        FrameRequest frameRequest{request.format, request.layout,  request.audioChannels,
                                  request.tick,   request.stereo, request.signalTick};
        result.frame = source_->render(frameRequest);
    }
    if (result.frame) {
        result.status = Capture::Status::Frame;
        return result;
    }
    // A signal of another format stays in the result, so the caller can tell a mismatch from an
    // absent signal.
    if (!result.signalFormat || *result.signalFormat == request.format)
        result.signalFormat.reset(); // the source itself had nothing
    result.status = Capture::Status::NoSignal;
    result.frame = makeBlackFrame(request.format, request.layout, request.audioChannels,
                                  audioSamplesForFrame(request.format.rate, request.tick));
    result.frame->signalPresent = false;
    if (request.stereo)
        result.frame->rightVideo = result.frame->video;
    return result;
}

} // namespace vcard
