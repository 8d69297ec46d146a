#include "output/TessarayBMDOutputStreamer.h"

#include "output/BMDStereoFrame.h"
#include "output/VancCaptions.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayNativeFrame.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "input/AudioSampleConversion.h"
#include "utils/CardConversionPrefs.h"
#include "utils/CardFormatCodes.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PrefsFlags.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#define BMD_LOG(format, ...)                                                                                          \
    TSY_LOG("BMDOutput[%d:%d] " format, int(getDeviceIndex()), int(getChannelIndex()) __VA_OPT__(, ) __VA_ARGS__)

namespace {

constexpr BMDPixelFormat kInitialPixelFormat = bmdFormat8BitYUV;
constexpr BMDDisplayMode kInitialDisplayMode = bmdModeHD1080p2997;

// The card has no progressive 1080 at 25, 29.97 or 30: those go out as the interlaced mode of
// the same field rate, which carries the same pictures.
BMDDisplayMode cardDisplayMode(const TessarayOutputStreamerSettings& record)
{
    const auto mode = BMDDisplayMode(getBMDDisplayMode(record.resolution, record.frameRate));
    if (mode == bmdModeHD1080p25)
        return bmdModeHD1080i50;
    if (mode == bmdModeHD1080p2997 || mode == bmdModeHD1080p30)
        return bmdModeHD1080i5994;
    return mode;
}

BMDVideoOutputFlags outputFlags(const TessarayOutputStreamerSettings& record)
{
    BMDVideoOutputFlags flags = bmdVideoOutputRP188;
    if (record.stereo3D && isOutput3dEnabled())
        flags |= bmdVideoOutputDualStream3D;
    return flags;
}

// The card takes 2, 8 or 16 channels; 0 switches audio off, any other count is refused.
int32_t cardAudioChannels(int32_t channels, bool& supported)
{
    supported = true;
    switch (channels) {
    case 0:
        return 0;
    case 1:
    case 2:
        return 2;
    case 4:
    case 6:
    case 8:
        return 8;
    case 10:
    case 12:
    case 14:
    case 16:
        return 16;
    default:
        supported = false;
        return 0;
    }
}

// The card's frame behind a device buffer, and the right eye's behind its right eye. The buffer
// holds one reference of the frame, which freeVideoFrame gives back; a stereo frame holds its
// right eye itself.
class DeviceFrame final : public TessarayNativeFrame {
public:
    explicit DeviceFrame(IDeckLinkMutableVideoFrame* frame, IDeckLinkMutableVideoFrame* rightEye = nullptr)
        : frame(frame), m_rightEye(rightEye ? std::make_unique<DeviceFrame>(rightEye) : nullptr)
    {
    }
    uint32_t addRef() override { return frame->AddRef(); }
    uint32_t release() override { return frame->Release(); }
    TessarayNativeFrame* rightEyeFrame() override { return m_rightEye.get(); }

    IDeckLinkMutableVideoFrame* const frame;

private:
    const std::unique_ptr<DeviceFrame> m_rightEye;
};

} // namespace

// Receives the card's completion and audio callbacks; the streamer owns it.
class TessarayBMDOutputStreamer::OutputCallback final : public IDeckLinkVideoOutputCallback,
                                                        public IDeckLinkAudioOutputCallback {
public:
    explicit OutputCallback(TessarayBMDOutputStreamer& owner) : m_owner(owner) {}

    HRESULT QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame* frame, BMDOutputFrameCompletionResult result) override
    {
        m_owner.frameCompleted(frame, result);
        return S_OK;
    }
    HRESULT ScheduledPlaybackHasStopped() override
    {
        TSY_LOG("BMDOutput[%d:%d] STOPPED!", int(m_owner.getDeviceIndex()), int(m_owner.getChannelIndex()));
        return S_OK;
    }
    HRESULT RenderAudioSamples(bool) override
    {
        m_owner.scheduleQueuedAudio();
        return S_OK;
    }

private:
    TessarayBMDOutputStreamer& m_owner;
};

// The memory of the card's output frames, taken from the device's allocator. Reference counted:
// the card releases its reference when it goes, which may be after the streamer.
class TessarayBMDOutputStreamer::FrameMemory final
    : public decklink::ComObject<FrameMemory, IDeckLinkMemoryAllocator> {
public:
    explicit FrameMemory(std::shared_ptr<TessarayAllocator> allocator) : m_allocator(std::move(allocator)) {}

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return answer(iid, out, {{IID_IDeckLinkMemoryAllocator, this}});
    }
    HRESULT AllocateBuffer(uint32_t size, void** buffer) override
    {
        *buffer = m_allocator->alloc(size);
        return S_OK;
    }
    HRESULT ReleaseBuffer(void* buffer) override
    {
        m_allocator->free(buffer);
        return S_OK;
    }
    HRESULT Commit() override { return S_OK; }
    HRESULT Decommit() override { return S_OK; }

private:
    std::shared_ptr<TessarayAllocator> m_allocator;
};

TessarayBMDOutputStreamer::TessarayBMDOutputStreamer(IDeckLink* deckLink, uint64_t deviceIndex, uint64_t channelIndex,
                                                     int32_t vendor, int32_t model,
                                                     std::shared_ptr<TessarayAllocator> videoAllocator)
    : TessarayOutputStreamer(deviceIndex, channelIndex, vendor, model)
    , m_deckLink(deckLink)
    , m_frameMemory(decklink::ComPtr<FrameMemory>::adopt(new FrameMemory(std::move(videoAllocator))))
    , m_pixelFormat(kInitialPixelFormat)
    , m_displayMode(kInitialDisplayMode)
{
    if (m_deckLink)
        m_deckLink->AddRef();
}

TessarayBMDOutputStreamer::~TessarayBMDOutputStreamer()
{
    for (IDeckLinkDisplayMode* mode : m_modes)
        mode->Release();
    if (m_output)
        m_output->Release();
    if (m_deckLink)
        m_deckLink->Release();
}

int32_t TessarayBMDOutputStreamer::initOutput()
{
    if (!m_deckLink) {
        BMD_LOG("device interface is null");
        return -4;
    }
    if (!m_output &&
        m_deckLink->QueryInterface(IID_IDeckLinkOutput, reinterpret_cast<void**>(&m_output)) != S_OK) {
        m_output = nullptr;
        BMD_LOG("Cannot get DeckLink output interface");
        return -4;
    }
    for (IDeckLinkDisplayMode* mode : m_modes)
        mode->Release();
    m_modes.clear();
    IDeckLinkDisplayModeIterator* iterator = nullptr;
    if (m_output->GetDisplayModeIterator(&iterator) != S_OK || !iterator) {
        BMD_LOG("Cannot get DeckLink display mode iterator interface");
        return -4;
    }
    IDeckLinkDisplayMode* mode = nullptr;
    while (iterator->Next(&mode) == S_OK && mode)
        m_modes.push_back(mode);
    iterator->Release();
    if (m_modes.empty()) {
        BMD_LOG("No display modes supported by DeckLink!");
        return -4;
    }
    if (m_output->SetVideoOutputFrameMemoryAllocator(m_frameMemory.get()) != S_OK)
        BMD_LOG("Failed to set custom allocator");
    return 0;
}

int32_t TessarayBMDOutputStreamer::open(const TessarayOutputStreamerSettings& settings,
                                        TessarayOutputStreamerCallback* callback)
{
    // A refused open leaves everything as it was.
    if (m_opened)
        return -2;
    if (!m_output)
        return -4;
    bool supported = true;
    TessarayOutputStreamerSettings record = settings;
    if (record.rowBytes == 0)
        record.rowBytes = getPitch(record.pixelFormat, record.width);
    record.audioChannels = cardAudioChannels(settings.audioChannels, supported);
    if (!supported)
        BMD_LOG("Unsupported number of audio channels %d", int(settings.audioChannels));

    bool interlaced = false;
    getFrameGeometry(m_width, m_height, interlaced, record.resolution);
    // A format the card has no code for would be enabled as another one and its bytes aired
    // as that one's: such a record is refused, like a mode the card does not play.
    BMDDisplayModeSupport support = bmdDisplayModeNotSupported;
    IDeckLinkDisplayMode* found = nullptr;
    if (const std::string why = cardRefusal(record, support, found); !why.empty()) {
        BMD_LOG("Not opened: %s", why.c_str());
        return -6;
    }
    const BMDDisplayMode mode = cardDisplayMode(record);
    if (mode != BMDDisplayMode(getBMDDisplayMode(record.resolution, record.frameRate)))
        BMD_LOG("################# fudging %s %s as interlaced", resolutionToString(record.resolution).c_str(),
                frameRateToString(record.frameRate).c_str());
    m_pixelFormat = BMDPixelFormat(getBMDPixelFormat(record.pixelFormat));
    m_displayMode = mode;
    const BMDVideoOutputFlags flags = outputFlags(record);
    if (support == bmdDisplayModeSupportedWithConversion)
        BMD_LOG("Display mode (%s, %s, %s) supported with software converison",
                resolutionToString(record.resolution).c_str(), frameRateToString(record.frameRate).c_str(),
                pixelFormatToString(record.pixelFormat).c_str());
    if (const HRESULT rate = found->GetFrameRate(&m_frameDuration, &m_timeScale); rate != S_OK) {
        BMD_LOG("GetFrameRate failed, hr=0x%08X", unsigned(rate));
        return -6;
    }
    configureCard();
    if (const HRESULT enabled = m_output->EnableVideoOutput(mode, flags); enabled != S_OK) {
        BMD_LOG("Failed to enable video output, hr=0x%08X", unsigned(enabled));
        return -5;
    }
    BMD_LOG("Enabled video output (%s, %s, %s)", resolutionToString(record.resolution).c_str(),
            frameRateToString(record.frameRate).c_str(), pixelFormatToShortString(record.pixelFormat).c_str());
    m_audioChannels = uint32_t(record.audioChannels);
    if (m_audioChannels == 0) {
        BMD_LOG("Audio is disabled");
    } else if (const HRESULT audio = m_output->EnableAudioOutput(bmdAudioSampleRate48kHz, bmdAudioSampleType16bitInteger,
                                                                 m_audioChannels, bmdAudioOutputStreamTimestamped);
               audio != S_OK) {
        BMD_LOG("Failed to enable audio output with %ld channels, hr=0x%08X", long(m_audioChannels), unsigned(audio));
        m_output->DisableVideoOutput();
        return -5;
    } else {
        BMD_LOG("Enabled audio output (%d ch)", int(m_audioChannels));
    }
    m_callbackObject = std::make_unique<OutputCallback>(*this);
    if (const HRESULT hr = m_output->SetScheduledFrameCompletionCallback(m_callbackObject.get()); hr != S_OK) {
        BMD_LOG("Failed to enable video frame callback, hr=0x%08X", unsigned(hr));
        disableCardOutput();
        return -5;
    }
    if (const HRESULT hr = m_output->SetAudioCallback(m_callbackObject.get()); hr != S_OK) {
        BMD_LOG("Failed to enable audio callback, hr=0x%08X", unsigned(hr));
        disableCardOutput();
        return -5;
    }
    TessarayOutputStreamer::open(record, callback);
    m_frameCount = 0;
    flushAudio();
    m_opened = true;
    return 0;
}

std::string TessarayBMDOutputStreamer::refusal(const TessarayOutputStreamerSettings& settings) const
{
    if (!m_output)
        return "the card has no output";
    BMDDisplayModeSupport support = bmdDisplayModeNotSupported;
    IDeckLinkDisplayMode* found = nullptr;
    return cardRefusal(settings, support, found);
}

std::string TessarayBMDOutputStreamer::cardRefusal(const TessarayOutputStreamerSettings& record,
                                                   BMDDisplayModeSupport& support, IDeckLinkDisplayMode*& found) const
{
    const std::string raster = resolutionToString(record.resolution) + " " + frameRateToString(record.frameRate);
    const BMDDisplayMode mode = cardDisplayMode(record);
    for (IDeckLinkDisplayMode* candidate : m_modes)
        if (candidate->GetDisplayMode() == mode)
            found = candidate;
    if (!found)
        return "the card has no display mode for " + raster;
    const BMDVideoOutputFlags flags = outputFlags(record);
    const auto plays = [&](TessarayPixelFormat_t format, BMDDisplayModeSupport& answer) {
        IDeckLinkDisplayMode* resultMode = nullptr;
        const HRESULT hr = m_output->DoesSupportVideoMode(mode, BMDPixelFormat(getBMDPixelFormat(format)), flags,
                                                          &answer, &resultMode);
        if (resultMode)
            resultMode->Release();
        return hr == S_OK && answer != bmdDisplayModeNotSupported;
    };
    if (hasBMDPixelFormat(record.pixelFormat) && plays(record.pixelFormat, support))
        return {};
    // The operator is told what the card would take instead.
    std::string takes;
    for (const TessarayPixelFormat_t format : {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10, TsyPixelFormat::RGB10}) {
        BMDDisplayModeSupport answer = bmdDisplayModeNotSupported;
        if (plays(format, answer))
            takes += (takes.empty() ? "" : ", ") + pixelFormatToString(format);
    }
    return "the card takes " + raster + " pictures as " + (takes.empty() ? "none of our formats" : takes) +
           ", not as " + pixelFormatToString(record.pixelFormat);
}

int32_t TessarayBMDOutputStreamer::configureCard()
{
    IDeckLinkConfiguration* configuration = nullptr;
    if (m_deckLink->QueryInterface(IID_IDeckLinkConfiguration, reinterpret_cast<void**>(&configuration)) != S_OK ||
        !configuration) {
        BMD_LOG("Cannot get DeckLink output interface");
        return -5;
    }
    const decklink::ComPtr<IDeckLinkConfiguration> held = decklink::ComPtr<IDeckLinkConfiguration>::adopt(configuration);
    // The picture goes out on every connector the card has of these; only SDI is asked for.
    if (configuration->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionSDI) != S_OK)
        BMD_LOG("WARNING! Cannot enable output over SDI");
    configuration->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionHDMI);
    configuration->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionComponent);
    int64_t connections = 0;
    configuration->GetInt(bmdDeckLinkConfigVideoOutputConnection, &connections);
    configuration->SetFlag(bmdDeckLinkConfig444SDIVideoOutput, is444OutEnabled());
    const bool progressive = isPNotPsfEnabled();
    if (const HRESULT hr = configuration->SetFlag(bmdDeckLinkConfigUse1080pNotPsF, progressive); hr != S_OK) {
        BMD_LOG("Failed to set psf flag to %d, hr=0x%08X", int(progressive), unsigned(hr));
        return -5;
    }
    const int64_t outputConversion = outputConversionModePref();
    if (const HRESULT hr = configuration->SetInt(bmdDeckLinkConfigVideoOutputConversionMode, outputConversion);
        hr != S_OK) {
        BMD_LOG("Failed to set output conversion mode to 0x%08X, hr=0x%08X", unsigned(outputConversion), unsigned(hr));
        return -5;
    }
    const bool toInterlaced = p24ToI5994Pref();
    if (const HRESULT hr = configuration->SetFlag(bmdDeckLinkConfigHD1080p24ToHD1080i5994Conversion, toInterlaced);
        hr != S_OK) {
        BMD_LOG("Failed to 1080p22 to 1080i5994 conversion flag to %d, hr=0x%08X", int(toInterlaced), unsigned(hr));
        return -5;
    }
    const int64_t inputConversion = inputConversionModePref();
    if (const HRESULT hr = configuration->SetInt(bmdDeckLinkConfigVideoInputConversionMode, inputConversion);
        hr != S_OK) {
        BMD_LOG("Failed to set input conversion mode to 0x%08X, hr=0x%08X", unsigned(inputConversion), unsigned(hr));
        return -5;
    }
    if (const HRESULT hr = configuration->WriteConfigurationToPreferences(); hr != S_OK) {
        BMD_LOG("Failed to write config to preferences, hr=0x%08X", unsigned(hr));
        return -5;
    }
    return 0;
}

int32_t TessarayBMDOutputStreamer::close()
{
    if (!m_opened)
        return 0;
    m_playbackStarted = false;
    disableCardOutput();
    m_opened = false;
    resetFields();
    TessarayOutputStreamer::close();
    return 0;
}

void TessarayBMDOutputStreamer::disableCardOutput()
{
    m_output->SetScheduledFrameCompletionCallback(nullptr);
    m_output->SetAudioCallback(nullptr);
    if (m_audioChannels)
        m_output->DisableAudioOutput();
    m_output->DisableVideoOutput();
    m_callbackObject.reset();
}

void TessarayBMDOutputStreamer::resetFields()
{
    m_width = m_height = 0;
    m_pixelFormat = kInitialPixelFormat;
    m_displayMode = kInitialDisplayMode;
    m_frameDuration = 0;
    m_timeScale = 0;
    m_audioChannels = 0;
    m_frameCount = 0;
    std::lock_guard hold(m_audioLock);
    m_audioQueue.clear();
    m_audioPosition = 0;
}

int32_t TessarayBMDOutputStreamer::run()
{
    m_running = true;
    return 0;
}

bool TessarayBMDOutputStreamer::isRunning()
{
    bool active = false;
    return m_output && m_output->IsScheduledPlaybackRunning(&active) == S_OK && active;
}

int32_t TessarayBMDOutputStreamer::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    if (!frame)
        return -8;
    if (!m_running || !m_opened)
        return -9;
    bool failed = false;
    int32_t result = 0;
    const auto buffer = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
    auto* device = buffer ? dynamic_cast<DeviceFrame*>(buffer->nativeFrame()) : nullptr;
    if (buffer && !device) {
        // Only this streamer's own device frames can be scheduled.
        BMD_LOG("sendFrame: the picture is not a device frame of this output");
        failed = true;
        result = -10;
    } else if (device) {
        writeTimecode(device->frame, *frame);
        writeCaptions(device->frame, *frame);
        const bool dueNext = m_playbackStarted && keepAheadOfCard();
        const BMDTimeValue displayTime = m_frameDuration * BMDTimeValue(m_frameCount);
        const HRESULT hr = m_output->ScheduleVideoFrame(device->frame, displayTime, m_frameDuration, m_timeScale);
        if (hr == E_OUTOFMEMORY) {
            BMD_LOG("ScheduleVideoFrame returned E_OUTOFMEMORY, too many frames scheduled?");
            failed = true;
            result = -11;
        } else if (hr != S_OK) {
            BMD_LOG("ScheduleVideoFrame returned error result %d", int(hr));
            failed = true;
            result = -10;
        } else {
            m_scheduled.handedOver(reinterpret_cast<uintptr_t>(device->frame), *frame);
            queueAudio(frame->audioBuffer(), frame->audioMuted());
            // The card asks for sound only after its tick has taken its own: a frame due at
            // the next tick would air silent.
            if (dueNext)
                scheduleQueuedAudio();
        }
    }
    ++m_frameCount;
    if (!m_playbackStarted && !failed) {
        // The first frame's audio goes to the card before the card can ask for it, or the
        // first frame airs silent.
        scheduleQueuedAudio();
        m_output->StartScheduledPlayback(0, m_timeScale, 1.0);
        m_playbackStarted = true;
    }
    return result;
}

bool TessarayBMDOutputStreamer::keepAheadOfCard()
{
    BMDTimeValue now = 0;
    double speed = 0;
    if (m_output->GetScheduledStreamTime(m_timeScale, &now, &speed) != S_OK || speed == 0 || m_frameDuration <= 0)
        return false;
    const uint64_t next = uint64_t((std::max<BMDTimeValue>(now, 0) + m_frameDuration - 1) / m_frameDuration);
    if (m_frameCount < next) {
        // The sound moves on with the pictures; the skipped slots air silent.
        std::lock_guard hold(m_audioLock);
        m_audioPosition += samplesBefore(next) - samplesBefore(m_frameCount);
        m_frameCount = next;
    }
    return m_frameCount == next;
}

uint64_t TessarayBMDOutputStreamer::samplesBefore(uint64_t slot) const
{
    return slot * uint64_t(m_frameDuration) * 48000 / uint64_t(m_timeScale);
}

void TessarayBMDOutputStreamer::writeTimecode(IDeckLinkMutableVideoFrame* frame, const TessarayFrame& source)
{
    const TessarayTimecode timecode = source.getTimecode();
    int32_t frames = timecode.frames;
    if (timecode.isIrig())
        frames = timecode.tcBase * timecode.milliseconds / 1000;
    frame->SetTimecodeFromComponents(bmdTimecodeRP188VITC1, uint8_t(timecode.hours), uint8_t(timecode.minutes),
                                     uint8_t(timecode.seconds), uint8_t(frames),
                                     timecode.dropFrame ? bmdTimecodeIsDropFrame : bmdTimecodeFlagDefault);
}

void TessarayBMDOutputStreamer::writeCaptions(IDeckLinkMutableVideoFrame* frame, const TessarayFrame& source)
{
    const FrameBufferMetadata& metadata = source.videoBuffer()->metadata();
    if (!getSettings()->ancillaryOutput || !metadata.ancillaryData || metadata.ancillaryLength == 0)
        return;
    IDeckLinkVideoFrameAncillary* ancillary = nullptr;
    if (frame->GetAncillaryData(&ancillary) != S_OK || !ancillary)
        return;
    void* lines = nullptr;
    if (ancillary->GetBufferForVerticalBlankingLine(1, &lines) == S_OK && lines)
        writeVancCaptionLines(metadata.ancillaryData.get(), metadata.ancillaryLength, static_cast<uint8_t*>(lines),
                              vancLineWidth(getSettings()->resolution));
    ancillary->Release();
}

void TessarayBMDOutputStreamer::queueAudio(const std::shared_ptr<TessarayAudioFrameBuffer>& audio, bool mute)
{
    if (!audio || !audio->data() || audio->sampleCount() == 0 || audio->channelCount() == 0 || m_audioChannels == 0)
        return;
    QueuedAudio queued;
    queued.sampleFrames = audio->sampleCount();
    queued.samples.assign(size_t(m_audioChannels) * queued.sampleFrames, 0);
    // The card keeps the top 16 bits of every sample; missing channels are silent.
    if (!mute)
        convertAudioBuffer(audio->data(), queued.samples.data(), audio->channelCount(), m_audioChannels,
                           audio->bytesPerSample(), 2, queued.sampleFrames);
    std::lock_guard hold(m_audioLock);
    queued.position = m_audioPosition;
    m_audioPosition += queued.sampleFrames;
    m_audioQueue.push_back(std::move(queued));
}

void TessarayBMDOutputStreamer::scheduleQueuedAudio()
{
    std::lock_guard hold(m_audioLock);
    for (QueuedAudio& queued : m_audioQueue) {
        uint32_t written = 0;
        m_output->ScheduleAudioSamples(queued.samples.data(), queued.sampleFrames, BMDTimeValue(queued.position),
                                       bmdAudioSampleRate48kHz, &written);
    }
    m_audioQueue.clear();
}

void TessarayBMDOutputStreamer::flushAudio()
{
    std::lock_guard hold(m_audioLock);
    m_output->FlushBufferedAudioSamples();
    m_audioPosition = 0;
    m_audioQueue.clear();
}

int32_t TessarayBMDOutputStreamer::flush()
{
    if (m_playbackStarted)
        stopPlayback("flush: Error stopping scheduled playback!");
    return 0;
}

int32_t TessarayBMDOutputStreamer::stop()
{
    if (m_output)
        stopPlayback("Error stopping scheduled playback!");
    m_running = false;
    return 0;
}

void TessarayBMDOutputStreamer::stopPlayback(const char* failure)
{
    flushAudio();
    if (m_output->StopScheduledPlayback(0, nullptr, 0) != S_OK)
        BMD_LOG("%s", failure);
    m_frameCount = 0;
    m_playbackStarted = false;
    m_scheduled.clear();
}

void TessarayBMDOutputStreamer::frameCompleted(IDeckLinkVideoFrame* frame, BMDOutputFrameCompletionResult result)
{
    TessarayOutputStreamerCallback* target = callback();
    if (!target)
        return;
    // Frames the card dropped or flushed never aired. With nothing scheduled after the one it
    // is done with, the card shows that one again.
    const std::optional<TessarayFrame> done = m_scheduled.take(reinterpret_cast<uintptr_t>(frame));
    if (done && (result == bmdOutputFrameCompleted || result == bmdOutputFrameDisplayedLate))
        target->frameAired(m_scheduled.front().value_or(*done));
    target->frameSync();
}

IDeckLinkMutableVideoFrame* TessarayBMDOutputStreamer::createDeviceFrame(void*& bytes, const char* createFailure,
                                                                         const char* bytesFailure)
{
    IDeckLinkMutableVideoFrame* frame = nullptr;
    const HRESULT hr =
        m_output->CreateVideoFrame(m_width, m_height, getSettings()->rowBytes, m_pixelFormat, bmdFrameFlagDefault, &frame);
    if (hr != S_OK || !frame) {
        BMD_LOG("allocVideoFrame: %s, hr=0x%08X", createFailure, unsigned(hr));
        return nullptr;
    }
    bytes = nullptr;
    if (const HRESULT got = frame->GetBytes(&bytes); got != S_OK || !bytes) {
        BMD_LOG("allocVideoFrame: %s, hr=0x%08X", bytesFailure, unsigned(got));
        frame->Release();
        return nullptr;
    }
    return frame;
}

TessarayVideoFrameBuffer* TessarayBMDOutputStreamer::allocVideoFrame()
{
    if (!m_output)
        return nullptr;
    void* bytes = nullptr;
    IDeckLinkMutableVideoFrame* frame = createDeviceFrame(bytes, "CreateVideoFrame failed", "GetBytes failed");
    if (!frame)
        return nullptr;
    const auto lines = uint32_t(frame->GetHeight());
    const auto pitch = uint32_t(frame->GetRowBytes());
    TessarayVideoFrameBuffer* buffer = nullptr;
    if (getSettings()->stereo3D) {
        void* rightBytes = nullptr;
        IDeckLinkMutableVideoFrame* right = createDeviceFrame(rightBytes, "alloc for right eye frame failed",
                                                              "GetBytes for right eye frame failed");
        if (!right) {
            frame->Release();
            return nullptr;
        }
        frame = createBMDStereoFrame(frame, right);
        auto* native = new DeviceFrame(frame, right);
        buffer = new TessarayStereoVideoFrameBuffer(bytes, rightBytes, lines, pitch, native, native->rightEyeFrame(),
                                                    false, nullptr);
    } else {
        buffer = new TessarayVideoFrameBuffer(bytes, lines, pitch, new DeviceFrame(frame), false, nullptr);
    }
    IDeckLinkVideoFrameAncillary* ancillary = nullptr;
    if (frame->GetAncillaryData(&ancillary) == S_OK && ancillary) {
        ancillary->Release();
    } else if (m_output->CreateAncillaryData(bmdFormat10BitYUV, &ancillary) == S_OK && ancillary) {
        frame->SetAncillaryData(ancillary);
        ancillary->Release();
    }
    return buffer;
}

void TessarayBMDOutputStreamer::freeVideoFrame(TessarayVideoFrameBuffer* buffer)
{
    if (!buffer)
        return;
    if (auto* device = dynamic_cast<DeviceFrame*>(buffer->nativeFrame())) {
        // The ancillary lines stay with the frame: the card may still air it, captions and all. A
        // stereo frame gives its right eye back when the card is done with it too.
        device->frame->Release();
        delete device;
    }
    delete buffer;
}
