#include "output/AJAOutputStreamer.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "input/AudioSampleConversion.h"
#include "sdk/ntv2/NTV2.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "videoio/AJACardOwner.h"
#include "videoio/AJAFormatCodes.h"
#include "videoio/AJARP188.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>
#include <thread>

#define AJA_LOG(format, ...)                                                                                          \
    TSY_LOG("%s[%d:%d]: " format, m_name.c_str(), int(getDeviceIndex()),                                            \
            int(getChannelIndex()) __VA_OPT__(, ) __VA_ARGS__)

namespace {

constexpr uint32_t kRingFrames = 10;
constexpr NTV2ReferenceSource kFreeRun = kNTV2ReferenceFreeRun;
// Frames the owner may have waiting beyond what the card's ring holds: one ring's worth. An
// owner further ahead than that is refused rather than let the queue grow without end.
constexpr uint64_t kMaxQueuedFrames = kRingFrames;

constexpr std::array<NTV2InputCrosspointID (*)(), 8> kSdiOutputInputs = {
    GetSDIOut1InputSelectEntry, GetSDIOut2InputSelectEntry, GetSDIOut3InputSelectEntry, GetSDIOut4InputSelectEntry,
    GetSDIOut5InputSelectEntry, GetSDIOut6InputSelectEntry, GetSDIOut7InputSelectEntry, GetSDIOut8InputSelectEntry,
};
constexpr std::array<NTV2InputCrosspointID (*)(), 8> kCscInputs = {
    GetCSC1VidInputSelectEntry, GetCSC2VidInputSelectEntry, GetCSC3VidInputSelectEntry, GetCSC4VidInputSelectEntry,
    GetCSC5VidInputSelectEntry, GetCSC6VidInputSelectEntry, GetCSC7VidInputSelectEntry, GetCSC8VidInputSelectEntry,
};
constexpr std::array<NTV2InputCrosspointID (*)(), 4> kDownConverterInputs = {
    GetXpt4KDCQ1InputSelectEntry, GetXpt4KDCQ2InputSelectEntry, GetXpt4KDCQ3InputSelectEntry,
    GetXpt4KDCQ4InputSelectEntry,
};

constexpr NTV2WidgetID kWidgetHdmiOut = 35;
constexpr NTV2WidgetID kWidgetAnalogOut = 32;
constexpr NTV2WidgetID kWidget4KDownConverter = 64;
constexpr NTV2WidgetID kWidget4KDownConverterSdiOut = 60;
constexpr uint32_t kHdmiOutStandard = 3;

// Whether the card has the SDI output widget channel `channel` plays through; channel 0's is
// always there.
bool hasSdiOutput(NTV2DeviceID id, NTV2Channel channel)
{
    switch (channel) {
    case 0:
        return true;
    case 1:
    case 2:
    case 3:
        return NTV2DeviceCanDoWidget(id, 20 + channel) || NTV2DeviceCanDoWidget(id, 16 + channel);
    default:
        return NTV2DeviceCanDoWidget(id, 65 + channel);
    }
}

// 4K formats whose pictures carry at most eight audio channels over the four links.
bool limitsAudioToEightChannels(NTV2VideoFormat fourK)
{
    return (fourK >= 86 && fourK <= 91) || (fourK >= 96 && fourK <= 99) || (fourK >= 103 && fourK <= 109);
}

AUTOCIRCULATE_STATUS ringStatus(CNTV2Card& card, bool fourKMode, uint32_t crosspoint, int32_t channel)
{
    AUTOCIRCULATE_STATUS status(crosspoint);
    if (fourKMode)
        card.GetAutoCirculate(crosspoint, status);
    else
        card.AutoCirculateGetStatus(NTV2Channel(channel), status);
    return status;
}

} // namespace

struct AJAOutputStreamer::CardRecords {
    AUTOCIRCULATE_TRANSFER transfer;
    AUTOCIRCULATE_TRANSFER_STRUCT transfer4K;
    AutoCircVidProcInfo videoProcessing;
};

AJAOutputStreamer::AJAOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, AJACardOwner& device,
                                     std::shared_ptr<TessarayAllocator> videoAllocator,
                                     std::shared_ptr<TessarayAllocator> audioAllocator)
    : TessarayOutputStreamer(deviceIndex, channelIndex, 4, 9)
    , m_device(device)
    , m_videoAllocator(std::move(videoAllocator))
    , m_audioAllocator(std::move(audioAllocator))
    , m_card(device.card())
    , m_channel(int32_t(channelIndex))
    , m_deviceId(m_card.GetDeviceID())
    , m_records(std::make_unique<CardRecords>())
    , m_fourKMode(device.is4KMode())
{
    if (m_audioAllocator)
        m_audioBuffer = m_audioAllocator->alloc(m_audioBufferSize);
}

AJAOutputStreamer::~AJAOutputStreamer()
{
    // The playout thread works on this object: it must end before the object does.
    stop();
    if (m_audioBuffer)
        m_audioAllocator->free(m_audioBuffer);
}

int32_t AJAOutputStreamer::open(const TessarayOutputStreamerSettings& settings,
                                TessarayOutputStreamerCallback* callback)
{
    TessarayOutputStreamer::open(settings, callback);
    // A failed open leaves the channel half programmed: no frames until one succeeds.
    m_open = false;
    int32_t width = 0;
    int32_t height = 0;
    bool scanInterlaced = false;
    getFrameGeometry(width, height, scanInterlaced, settings.resolution);
    m_width = uint32_t(std::max(width, 0));
    m_height = uint32_t(std::max(height, 0));
    m_bytesPerPixel = uint32_t(getBytesPerPixel(settings.pixelFormat));
    m_rowBytes = m_width * m_bytesPerPixel;
    m_interlaced = settings.interlaced;

    if (!initVideo()) {
        AJA_LOG("Failed to init video");
        return -1;
    }
    initAudio();
    if (!(m_fourKMode ? initRouting4K() : initRouting())) {
        AJA_LOG("Failed to init routing");
        return -1;
    }
    initAutoCirculate();
    m_open = true;
    m_card.GetEnableVANCData(m_vancEnabled, m_tallerVanc, 0);
    m_videoWriteSize = GetVideoWriteSize(m_fourKMode ? m_fourKFormat : m_videoFormat, m_frameBufferFormat,
                                         m_vancEnabled, m_tallerVanc);
    return 0;
}

std::string AJAOutputStreamer::refusal(const TessarayOutputStreamerSettings& settings) const
{
    const auto video = NTV2VideoFormat(m_device.getAJAVideoFormat(settings.resolution, settings.frameRate, settings.usePsF));
    const auto frameBuffer = NTV2FrameBufferFormat(ajaFrameBufferFormat(settings.pixelFormat));
    if (video == kNTV2FormatUnknown)
        return "ERROR: " + frameRateToScanString(settings.resolution, settings.frameRate) + " not supported";
    if (!NTV2DeviceCanDoVideoFormat(m_deviceId, video))
        return "ERROR: This device cannot handle '" + NTV2VideoFormatToString(video) + "'";
    if (!NTV2DeviceCanDoFrameBufferFormat(m_deviceId, frameBuffer))
        return "Device cannot handle '" + NTV2FrameBufferFormatString(frameBuffer) + "' (" +
               pixelFormatToString(settings.pixelFormat) + " pictures)";
    return {};
}

bool AJAOutputStreamer::initVideo()
{
    const TessarayOutputStreamerSettings& settings = *getSettings();
    if (const std::string why = refusal(settings); !why.empty()) {
        AJA_LOG("%s", why.c_str());
        return false;
    }
    m_videoFormat = m_device.getAJAVideoFormat(settings.resolution, settings.frameRate, settings.usePsF);
    m_frameBufferFormat = ajaFrameBufferFormat(settings.pixelFormat);
    const auto channel = NTV2Channel(m_channel);
    if (m_fourKMode) {
        m_fourKFormat = m_videoFormat;
        m_videoFormat = ajaQuadrantFormat(m_fourKFormat);
        if (m_videoFormat == kNTV2FormatUnknown) {
            AJA_LOG("ERROR: 4K mode not supported");
            return false;
        }
        if (m_channel != 0 && m_channel != 4) {
            AJA_LOG("channel index should be 0 or 4 for 4K");
            return false;
        }
        // A format the card refuses (another rate than its other channels run) would leave the
        // output playing something else than the settings say.
        if (!m_card.SetVideoFormat(m_fourKFormat, false, false, channel))
            return false;
        for (NTV2Channel link = channel; link < channel + 4; ++link) {
            m_card.SetFrameBufferFormat(link, m_frameBufferFormat, false);
            m_card.EnableChannel(link);
        }
    } else {
        if (!m_card.SetVideoFormat(m_videoFormat, false, false, channel))
            return false;
        m_card.SetFrameBufferFormat(channel, m_frameBufferFormat, false);
        m_card.SetReference(kFreeRun);
        m_card.EnableChannel(channel);
    }
    m_card.SetEnableVANCData(false, false, 0);
    m_embeddedTimecodeIndex = NTV2ChannelToTimecodeSource(channel, false);
    m_ltcTimecodeIndex = NTV2ChannelToTimecodeSource(channel, true);
    return true;
}

void AJAOutputStreamer::initAudio()
{
    m_audioEnabled = getSettings()->audioChannels != 0;
    m_cardAudioChannels = uint16_t(NTV2DeviceGetMaxAudioChannels(m_deviceId));
    if (m_fourKMode && limitsAudioToEightChannels(m_fourKFormat))
        m_cardAudioChannels = std::min<uint16_t>(m_cardAudioChannels, 8);
    const auto channel = NTV2Channel(m_channel);
    if (NTV2DeviceGetNumAudioStreams(m_deviceId) != 0)
        m_audioSystem = NTV2ChannelToAudioSystem(channel);
    else if (!NTV2DeviceCanDoFrameStore1Display(m_deviceId))
        m_audioSystem = 0;
    m_card.SetNumberAudioChannels(m_cardAudioChannels, m_audioSystem);
    m_card.SetAudioRate(0, m_audioSystem);
    m_card.SetAudioBufferSize(1, m_audioSystem);
    if (m_fourKMode) {
        // initVideo has refused every channel but 0 and 4.
        for (NTV2Channel link = channel; link < channel + 4; ++link)
            m_card.SetSDIOutputAudioSystem(link, m_audioSystem);
    } else {
        m_card.SetSDIOutputAudioSystem(channel, m_audioSystem);
        m_card.SetSDIOutputDS2AudioSystem(channel, m_audioSystem);
    }
    m_card.SetAudioLoopBack(0, m_audioSystem);
}

bool AJAOutputStreamer::initRouting()
{
    const auto channel = NTV2Channel(m_channel);
    if (channel >= kNTV2MaxChannels)
        return false;
    // RGB leaves the card through the channel's colour converter, which a card may lack.
    const bool rgb = IsRGBFormat(m_frameBufferFormat) && NTV2DeviceGetNumCSCs(m_deviceId) >= channel + 1;
    const NTV2OutputCrosspointID store = ntv2FrameStoreCrosspoint(channel, rgb);
    const bool sdiOutput = hasSdiOutput(m_deviceId, channel);
    const bool hdmi = NTV2DeviceCanDoWidget(m_deviceId, kWidgetHdmiOut);
    const bool analog = NTV2DeviceCanDoWidget(m_deviceId, kWidgetAnalogOut);
    CNTV2SignalRouter router;
    if (!rgb) {
        if (sdiOutput)
            router.AddConnection(kSdiOutputInputs[channel](), store);
        else if (channel == 1 && !NTV2DeviceCanDoFrameStore1Display(m_deviceId))
            router.AddConnection(GetSDIOut1InputSelectEntry(), store);
        if (hdmi)
            router.AddConnection(GetHDMIOutInputSelectEntry(), store);
        if (analog)
            router.AddConnection(GetAnalogOutInputSelectEntry(), store);
    } else {
        const NTV2OutputCrosspointID converted = ntv2CscCrosspoint(channel, false);
        if (sdiOutput) {
            router.AddConnection(kCscInputs[channel](), store);
            router.AddConnection(kSdiOutputInputs[channel](), converted);
        }
        if (hdmi)
            router.AddConnection(GetHDMIOutInputSelectEntry(), converted);
        if (analog)
            router.AddConnection(GetAnalogOutInputSelectEntry(), converted);
    }
    m_card.SetSDIOutputStandard(channel, GetNTV2StandardFromVideoFormat(m_videoFormat));
    if (NTV2DeviceHasBiDirectionalSDI(m_deviceId))
        m_card.SetSDITransmitEnable(channel, true);
    return m_card.ApplySignalRoute(router, false);
}

bool AJAOutputStreamer::initRouting4K()
{
    const auto first = NTV2Channel(m_channel);
    const bool rgb = IsRGBFormat(m_frameBufferFormat);
    const bool downConverter = NTV2DeviceCanDoWidget(m_deviceId, kWidget4KDownConverter) &&
                               NTV2DeviceCanDoWidget(m_deviceId, kWidget4KDownConverterSdiOut);
    const NTV2Standard standard = GetNTV2StandardFromVideoFormat(m_fourKFormat);
    CNTV2SignalRouter router;
    for (NTV2Channel link = first; link < first + 4; ++link) {
        if (rgb) {
            router.AddConnection(kCscInputs[link](), ntv2FrameStoreCrosspoint(link, true));
            router.AddConnection(kSdiOutputInputs[link](), ntv2CscCrosspoint(link, false));
        } else {
            router.AddConnection(kSdiOutputInputs[link](), ntv2FrameStoreCrosspoint(link, false));
        }
    }
    // The down-converter's picture leaves through SDI output 5; links 5 to 8 in YUV use it themselves.
    if (downConverter && (rgb || first == 0)) {
        for (NTV2Channel quadrant = 0; quadrant < 4; ++quadrant)
            router.AddConnection(kDownConverterInputs[quadrant](), ntv2FrameStoreCrosspoint(first + quadrant, rgb));
        m_card.Set4KDownConvertRGBMode(rgb);
        if (rgb) {
            router.AddConnection(GetCSC5VidInputSelectEntry(), kNTV2Xpt4KDownConverterOut);
            router.AddConnection(GetSDIOut5InputSelectEntry(), ntv2CscCrosspoint(4, false));
        } else {
            router.AddConnection(GetSDIOut5InputSelectEntry(), kNTV2Xpt4KDownConverterOut);
        }
        if (first == 0)
            m_card.SetSDIOutputStandard(rgb ? 0 : 4, standard);
    }
    m_card.SetHDMIOutVideoStandard(kHdmiOutStandard);
    if (NTV2DeviceHasBiDirectionalSDI(m_deviceId))
        for (NTV2Channel link = first; link < first + 4; ++link)
            m_card.SetSDITransmitEnable(link, true);
    return m_card.ApplySignalRoute(router, false);
}

void AJAOutputStreamer::initAutoCirculate()
{
    const auto channel = NTV2Channel(m_channel);
    if (!m_fourKMode) {
        m_card.AutoCirculateStop(channel, false);
        m_card.AutoCirculateInitForOutput(channel, kRingFrames, m_audioEnabled ? m_audioSystem : kNTV2AudioSystemNone,
                                          1, 1);
        return;
    }
    m_crosspoint = m_channel == 4 ? 10 : 0;
    const int32_t firstFrame = m_channel == 4 ? 6 : 0;
    m_card.StopAutoCirculate(m_crosspoint);
    m_records->transfer4K = AUTOCIRCULATE_TRANSFER_STRUCT{};
    m_records->videoProcessing = AutoCircVidProcInfo{};
    AUTOCIRCULATE_TRANSFER_STRUCT& record = m_records->transfer4K;
    record.channelSpec = m_crosspoint;
    record.videoBufferSize = m_videoWriteSize;
    record.audioBufferSize = m_audioBufferSize;
    record.frameBufferFormat = m_frameBufferFormat;
    record.videoDmaOffset = 0;
    record.frameRepeatCount = 1;
    record.desiredFrame = -1;
    record.bothFields = 1;
    m_card.InitAutoCirculate(m_crosspoint, firstFrame, firstFrame + 5, 1, m_audioSystem, m_audioEnabled, true);
}

bool AJAOutputStreamer::isOpen() const
{
    return m_open;
}

int32_t AJAOutputStreamer::close()
{
    m_open = false;
    return 0;
}

int32_t AJAOutputStreamer::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    // A frame without a picture would leave the card nothing to show for its sound.
    if (!frame || !frame->videoBuffer())
        return -8;
    if (!m_running)
        return -9;
    if (!m_open)
        return -3;
    if (m_queue.size() >= kMaxQueuedFrames) {
        if (m_framesRefused++ % 100 == 0)
            AJA_LOG("%d frames queued, frame dropped (%llu dropped)", int(kMaxQueuedFrames),
                    static_cast<unsigned long long>(m_framesRefused));
        return -11;
    }
    m_queue.push(std::move(frame));
    return 0;
}

int32_t AJAOutputStreamer::flush()
{
    m_queue.clear();
    return 0;
}

int32_t AJAOutputStreamer::run()
{
    startThread();
    return 0;
}

bool AJAOutputStreamer::startThread()
{
    if (m_running) {
        AJA_LOG("thread already running");
        return false;
    }
    m_threadName = m_name + "[" + std::to_string(getDeviceIndex()) + ":" + std::to_string(getChannelIndex()) + "]";
    m_started.reset();
    m_stop = false;
    m_thread = startNamedThread(m_threadName.c_str(), &AJAOutputStreamer::threadEntry, this, nullptr);
    if (!m_thread) {
        // Waiting for a thread that never came would hang the owner.
        AJA_LOG("cannot start the playout thread");
        return false;
    }
    m_started.wait(TSY_INFINITE);
    m_running = true;
    return true;
}

int32_t AJAOutputStreamer::stop()
{
    if (m_running && m_thread) {
        m_stop = true;
        m_thread.join();
        m_running = false;
    }
    // What the stopped playout left queued belongs to what was played then: the next run would
    // air it before its own frames.
    m_queue.clear();
    return 0;
}

bool AJAOutputStreamer::isRunning()
{
    return m_running;
}

uint32_t AJAOutputStreamer::threadEntry(void* self)
{
    auto* streamer = static_cast<AJAOutputStreamer*>(self);
    streamer->m_started.set();
    streamer->playout();
    return 0;
}

void AJAOutputStreamer::playout()
{
    const auto channel = NTV2Channel(m_channel);
    if (m_fourKMode)
        m_card.SetReference(kFreeRun);
    m_card.SubscribeOutputVerticalEvent(channel);
    if (m_fourKMode)
        m_card.StartAutoCirculate(m_crosspoint, 0);
    else
        m_card.AutoCirculateStart(channel, 0);

    // The ring counts the frames it aired since it was set up; a run counts on from there.
    m_inRing.clear();
    const AUTOCIRCULATE_STATUS start = ringStatus(m_card, m_fourKMode, m_crosspoint, m_channel);
    m_ringTicket = uint64_t(start.GetProcessedFrameCount()) + start.GetBufferLevel();
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastSync = Clock::now();
    while (!m_stop) {
        if (!waitForInterrupt())
            continue;
        if (TessarayOutputStreamerCallback* owner = callback()) {
            tellAired(*owner);
            if (m_fourKMode) {
                const Clock::time_point now = Clock::now();
                AJA_LOG("time since last frame sync = %d ms",
                        int(std::chrono::duration_cast<std::chrono::milliseconds>(now - lastSync).count()));
                lastSync = now;
            }
            owner->frameSync();
        }
        // A frame leaves the queue only when the ring takes it: one taken out and then kept back
        // for a full ring would be lost to the next interrupt, or outlive a flush.
        while (ringHasRoom()) {
            const std::shared_ptr<TessarayFrame> frame = m_queue.popFront();
            if (!frame)
                break;
            transfer(*frame);
            m_inRing.handedOver(m_ringTicket++, *frame);
        }
    }
    m_card.AutoCirculateStop(channel, false);
    m_card.UnsubscribeOutputVerticalEvent(channel);
}

bool AJAOutputStreamer::waitForInterrupt()
{
    const auto channel = NTV2Channel(m_channel);
    if (m_interlaced ? m_card.WaitForOutputFieldID(0, channel) : m_card.WaitForOutputVerticalInterrupt(channel))
        return true;
    // No interrupt came (a card without a format yet does not tick): look at the stop flag
    // again without spinning on a wait that fails at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
}

bool AJAOutputStreamer::ringHasRoom()
{
    const AUTOCIRCULATE_STATUS status = ringStatus(m_card, m_fourKMode, m_crosspoint, m_channel);
    return int64_t(status.GetBufferLevel()) < int64_t(status.GetEndFrame()) - status.GetStartFrame() - 1;
}

uint64_t AJAOutputStreamer::ringAiredCount()
{
    return ringStatus(m_card, m_fourKMode, m_crosspoint, m_channel).GetProcessedFrameCount();
}

void AJAOutputStreamer::tellAired(TessarayOutputStreamerCallback& owner)
{
    // The newest of the frames the ring has aired is the one on air.
    if (const std::optional<TessarayFrame> aired = m_inRing.takeBefore(ringAiredCount()))
        owner.frameAired(*aired);
}

void AJAOutputStreamer::transfer(const TessarayFrame& frame)
{
    const TessarayTimecode timecode = frame.getTimecode();
    AJARP188Fields fields{timecode.hours, timecode.minutes, timecode.seconds, timecode.frames, timecode.dropFrame};
    if (timecode.irig)
        fields.frames = timecode.tcBase * timecode.milliseconds / 1000;
    const AJARP188Words words = packAJARP188(fields, getSettings()->resolution == TsyResolution::HD720p);

    const uint32_t audioBytes = m_audioEnabled ? fillAudio(frame) : 0;
    void* audio = audioBytes ? m_audioBuffer : nullptr;
    const std::shared_ptr<TessarayFrameBuffer> picture = frame.videoBuffer();
    const auto videoBytes = uint32_t(std::min<uint64_t>(picture->usedLength(), picture->size()));
    ++m_framesTransferred;

    if (m_fourKMode) {
        AUTOCIRCULATE_TRANSFER_STRUCT& record = m_records->transfer4K;
        record.videoBuffer = picture->data();
        record.videoBufferSize = videoBytes;
        record.audioBuffer = static_cast<uint8_t*>(audio);
        record.audioBufferSize = audioBytes;
        record.rp188.DBB = words.dbb;
        record.rp188.Low = words.low;
        record.rp188.High = words.high;
        m_card.TransferWithAutoCirculate(&record, &m_records->videoProcessing);
        return;
    }
    AUTOCIRCULATE_TRANSFER& record = m_records->transfer;
    const NTV2_RP188 rp188(words.dbb, words.low, words.high);
    record.SetOutputTimeCodes({{m_embeddedTimecodeIndex, rp188}, {m_ltcTimecodeIndex, rp188}});
    record.SetVideoBuffer(picture->data(), videoBytes);
    record.SetAudioBuffer(audio, audioBytes);
    m_card.AutoCirculateTransfer(NTV2Channel(m_channel), record);
}

uint32_t AJAOutputStreamer::fillAudio(const TessarayFrame& frame)
{
    if (!m_audioBuffer || m_cardAudioChannels == 0)
        return 0;
    const std::shared_ptr<TessarayAudioFrameBuffer> sound = frame.audioBuffer();
    const TessarayOutputStreamerSettings& settings = *getSettings();
    uint32_t samples = sound ? sound->sampleCount()
                             : getAudioSamplesForFrame(m_framesTransferred, settings.frameRate, settings.interlaced);
    const uint32_t frameBytes = uint32_t(m_cardAudioChannels) * 4;
    // More sound than the card's block holds is cut, never written past it.
    samples = std::min(samples, m_audioBufferSize / frameBytes);
    const bool readable = sound && sound->data() && sound->bytesPerSample() >= 2 && sound->bytesPerSample() <= 4;
    if (!readable || frame.audioMuted())
        std::memset(m_audioBuffer, 0, size_t(samples) * frameBytes);
    else
        convertAudioBuffer(sound->data(), m_audioBuffer, sound->channelCount(), m_cardAudioChannels,
                           sound->bytesPerSample(), 4, samples);
    return samples * frameBytes;
}

TessarayVideoFrameBuffer* AJAOutputStreamer::allocVideoFrame()
{
    // The block holds the whole of the frame's nominal geometry, which for 10-bit YUV is larger
    // than what the card takes: whoever fills it by its size stays inside it.
    const size_t bytes = std::max<uint64_t>(m_videoWriteSize, uint64_t(m_height) * m_rowBytes);
    void* block = m_videoAllocator && bytes ? m_videoAllocator->alloc(bytes) : nullptr;
    if (!block) {
        AJA_LOG("video frame alloc FAILED!");
        return nullptr;
    }
    auto* frame = new (std::nothrow) TessarayVideoFrameBuffer(block, m_height, m_rowBytes, nullptr, true,
                                                              m_videoAllocator);
    if (!frame) {
        AJA_LOG("video frame alloc FAILED!");
        m_videoAllocator->free(block);
    }
    return frame;
}

void AJAOutputStreamer::freeVideoFrame(TessarayVideoFrameBuffer* frame)
{
    delete frame;
}
