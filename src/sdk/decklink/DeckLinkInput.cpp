#include "sdk/decklink/InputFrame.h"
#include "sdk/decklink/SubDevice.h"

#include "base/TessarayDbg.h"

#include <optional>

namespace decklink {

namespace {

// Frames waiting for a slow client before the card drops them.
constexpr size_t kInputQueueDepth = 4;

bool supportsInput(const SubDevice& device, const DisplayModeInfo* mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags)
{
    return device.hasInput() && mode && layoutOf(pixelFormat)
        && (!(flags & bmdVideoInputDualStream3D) || device.board->spec().stereo3D);
}

// The state of one input: what is enabled, the callbacks, and the stream. It is the board's
// tick listener while video input is enabled; each tick of a started stream becomes a job on
// the input's own callback thread, which captures the port and calls the client.
class InputState final : public vcard::TickListener, public std::enable_shared_from_this<InputState> {
public:
    explicit InputState(std::shared_ptr<SubDevice> device) : device_(std::move(device)) {}

    HRESULT enableVideo(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags)
    {
        const auto info = findDisplayMode(mode);
        if (!supportsInput(*device_, info ? &*info : nullptr, pixelFormat, flags))
            return E_INVALIDARG;
        // The board's clock is taken and given back without mutex_: stopping it waits for a
        // tick that may be waiting for mutex_.
        std::lock_guard op(opMutex_);
        std::optional<DisplayModeInfo> old;
        {
            std::lock_guard lock(mutex_);
            if (started_)
                return E_ACCESSDENIED;
            old = mode_;
        }
        if (!old && !port().claim()) {
            TSY_LOG("%s: input is in use by another client", device_->name.c_str());
            return E_ACCESSDENIED;
        }
        if (old)
            device_->board->releaseClock(this);
        if (!device_->board->acquireClock(info->format.rate, shared_from_this())) {
            if (old)
                device_->board->acquireClock(old->format.rate, shared_from_this());
            else
                port().release();
            return E_ACCESSDENIED;
        }
        std::lock_guard lock(mutex_);
        mode_ = info;
        layout_ = *layoutOf(pixelFormat);
        flags_ = flags;
        reportedSignal_.reset();
        return S_OK;
    }

    HRESULT disableVideo()
    {
        stopStreams();
        std::lock_guard op(opMutex_);
        {
            std::lock_guard lock(mutex_);
            if (!mode_)
                return S_OK;
            mode_.reset();
        }
        device_->board->releaseClock(this);
        port().release();
        return S_OK;
    }

    HRESULT enableAudio(BMDAudioSampleRate rate, BMDAudioSampleType type, uint32_t channels)
    {
        if (!device_->takesAudio(rate, type, channels))
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        if (started_)
            return E_ACCESSDENIED;
        audioChannels_ = channels;
        sampleType_ = type;
        return S_OK;
    }

    HRESULT disableAudio()
    {
        std::lock_guard lock(mutex_);
        if (started_)
            return E_ACCESSDENIED;
        audioChannels_ = 0;
        return S_OK;
    }

    HRESULT setCallback(IDeckLinkInputCallback* callback)
    {
        std::lock_guard lock(mutex_);
        callback_ = ComPtr<IDeckLinkInputCallback>(callback);
        return S_OK;
    }

    HRESULT setPreview(IDeckLinkScreenPreviewCallback* preview)
    {
        std::lock_guard lock(mutex_);
        preview_ = ComPtr<IDeckLinkScreenPreviewCallback>(preview);
        return S_OK;
    }

    HRESULT startStreams()
    {
        std::lock_guard lock(mutex_);
        if (!mode_ || started_)
            return E_ACCESSDENIED;
        worker_ = std::make_shared<vcard::CallbackWorker>("dlIn" + std::to_string(device_->board->index()) + "."
                                                              + std::to_string(device_->index),
                                                          kInputQueueDepth);
        baseTick_.reset();
        ++generation_;
        started_ = true;
        return S_OK;
    }

    HRESULT stopStreams()
    {
        std::shared_ptr<vcard::CallbackWorker> worker;
        {
            std::lock_guard lock(mutex_);
            if (!started_)
                return S_OK;
            started_ = false;
            worker = std::move(worker_);
        }
        worker->stop(); // waits for a frame being delivered, unless called from its callback
        return S_OK;
    }

    HRESULT hardwareClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime, BMDTimeValue* timeInFrame,
                          BMDTimeValue* ticksPerFrame)
    {
        if (!hardwareTime || !timeInFrame || !ticksPerFrame)
            return E_POINTER;
        if (timeScale <= 0)
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        *hardwareTime = device_->board->hardwareTime(timeScale);
        *ticksPerFrame = mode_ ? vcard::frameStartIn(mode_->format.rate, 1, timeScale) : 0;
        *timeInFrame = *ticksPerFrame ? *hardwareTime % *ticksPerFrame : 0;
        return S_OK;
    }

    void onTick(uint64_t boardTick) override
    {
        std::lock_guard lock(mutex_);
        if (!started_)
            return;
        if (!baseTick_)
            baseTick_ = boardTick;
        const uint64_t streamTick = boardTick - *baseTick_;
        worker_->post([self = shared_from_this(), generation = generation_, streamTick, boardTick] {
            self->deliver(generation, streamTick, boardTick);
        });
    }

    void settle() override { settleWorker(mutex_, worker_); }

private:
    vcard::InputPort& port() const { return device_->board->input(device_->index); }

    // On the input's callback thread.
    void deliver(uint64_t generation, uint64_t streamTick, uint64_t boardTick)
    {
        vcard::CaptureRequest request;
        ComPtr<IDeckLinkInputCallback> callback;
        ComPtr<IDeckLinkScreenPreviewCallback> preview;
        BMDAudioSampleType sampleType = bmdAudioSampleType16bitInteger;
        BMDFieldDominance dominance = bmdUnknownFieldDominance;
        bool detect = false;
        {
            std::lock_guard lock(mutex_);
            if (!started_ || generation != generation_ || !mode_)
                return;
            request = {mode_->format, layout_,   audioChannels_, streamTick, (flags_ & bmdVideoInputDualStream3D) != 0,
                       boardTick};
            callback = callback_;
            preview = preview_;
            sampleType = sampleType_;
            dominance = mode_->dominance;
            detect = (flags_ & bmdVideoInputEnableFormatDetection) && device_->board->spec().formatDetection;
        }
        const auto capture = port().capture(request);
        if (capture.status == vcard::Capture::Status::Skipped)
            return; // the card lost this frame; the stream time of the next one shows the gap
        if (detect && capture.signalFormat && *capture.signalFormat != request.format)
            reportFormatChange(*capture.signalFormat, dominance, callback.get());
        const InputFrameTiming timing{streamTick, request.format.rate};
        const BMDFrameFlags flags = capture.status == vcard::Capture::Status::Frame ? bmdFrameFlagDefault : bmdFrameHasNoInputSource;
        auto frame = ComPtr<IDeckLinkVideoInputFrame>::adopt(createInputFrame(capture.frame, flags, timing));
        auto packet = ComPtr<IDeckLinkAudioInputPacket>::adopt(createAudioPacket(*capture.frame, sampleType, timing));
        if (callback)
            callback->VideoInputFrameArrived(frame.get(), packet.get());
        if (preview)
            preview->DrawFrame(frame.get());
    }

    // Tells the client once per new format that the wire carries another format.
    void reportFormatChange(const vcard::VideoFormat& signal, BMDFieldDominance configured, IDeckLinkInputCallback* callback)
    {
        {
            std::lock_guard lock(mutex_);
            if (reportedSignal_ == signal)
                return;
            reportedSignal_ = signal;
        }
        const auto info = findDisplayMode(signal);
        if (!callback || !info) {
            TSY_LOG("%s: input signal is %s, which no display mode carries", device_->name.c_str(),
                    vcard::videoFormatName(signal).c_str());
            return;
        }
        BMDVideoInputFormatChangedEvents events = bmdVideoInputDisplayModeChanged;
        if (info->dominance != configured)
            events |= bmdVideoInputFieldDominanceChanged;
        auto mode = ComPtr<IDeckLinkDisplayMode>::adopt(createDisplayMode(*info));
        callback->VideoInputFormatChanged(events, mode.get(), bmdDetectedVideoInputYCbCr422);
    }

    const std::shared_ptr<SubDevice> device_;
    std::mutex opMutex_; // orders enabling and disabling video
    std::mutex mutex_;   // guards the fields below
    std::optional<DisplayModeInfo> mode_; // set while video input is enabled
    vcard::PixelLayout layout_ = vcard::PixelLayout::Uyvy8;
    BMDVideoInputFlags flags_ = 0;
    uint32_t audioChannels_ = 0;
    BMDAudioSampleType sampleType_ = bmdAudioSampleType16bitInteger;
    ComPtr<IDeckLinkInputCallback> callback_;
    ComPtr<IDeckLinkScreenPreviewCallback> preview_;
    bool started_ = false;
    uint64_t generation_ = 0; // tells the jobs of an earlier start from the current one
    std::optional<uint64_t> baseTick_;
    std::shared_ptr<vcard::CallbackWorker> worker_;
    std::optional<vcard::VideoFormat> reportedSignal_;
};

class InputImpl final : public ComObject<InputImpl, IDeckLinkInput> {
public:
    explicit InputImpl(std::shared_ptr<SubDevice> device)
        : device_(device), state_(std::make_shared<InputState>(std::move(device)))
    {
    }
    ~InputImpl() { state_->disableVideo(); }

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkInput, this}}); }

    HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags,
                                 BMDDisplayModeSupport* support, IDeckLinkDisplayMode** resultMode) override
    {
        const auto info = findDisplayMode(mode);
        return answerModeSupport(supportsInput(*device_, info ? &*info : nullptr, pixelFormat, flags), info, support,
                                 resultMode);
    }
    HRESULT EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags) override
    {
        return state_->enableVideo(mode, pixelFormat, flags);
    }
    HRESULT DisableVideoInput() override { return state_->disableVideo(); }
    HRESULT EnableAudioInput(BMDAudioSampleRate rate, BMDAudioSampleType type, uint32_t channels) override
    {
        return state_->enableAudio(rate, type, channels);
    }
    HRESULT DisableAudioInput() override { return state_->disableAudio(); }
    HRESULT SetCallback(IDeckLinkInputCallback* callback) override { return state_->setCallback(callback); }
    HRESULT StartStreams() override { return state_->startStreams(); }
    HRESULT StopStreams() override { return state_->stopStreams(); }
    HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) override { return state_->setPreview(callback); }
    HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime, BMDTimeValue* timeInFrame,
                                      BMDTimeValue* ticksPerFrame) override
    {
        return state_->hardwareClock(timeScale, hardwareTime, timeInFrame, ticksPerFrame);
    }

private:
    const std::shared_ptr<SubDevice> device_;
    const std::shared_ptr<InputState> state_;
};

} // namespace

IDeckLinkInput* createInput(std::shared_ptr<SubDevice> device)
{
    return new InputImpl(std::move(device));
}

} // namespace decklink
