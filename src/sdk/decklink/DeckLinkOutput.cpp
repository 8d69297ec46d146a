#include "sdk/decklink/FrameParts.h"
#include "sdk/decklink/OutputFrame.h"
#include "sdk/decklink/SubDevice.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

namespace decklink {

namespace {

constexpr size_t kMaxScheduledFrames = 24;
constexpr size_t kOutputQueueDepth = 16;
constexpr int64_t kMaxBufferedAudio = 3 * 48000; // sample frames

using Completion = std::pair<ComPtr<IDeckLinkVideoFrame>, BMDOutputFrameCompletionResult>;

// The state of one output. While video output is enabled it listens to the board's ticks;
// each tick becomes a job on the output's own callback thread, which airs the frame due at
// that time (or shows the last one again when none is), completes the frames it is done
// with, and asks the client for audio.
class OutputState final : public vcard::TickListener, public std::enable_shared_from_this<OutputState> {
public:
    explicit OutputState(std::shared_ptr<SubDevice> device) : device_(std::move(device)) {}

    HRESULT enableVideo(BMDDisplayMode mode, BMDVideoOutputFlags flags)
    {
        const auto info = findDisplayMode(mode);
        if (!info || ((flags & bmdVideoOutputDualStream3D) && !device_->board->spec().stereo3D))
            return E_INVALIDARG;
        std::lock_guard op(opMutex_);
        {
            std::lock_guard lock(mutex_);
            if (mode_)
                return E_ACCESSDENIED;
        }
        if (!port().claim()) {
            TSY_LOG("%s: output is in use by another client", device_->name.c_str());
            return E_ACCESSDENIED;
        }
        if (!device_->board->acquireClock(info->format.rate, shared_from_this())) {
            port().release();
            return E_ACCESSDENIED;
        }
        std::lock_guard lock(mutex_);
        mode_ = info;
        dualStream3D_ = (flags & bmdVideoOutputDualStream3D) != 0;
        worker_ = std::make_shared<vcard::CallbackWorker>(
            "dlOut" + std::to_string(device_->board->index()) + "." + std::to_string(device_->index), kOutputQueueDepth);
        return S_OK;
    }

    HRESULT disableVideo()
    {
        std::lock_guard op(opMutex_);
        std::shared_ptr<vcard::CallbackWorker> worker;
        std::vector<Completion> dropped; // released here, without callbacks: the client gave up
        {
            std::lock_guard lock(mutex_);
            if (!mode_)
                return S_OK;
            mode_.reset();
            playing_ = false;
            worker = std::move(worker_);
            dropped = takeQueued(bmdOutputFrameFlushed);
            dropped.insert(dropped.end(), pending_.begin(), pending_.end());
            pending_.clear();
            stoppedPending_ = false;
        }
        device_->board->releaseClock(this);
        port().release();
        worker->stop();
        return S_OK;
    }

    HRESULT enableAudio(BMDAudioSampleRate rate, BMDAudioSampleType type, uint32_t channels, BMDAudioOutputStreamType stream)
    {
        if (!device_->takesAudio(rate, type, channels)
            || (stream != bmdAudioOutputStreamContinuous && stream != bmdAudioOutputStreamTimestamped))
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        audioChannels_ = channels;
        sampleType_ = type;
        audio_.clear();
        audioBase_ = 0;
        return S_OK;
    }

    HRESULT disableAudio()
    {
        std::lock_guard lock(mutex_);
        audioChannels_ = 0;
        audio_.clear();
        return S_OK;
    }

    HRESULT setAllocator(IDeckLinkMemoryAllocator* allocator) { return set(allocator_, allocator); }
    HRESULT setVideoCallback(IDeckLinkVideoOutputCallback* callback) { return set(videoCallback_, callback); }
    HRESULT setAudioCallback(IDeckLinkAudioOutputCallback* callback) { return set(audioCallback_, callback); }

    HRESULT createAncillary(BMDPixelFormat pixelFormat, IDeckLinkVideoFrameAncillary** ancillary)
    {
        if (!ancillary)
            return E_POINTER;
        *ancillary = nullptr;
        const auto layout = layoutOf(pixelFormat);
        std::lock_guard lock(mutex_);
        if (!layout)
            return E_INVALIDARG;
        if (!mode_)
            return E_ACCESSDENIED;
        *ancillary = new AncillaryLines(*layout, vcard::rowBytes(*layout, mode_->format.width));
        return S_OK;
    }

    HRESULT createFrame(int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat, BMDFrameFlags flags,
                        IDeckLinkMutableVideoFrame** frame)
    {
        if (!frame)
            return E_POINTER;
        ComPtr<IDeckLinkMemoryAllocator> allocator;
        {
            std::lock_guard lock(mutex_);
            allocator = allocator_;
        }
        *frame = createOutputFrame(width, height, rowBytes, pixelFormat, flags, allocator.get());
        return *frame ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT schedule(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime, BMDTimeScale timeScale)
    {
        if (!frame)
            return E_POINTER;
        if (timeScale <= 0)
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        if (!mode_)
            return E_ACCESSDENIED;
        if (!fitsMode(frame, *mode_))
            return E_INVALIDARG;
        if (scheduled_.size() >= kMaxScheduledFrames)
            return E_OUTOFMEMORY;
        const auto [it, added] = scheduled_.emplace(toModeUnits(displayTime, timeScale), ComPtr<IDeckLinkVideoFrame>(frame));
        return added ? S_OK : E_INVALIDARG;
    }

    HRESULT startPlayback(BMDTimeValue startTime, BMDTimeScale timeScale, double speed)
    {
        if (timeScale <= 0 || speed != 1.0)
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        if (!mode_ || playing_)
            return E_ACCESSDENIED;
        playing_ = true;
        startTime_ = toModeUnits(startTime, timeScale);
        aired_ = 0;
        return S_OK;
    }

    // Stops at once; the frames still queued complete as flushed on the output's thread.
    HRESULT stopPlayback(BMDTimeValue* actualStopTime, BMDTimeScale timeScale)
    {
        std::lock_guard lock(mutex_);
        if (!mode_)
            return E_ACCESSDENIED;
        if (actualStopTime)
            *actualStopTime = streamTimeIn(timeScale);
        if (!playing_)
            return S_OK;
        playing_ = false;
        auto flushed = takeQueued(bmdOutputFrameFlushed);
        pending_.insert(pending_.end(), flushed.begin(), flushed.end());
        stoppedPending_ = true;
        worker_->post([self = shared_from_this()] { self->airTick(); });
        return S_OK;
    }

    HRESULT scheduledStreamTime(BMDTimeScale timeScale, BMDTimeValue* streamTime, double* speed)
    {
        if (!streamTime || !speed)
            return E_POINTER;
        if (timeScale <= 0)
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        if (!mode_)
            return E_ACCESSDENIED;
        *streamTime = playing_ ? streamTimeIn(timeScale) : 0;
        *speed = playing_ ? 1.0 : 0.0;
        return S_OK;
    }

    HRESULT isRunning(bool* active)
    {
        if (!active)
            return E_POINTER;
        std::lock_guard lock(mutex_);
        *active = playing_;
        return S_OK;
    }

    HRESULT scheduleAudio(void* buffer, uint32_t count, BMDTimeValue streamTime, BMDTimeScale timeScale, uint32_t* written)
    {
        if (written)
            *written = 0;
        if (!buffer && count)
            return E_POINTER;
        std::lock_guard lock(mutex_);
        if (!audioChannels_)
            return E_ACCESSDENIED;
        const auto channels = static_cast<int64_t>(audioChannels_);
        const int64_t end = audioBase_ + static_cast<int64_t>(audio_.size()) / channels;
        const int64_t at = timeScale > 0 ? streamTime * 48000 / timeScale : end;
        uint32_t accepted = 0;
        for (; accepted < count; ++accepted) {
            const int64_t position = at + accepted;
            if (position - audioBase_ >= kMaxBufferedAudio)
                break;
            if (position < audioBase_)
                continue; // too late to be aired
            const auto index = static_cast<size_t>((position - audioBase_) * channels);
            if (audio_.size() < index + static_cast<size_t>(channels))
                audio_.resize(index + static_cast<size_t>(channels), 0);
            for (int64_t c = 0; c < channels; ++c)
                audio_[index + static_cast<size_t>(c)] = sampleAt(buffer, static_cast<size_t>(accepted * channels + c));
        }
        if (written)
            *written = accepted;
        return S_OK;
    }

    HRESULT flushAudio()
    {
        std::lock_guard lock(mutex_);
        audio_.clear();
        audioBase_ = 0;
        return S_OK;
    }

    HRESULT referenceStatus(BMDReferenceStatus* status)
    {
        if (!status)
            return E_POINTER;
        *status = device_->board->spec().genlocked ? bmdReferenceLocked : 0;
        return S_OK;
    }

    void onTick(uint64_t) override
    {
        std::lock_guard lock(mutex_);
        if (worker_)
            worker_->post([self = shared_from_this()] { self->airTick(); });
    }

    void settle() override { settleWorker(mutex_, worker_); }

private:
    template <typename T>
    HRESULT set(ComPtr<T>& member, T* value)
    {
        std::lock_guard lock(mutex_);
        member = ComPtr<T>(value);
        return S_OK;
    }

    vcard::OutputPort& port() const { return device_->board->output(device_->index); }

    int64_t toModeUnits(BMDTimeValue time, BMDTimeScale timeScale) const { return time * mode_->timeScale / timeScale; }

    // The display time of the next tick to air, in `timeScale` units (caller holds mutex_).
    BMDTimeValue streamTimeIn(BMDTimeScale timeScale) const
    {
        return timeScale > 0 ? (startTime_ + static_cast<int64_t>(aired_) * mode_->frameDuration) * timeScale / mode_->timeScale : 0;
    }

    int32_t sampleAt(const void* buffer, size_t i) const
    {
        if (sampleType_ == bmdAudioSampleType32bitInteger)
            return static_cast<const int32_t*>(buffer)[i];
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<const int16_t*>(buffer)[i]) << 16);
    }

    // Every queued frame, and the one on screen, as completions (caller holds mutex_).
    std::vector<Completion> takeQueued(BMDOutputFrameCompletionResult result)
    {
        std::vector<Completion> done;
        if (displayed_)
            done.emplace_back(std::move(displayed_), bmdOutputFrameCompleted);
        for (auto& [time, frame] : scheduled_)
            done.emplace_back(std::move(frame), result);
        scheduled_.clear();
        return done;
    }

    // The audio of aired frame `index`, silence where the client sent none (caller holds mutex_).
    std::vector<int32_t> takeAudio(uint64_t index)
    {
        const auto channels = static_cast<int64_t>(audioChannels_);
        const int64_t first = vcard::audioSamplesBefore(mode_->format.rate, index);
        const int64_t count = vcard::audioSamplesForFrame(mode_->format.rate, index);
        std::vector<int32_t> out(static_cast<size_t>(count * channels), 0);
        for (int64_t s = 0; s < count && channels; ++s) {
            const int64_t from = (first + s - audioBase_) * channels;
            if (from >= 0 && from + channels <= static_cast<int64_t>(audio_.size()))
                std::copy_n(audio_.begin() + from, channels, out.begin() + s * channels);
        }
        const int64_t used = std::clamp<int64_t>((first + count - audioBase_) * channels, 0, static_cast<int64_t>(audio_.size()));
        audio_.erase(audio_.begin(), audio_.begin() + used);
        audioBase_ = std::max(audioBase_, first + count);
        return out;
    }

    // On the output's callback thread: one tick of the output.
    void airTick()
    {
        std::vector<Completion> done;
        ComPtr<IDeckLinkVideoFrame> show;
        std::optional<DisplayModeInfo> mode;
        bool dualStream = false;
        std::vector<int32_t> audio;
        vcard::CardFramePtr last;
        bool playing = false;
        bool stopped = false;
        uint32_t channels = 0;
        ComPtr<IDeckLinkVideoOutputCallback> videoCallback;
        ComPtr<IDeckLinkAudioOutputCallback> audioCallback;
        {
            std::lock_guard lock(mutex_);
            if (!mode_)
                return;
            done.swap(pending_);
            stopped = std::exchange(stoppedPending_, false);
            playing = playing_;
            mode = mode_;
            dualStream = dualStream3D_;
            channels = audioChannels_;
            if (playing) {
                const int64_t now = startTime_ + static_cast<int64_t>(aired_) * mode_->frameDuration;
                while (!scheduled_.empty() && scheduled_.begin()->first < now) {
                    done.emplace_back(std::move(scheduled_.begin()->second), bmdOutputFrameDropped);
                    scheduled_.erase(scheduled_.begin());
                }
                if (!scheduled_.empty() && scheduled_.begin()->first < now + mode_->frameDuration) {
                    show = std::move(scheduled_.begin()->second);
                    scheduled_.erase(scheduled_.begin());
                    if (displayed_)
                        done.emplace_back(std::move(displayed_), bmdOutputFrameCompleted);
                    displayed_ = show;
                }
                audio = takeAudio(aired_++);
                last = lastAired_;
            }
            videoCallback = videoCallback_;
            audioCallback = audioCallback_;
        }
        if (playing)
            air(show, last, *mode, dualStream, channels, std::move(audio));
        if (videoCallback) {
            for (auto& [frame, result] : done)
                videoCallback->ScheduledFrameCompleted(frame.get(), result);
            if (stopped)
                videoCallback->ScheduledPlaybackHasStopped();
        }
        if (audioCallback && channels)
            audioCallback->RenderAudioSamples(!playing);
    }

    void air(const ComPtr<IDeckLinkVideoFrame>& show, const vcard::CardFramePtr& last, const DisplayModeInfo& mode,
             bool dualStream, uint32_t channels, std::vector<int32_t> audio)
    {
        vcard::CardFramePtr card = show ? copyToCardFrame(show.get(), mode, dualStream, frames_) : nullptr;
        const bool repeated = !card;
        // Nothing new and no sound: the last frame goes out again as it is, since a copy of it
        // would hold the same; aired frames are never written to.
        if (repeated && last && channels == 0 && last->audioChannels == 0) {
            port().air(last, true);
            return;
        }
        if (repeated) // nothing new: the last picture stays on screen (black before the first)
            card = last ? repeatOf(*last) : vcard::makeBlackFrame(mode.format, vcard::PixelLayout::V210, 0, 0);
        card->audioChannels = channels;
        card->audio = std::move(audio);
        {
            std::lock_guard lock(mutex_);
            lastAired_ = card;
        }
        port().air(card, repeated);
    }

    // The last frame again, its picture copied into a frame of the output's own.
    vcard::CardFramePtr repeatOf(const vcard::CardFrame& last)
    {
        auto card = frames_.makeLike(last, last.video.size());
        std::copy(last.video.begin(), last.video.end(), card->video.begin());
        return card;
    }

    const std::shared_ptr<SubDevice> device_;
    // The pictures aired come back to be aired again, as a card's frame memory does.
    vcard::FrameRecycler frames_;
    std::mutex opMutex_; // orders enabling and disabling video
    std::mutex mutex_;   // guards the fields below
    std::optional<DisplayModeInfo> mode_;
    bool dualStream3D_ = false; // enabled for both eyes: the right eye airs beside the left
    std::shared_ptr<vcard::CallbackWorker> worker_;
    ComPtr<IDeckLinkMemoryAllocator> allocator_;
    ComPtr<IDeckLinkVideoOutputCallback> videoCallback_;
    ComPtr<IDeckLinkAudioOutputCallback> audioCallback_;
    uint32_t audioChannels_ = 0;
    BMDAudioSampleType sampleType_ = bmdAudioSampleType16bitInteger;
    std::map<int64_t, ComPtr<IDeckLinkVideoFrame>> scheduled_; // by display time in the mode's units
    ComPtr<IDeckLinkVideoFrame> displayed_;
    vcard::CardFramePtr lastAired_;
    bool playing_ = false;
    int64_t startTime_ = 0;
    uint64_t aired_ = 0; // ticks aired since playback started
    std::vector<Completion> pending_; // completions waiting for the output's thread
    bool stoppedPending_ = false;
    std::deque<int32_t> audio_; // scheduled samples from sample position audioBase_ on
    int64_t audioBase_ = 0;
};

class OutputImpl final : public ComObject<OutputImpl, IDeckLinkOutput> {
public:
    explicit OutputImpl(std::shared_ptr<SubDevice> device)
        : stereo3D_(device->board->spec().stereo3D), state_(std::make_shared<OutputState>(std::move(device)))
    {
    }
    ~OutputImpl() { state_->disableVideo(); }

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkOutput, this}}); }
    HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) override
    {
        if (!iterator)
            return E_POINTER;
        *iterator = createDisplayModeIterator();
        return S_OK;
    }
    HRESULT SetVideoOutputFrameMemoryAllocator(IDeckLinkMemoryAllocator* allocator) override
    {
        return state_->setAllocator(allocator);
    }
    HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoOutputFlags flags,
                                 BMDDisplayModeSupport* support, IDeckLinkDisplayMode** resultMode) override
    {
        const auto info = findDisplayMode(mode);
        return answerModeSupport(info && layoutOf(pixelFormat) && (!(flags & bmdVideoOutputDualStream3D) || stereo3D_),
                                 info, support, resultMode);
    }
    HRESULT EnableVideoOutput(BMDDisplayMode mode, BMDVideoOutputFlags flags) override { return state_->enableVideo(mode, flags); }
    HRESULT DisableVideoOutput() override { return state_->disableVideo(); }
    HRESULT EnableAudioOutput(BMDAudioSampleRate rate, BMDAudioSampleType type, uint32_t channels,
                              BMDAudioOutputStreamType streamType) override
    {
        return state_->enableAudio(rate, type, channels, streamType);
    }
    HRESULT DisableAudioOutput() override { return state_->disableAudio(); }
    HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) override
    {
        return state_->setVideoCallback(callback);
    }
    HRESULT SetAudioCallback(IDeckLinkAudioOutputCallback* callback) override
    {
        return state_->setAudioCallback(callback);
    }
    HRESULT CreateVideoFrame(int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat, BMDFrameFlags flags,
                             IDeckLinkMutableVideoFrame** frame) override
    {
        return state_->createFrame(width, height, rowBytes, pixelFormat, flags, frame);
    }
    HRESULT CreateAncillaryData(BMDPixelFormat pixelFormat, IDeckLinkVideoFrameAncillary** ancillary) override
    {
        return state_->createAncillary(pixelFormat, ancillary);
    }
    HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime, BMDTimeValue, BMDTimeScale timeScale) override
    {
        return state_->schedule(frame, displayTime, timeScale);
    }
    HRESULT StartScheduledPlayback(BMDTimeValue startTime, BMDTimeScale timeScale, double speed) override
    {
        return state_->startPlayback(startTime, timeScale, speed);
    }
    HRESULT StopScheduledPlayback(BMDTimeValue, BMDTimeValue* actualStopTime, BMDTimeScale timeScale) override
    {
        return state_->stopPlayback(actualStopTime, timeScale);
    }
    HRESULT IsScheduledPlaybackRunning(bool* active) override { return state_->isRunning(active); }
    HRESULT GetScheduledStreamTime(BMDTimeScale timeScale, BMDTimeValue* streamTime, double* playbackSpeed) override
    {
        return state_->scheduledStreamTime(timeScale, streamTime, playbackSpeed);
    }
    HRESULT ScheduleAudioSamples(void* buffer, uint32_t count, BMDTimeValue streamTime, BMDTimeScale timeScale,
                                 uint32_t* written) override
    {
        return state_->scheduleAudio(buffer, count, streamTime, timeScale, written);
    }
    HRESULT FlushBufferedAudioSamples() override { return state_->flushAudio(); }
    HRESULT GetReferenceStatus(BMDReferenceStatus* status) override { return state_->referenceStatus(status); }

private:
    const bool stereo3D_;
    const std::shared_ptr<OutputState> state_;
};

} // namespace

IDeckLinkOutput* createOutput(std::shared_ptr<SubDevice> device)
{
    return new OutputImpl(std::move(device));
}

} // namespace decklink
