/*
 * Programmes an AJA card for capture and controls the thread that reads from it. open() settles
 * the formats first, because the audio, routing and AutoCirculate steps after it build on the
 * members they leave behind, and it marks the source open only once the whole sequence has passed.
 * In 4K mode the same steps cover four consecutive channels and use the older crosspoint interface
 * for the ring. start() launches the capture loop, which reads those members without a lock and
 * may run the AutoCirculate setup again, and stop() ends it. The sink pointer and the detected
 * format are shared with that thread, each under its own lock.
 */
#include "input/AJABaseInputSrc.h"

#include "input/AJAInputRecords.h"

#include "sdk/ntv2/NTV2.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayAllocator.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "videoio/AJAFormatCodes.h"

#include <algorithm>

namespace {

using RouteEntry = NTV2InputCrosspointID (*)();

// Indexed by zero-based channel, so the order matters: a 4K source on channel 4 uses entries 4 to
// 7, the inputs of frame buffers 5 to 8.
constexpr RouteEntry kFrameBufferInputs[kNTV2MaxChannels] = {
    GetFrameBuffer1InputSelectEntry, GetFrameBuffer2InputSelectEntry, GetFrameBuffer3InputSelectEntry,
    GetFrameBuffer4InputSelectEntry, GetFrameBuffer5InputSelectEntry, GetFrameBuffer6InputSelectEntry,
    GetFrameBuffer7InputSelectEntry, GetFrameBuffer8InputSelectEntry,
};
constexpr RouteEntry kConverterInputs[kNTV2MaxChannels] = {
    GetCSC1VidInputSelectEntry, GetCSC2VidInputSelectEntry, GetCSC3VidInputSelectEntry, GetCSC4VidInputSelectEntry,
    GetCSC5VidInputSelectEntry, GetCSC6VidInputSelectEntry, GetCSC7VidInputSelectEntry, GetCSC8VidInputSelectEntry,
};

constexpr NTV2AudioSource kAudioEmbedded = 0;
constexpr NTV2AudioSource kAudioAes = 1;
constexpr NTV2AudioSource kAudioAnalog = 2;

// Audio input codes of the settings.
constexpr int32_t kAudioInputOff = 0;
constexpr int32_t kAudioInputAes2 = 4;
constexpr int32_t kAudioInputAes4 = 5;
constexpr int32_t kAudioInputAes8 = 7;
constexpr int32_t kAudioInputAnalog = 8;

bool is4KResolution(int32_t resolution)
{
    return resolution == TsyResolution::DCI4K || resolution == TsyResolution::UHD;
}

} // namespace

AJABaseInputSrc::AJABaseInputSrc(uint64_t deviceIndex, int32_t channelIndex, AJACardOwner& device,
                                 std::shared_ptr<TessarayAllocator> videoAllocator,
                                 std::shared_ptr<TessarayAllocator> audioAllocator)
    : TessarayInputSrc(deviceIndex, channelIndex), m_videoAllocator(std::move(videoAllocator)),
      m_audioAllocator(std::move(audioAllocator)), m_device(device), m_card(device.card()),
      m_channel(uint32_t(channelIndex)), m_records(std::make_unique<Records>())
{
    m_deviceId = m_card.GetDeviceID();
    m_inputSource = NTV2ChannelToInputSource(m_channel);
    // Sized by the member's initial value, before any open(). If this yields null, transfer()
    // offers the card an audio length of 0.
    m_audioBlock = static_cast<uint8_t*>(m_audioAllocator->alloc(m_audioSize));
}

AJABaseInputSrc::~AJABaseInputSrc()
{
    // The thread must be joined before the block is freed, since the card's transfers on that
    // thread write into it.
    stop();
    m_audioAllocator->free(m_audioBlock);
}

void AJABaseInputSrc::log(const char* message) const
{
    TSY_LOG("%s[%d:%d]: %s", m_name.c_str(), int(deviceIndex()), inputIndex(), message);
}

int32_t AJABaseInputSrc::open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink)
{
    // A failed open leaves the source closed, whatever an earlier open did.
    m_open = false;
    m_settings = settings;
    {
        std::lock_guard lock(m_sinkLock);
        m_sink = sink;
    }
    m_4KMode = is4KResolution(settings.resolution);

    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, settings.resolution);
    m_frameWidth = uint32_t(width);
    m_frameHeight = uint32_t(height);
    m_timecodeBase = getTimecodeBase(settings.frameRate, settings.interlaced);
    m_bytesPerPixel = getBytesPerPixel(settings.pixelFormat);
    // Bytes per line of the host picture, not of the card's frame: a width of 1920 at 3 bytes per
    // pixel gives 5760.
    m_pitch = width * m_bytesPerPixel;

    if (!(m_4KMode ? initVideo4K() : initVideo())) {
        log("Failed to init video");
        return TSY_E_FAIL;
    }
    // Must come before the AutoCirculate setup, which passes on the audio system and the enabled
    // flag chosen here.
    initAudio();
    if (!initRouting()) {
        log("Failed to init routing");
        return TSY_E_FAIL;
    }
    if (m_4KMode)
        initAutoCirculate4K();
    else
        initAutoCirculate();

    m_card.GetEnableVANCData(m_vancFlags[0], m_vancFlags[1], 0);
    // In 4K mode m_videoFormat is already the quadrant format, so this is the size for one link's
    // format. takeVideoBuffer() therefore allocates the larger of this and the full picture
    // geometry.
    m_videoSize = GetVideoWriteSize(m_videoFormat, m_frameBufferFormat, m_vancFlags[0], m_vancFlags[1]);
    // Must not exceed the size the constructor allocated, because transfer() gives the card this
    // length for m_audioBlock.
    m_audioSize = 0x3E900;
    m_open = true;
    return 0;
}

int32_t AJABaseInputSrc::close()
{
    // The capture thread holds this mutex while it runs the sink's receive, so calling close()
    // from inside receive would deadlock. Afterwards a running thread goes on transferring and
    // counting frames but hands them to nobody.
    std::lock_guard lock(m_sinkLock);
    m_sink = nullptr;
    return 0;
}

bool AJABaseInputSrc::chooseFormats()
{
    m_videoFormat = m_device.getAJAVideoFormat(m_settings.resolution, m_settings.frameRate, false);
    m_frameBufferFormat = ajaFrameBufferFormat(m_settings.pixelFormat);
    if (m_videoFormat == kNTV2FormatUnknown) {
        log("video format not supported by AJA card");
        return false;
    }
    if (!NTV2DeviceCanDoFrameBufferFormat(m_deviceId, m_frameBufferFormat)) {
        log("pixel format not supported by AJA card");
        return false;
    }
    return true;
}

void AJABaseInputSrc::prepareChannel(NTV2Channel channel, bool sdi)
{
    m_card.EnableChannel(channel);
    if (sdi && NTV2DeviceHasBiDirectionalSDI(m_deviceId))
        m_card.SetSDITransmitEnable(channel, false);
}

bool AJABaseInputSrc::initVideo()
{
    if (!chooseFormats())
        return false;
    // Only SDI connectors can be turned around; analog and HDMI inputs and the invalid source
    // have no transmitter to switch off.
    prepareChannel(m_channel, m_inputSource != kNTV2InputSourceAnalog && m_inputSource != kNTV2InputSourceHdmi
                                      && m_inputSource < kNTV2InputSourceInvalid);
    m_card.SetReference(NTV2InputSourceToReferenceSource(m_inputSource));
    m_card.SetVideoFormat(m_videoFormat, false, false, m_channel);
    m_card.SetFrameBufferFormat(m_channel, m_frameBufferFormat, false);
    m_timecodeSource = NTV2ChannelToTimecodeSource(m_channel, false);
    return true;
}

bool AJABaseInputSrc::initVideo4K()
{
    if (!NTV2DeviceCanDo4KVideo(m_deviceId)) {
        log("ERROR: Cannot do 4K/UHD video");
        return false;
    }
    if (!chooseFormats())
        return false;
    // Keeps both formats: the capture loop compares the detected signal with the whole 4K format,
    // while the card's channels are programmed with the quadrant format.
    m_videoFormat4K = m_videoFormat;
    m_videoFormat = ajaQuadrantFormat(m_videoFormat4K);
    if (m_videoFormat == kNTV2FormatUnknown) {
        log("ERROR: 4K mode not supported");
        return false;
    }
    // The four links are channels 0-3 or 4-7; the device makes its 4K source on channel 4.
    if (m_channel != 0 && m_channel != 4) {
        log("input index should be 0 or 4 for 4K");
        return false;
    }
    for (NTV2Channel link = m_channel; link < m_channel + 4; ++link) {
        prepareChannel(link, true);
        m_card.SetFrameBufferFormat(link, m_frameBufferFormat, false);
        m_card.SetMode(link, 1, false);
    }
    m_card.SetReference(NTV2InputSourceToReferenceSource(m_inputSource));
    m_card.SetVideoFormat(m_videoFormat, false, false, m_channel);
    m_timecodeSource = NTV2ChannelToTimecodeSource(m_channel, false);
    return true;
}

void AJABaseInputSrc::initAudio()
{
    const uint32_t streams = NTV2DeviceGetNumAudioStreams(m_deviceId);
    // Falls back to system 0 when the card has a single stream or fewer streams than this channel
    // needs. With 4 streams, channel 2 gets the system that belongs to it, but channel 5 gets
    // system 0.
    m_audioSystem = streams > 1 && m_channel < streams ? NTV2ChannelToAudioSystem(m_channel) : 0;

    NTV2AudioSource source = kAudioEmbedded;
    switch (m_settings.audioInput) {
    case kAudioInputAes2:
    case kAudioInputAes4:
    case kAudioInputAes8:
        source = kAudioAes;
        break;
    case kAudioInputAnalog:
        source = kAudioAnalog;
        break;
    // Any other code, including off, keeps the embedded source; off differs only in clearing
    // m_audioEnabled below.
    default:
        break;
    }
    m_audioEnabled = m_settings.audioInput != kAudioInputOff;
    m_card.SetAudioSystemInputSource(m_audioSystem, source, NTV2ChannelToEmbeddedAudioInput(m_channel));

    // The lower of what the card can do and what the settings ask for: 16 possible and 8 requested
    // gives 8. With 0, convertAudio() returns null and frames go out without audio.
    m_audioChannels = std::min(NTV2DeviceGetMaxAudioChannels(m_deviceId), uint32_t(m_settings.numAudioChannels));
    m_card.SetNumberAudioChannels(m_audioChannels, m_audioSystem);
    m_card.SetAudioRate(0, m_audioSystem);
    m_card.SetAudioBufferSize(1, m_audioSystem);
    m_card.SetAudioLoopBack(0, m_audioSystem);
}

bool AJABaseInputSrc::initRouting()
{
    CNTV2SignalRouter router;
    const bool rgb = IsRGBFormat(m_frameBufferFormat);
    const NTV2Channel links = m_4KMode ? 4 : 1;
    if (!m_4KMode && !NTV2DeviceCanDoInputSource(m_deviceId, m_inputSource)) {
        log("input source not supported by device");
        return false;
    }
    for (NTV2Channel link = m_channel; link < m_channel + links; ++link) {
        // RGB needs two hops per link, SDI input to colour space converter to frame buffer; YUV
        // goes straight from the SDI input to the frame buffer.
        if (rgb) {
            router.AddConnection(kConverterInputs[link](), ntv2SdiInputCrosspoint(link));
            router.AddConnection(kFrameBufferInputs[link](), ntv2CscCrosspoint(link, true));
        } else {
            router.AddConnection(kFrameBufferInputs[link](), ntv2SdiInputCrosspoint(link));
        }
    }
    // One channel shares the card with the others; the four links of a 4K picture own theirs.
    return m_card.ApplySignalRoute(router, m_4KMode);
}

void AJABaseInputSrc::initAutoCirculate()
{
    // Also called by startAutoCirculate() whenever it finds the ring disabled, so it has to work
    // repeatedly on a configured channel.
    m_card.AutoCirculateStop(m_channel, false);
    const NTV2AudioSystem audioSystem = m_audioEnabled ? m_audioSystem : kNTV2AudioSystemNone;
    m_card.AutoCirculateInitForInput(m_channel, 8, audioSystem, 1, 1);
    m_records->transfer.SetFrameBufferFormat(m_frameBufferFormat);
}

void AJABaseInputSrc::initAutoCirculate4K()
{
    m_records->transfer4K = AUTOCIRCULATE_TRANSFER_STRUCT{};
    m_records->status4K = AUTOCIRCULATE_TRANSFER_STATUS_STRUCT{};
    static constexpr NTV2Crosspoint kLinks0[4] = {2, 3, 8, 9};
    static constexpr NTV2Crosspoint kLinks4[4] = {14, 15, 16, 17};
    // Channel 4 uses the second set, so its ring is addressed as crosspoint 14; channel 0 uses
    // crosspoint 2. The four links are stopped one by one, but later start, status and transfer
    // calls name just the first.
    const NTV2Crosspoint* links = m_channel == 4 ? kLinks4 : kLinks0;
    for (int i = 0; i < 4; ++i)
        m_card.StopAutoCirculate(links[i]);
    m_records->crosspoint = links[0];

    // Holds the settings that stay the same between frames; transfer() fills in the buffer
    // pointers and sizes again for each one.
    AUTOCIRCULATE_TRANSFER_STRUCT& record = m_records->transfer4K;
    record.channelSpec = m_records->crosspoint;
    record.videoBufferSize = m_videoSize;
    record.audioBufferSize = m_audioSize;
    record.frameBufferFormat = m_frameBufferFormat;
    record.videoDmaOffset = 0;
    record.frameRepeatCount = 1;
    record.desiredFrame = -1;
    record.bothFields = 1;
    m_card.InitAutoCirculate(m_records->crosspoint, 0, 4, 1, m_audioSystem, m_audioEnabled, true, false, false,
                             false, false, false, false);
}

int32_t AJABaseInputSrc::start()
{
    if (m_running) {
        log("thread already running");
        return TSY_E_FAIL;
    }
    m_threadName = m_name + "[" + std::to_string(deviceIndex()) + ":" + std::to_string(inputIndex()) + "]";
    // Reset before the thread exists: a signal left from an earlier run would end the wait below
    // too soon, and a reset after the launch could erase the new one.
    m_started.reset();
    m_quit = false;
    m_thread = startNamedThread(m_threadName.c_str(), &AJABaseInputSrc::captureEntry, this, nullptr);
    if (!m_thread) {
        log("cannot start the capture thread");
        return TSY_E_FAIL;
    }
    m_started.wait(TSY_INFINITE);
    m_running = true;
    return 0;
}

int32_t AJABaseInputSrc::stop()
{
    if (m_running && m_thread) {
        // Set before the join, or the loop would never end. The loop tests it once per pass, so
        // this may wait out a vertical interrupt. When nothing is running the call does nothing,
        // which lets the destructor call it after an explicit stop.
        m_quit = true;
        m_thread.join();
        m_running = false;
    }
    return 0;
}

bool AJABaseInputSrc::getDetectedFormat(DetectedFormat& format) const
{
    std::lock_guard lock(m_lock);
    // Without a detection the caller's record is overwritten with a default one, so no stale
    // format survives.
    format = m_formatDetected ? m_detectedFormat : DetectedFormat{};
    return m_formatDetected;
}
