/*
 * Configures the card channels, audio path and allocators for a source, and controls the lifetime
 * of its capture thread. open attaches all channels, stores the settings, then runs setupChannels
 * and setupAudio, which both read those settings. start launches captureLoop through threadEntry
 * and waits until it is up; stop requests the end and joins. close stops first, then detaches the
 * cards and clears what open and the capture built up. The derived source is reached through
 * m_owner, whose hooks supply its name and react to the finished channel set-up.
 */
#include "input/BluefishBaseInputSrcImpl.h"

#include "input/BluefishFrameAssembly.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"
#include "utils/Syscfg.h"
#include "videoio/BluefishConversions.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <cstdio>

namespace {

// One size serves the decoder's output, the scratch buffer and each audio allocator chunk, so a
// full decoded block fits in any of them.
constexpr size_t kAudioBufferBytes = 256256;
constexpr size_t kAllocatorChunks = 8;
constexpr size_t kAllocatorAlignment = 4096;
constexpr uint32_t kRawVideoTypeArri = 34;
// Marks that no card audio port was chosen, which makes setupAudio leave out the HANC
// configuration.
constexpr uint32_t kAudioPortNotSet = 10;
constexpr uint32_t kMaxAudioChannels = 16;

// The analog audio input code of the settings.
constexpr int32_t kAudioAnalog = 8;

// The AES, SDI and analog codes do not overlap, so an input takes at most one branch in
// setupAudio. A code in none of them leaves the port unset.
bool isAesInput(int32_t input) { return input == 4 || input == 5 || input == 7; }
bool isSdiInput(int32_t input) { return input == 1 || input == 2 || input == 6; }

bool isHighRate(int32_t frameRate) { return frameRate == 6 || frameRate == 7 || frameRate == 8; }

} // namespace

BluefishBaseInputSrcImpl::BluefishBaseInputSrcImpl(BluefishBaseInputSrc& owner,
                                                   std::vector<BluefishChannelConfig> channels,
                                                   std::shared_ptr<TessarayAllocator> videoAllocator,
                                                   std::shared_ptr<TessarayAllocator> audioAllocator, bool fifoCapture)
    : m_owner(owner)
    , m_fifoCapture(fifoCapture)
    , m_configs(std::move(channels))
    , m_analogChain(uint32_t(owner.inputIndex()))
    , m_videoAllocator(std::move(videoAllocator))
    , m_audioAllocator(std::move(audioAllocator))
    , m_videoEngine(fifoCapture ? 4 : 0)
    , m_vancBuffer(kBlueVancBufferBytes)
    , m_hancBuffer(kBlueHancBufferBytes / 4)
    , m_decodedAudio(kAudioBufferBytes)
    , m_audioScratch(kAudioBufferBytes)
{
    // Channel i belongs to configuration i throughout this class, so the two vectors must keep the
    // same length and order.
    for (size_t i = 0; i < m_configs.size(); ++i)
        m_channels.push_back(std::make_unique<BluefishCardChannel>());
}

BluefishBaseInputSrcImpl::~BluefishBaseInputSrcImpl()
{
    // An owner that forgot to stop must not leave the thread running on freed state.
    stop();
    // The analog engine was given a pointer to this object, which must be withdrawn before the
    // object goes. After a close the engine pointer is already empty and nothing is removed twice.
    if (m_analogEngine)
        m_analogEngine->removeSource(m_analogDevice, this);
}

// The name comes from a pure virtual method of the owner, so this must not be called while only
// the owner's base part exists, as in its constructor or destructor. Text beyond the 1024-byte
// buffer is cut off.
void BluefishBaseInputSrcImpl::log(const char* format, ...) const
{
    char text[1024];
    const int prefix = std::snprintf(text, sizeof text, "%s[%d:%d]: ", m_owner.sourceName(),
                                     int(m_owner.deviceIndex()), int(m_owner.inputIndex()));
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + prefix, sizeof text - size_t(prefix), format, args);
    va_end(args);
    DbgWriteLine(text, 0, 0, __FILE__, __LINE__);
}

std::string BluefishBaseInputSrcImpl::threadName() const
{
    return std::string(m_owner.sourceName()) + "[" + std::to_string(m_owner.deviceIndex()) + ":" +
           std::to_string(m_owner.inputIndex()) + "]";
}

int32_t BluefishBaseInputSrcImpl::open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink)
{
    m_sink = sink;
    // All card objects are checked before the first attach, so a missing one ends open with no
    // card touched.
    for (const auto& channel : m_channels) {
        if (!channel->hasCard()) {
            log("Error: Bluefish sdk is null");
            return TSY_E_FAIL;
        }
    }
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i]->attach(m_configs[i].cardIndex) != 0) {
            log("device attach failed");
            return TSY_E_FAIL;
        }
    }
    m_cardType = m_channels.empty() ? 0 : m_channels[0]->cardType(m_configs[0].cardIndex);
    // The copy must precede both set-up calls, which take no settings argument and read
    // m_settings.
    m_settings = settings;
    setupChannels();
    const int32_t audio = setupAudio();
    if (audio != 0) {
        log("init audio failed");
        // The cards are attached by now, so a refused audio set-up has to release them before the
        // error is returned.
        resetRawVideoTypeAndDetach();
        return audio;
    }

    m_threadName = threadName();
    // Negative heights or pitches are raised to zero before the conversion, since as size_t they
    // would turn into huge sizes. A height of 1080 with a pitch of 5120 gives chunks of 5,529,600
    // bytes.
    const size_t videoChunk = size_t(std::max(m_settings.height, 0)) *
                              size_t(std::max(getPitch(m_settings.pixelFormat, m_settings.width, false), 0));
    auto video = std::make_shared<TessarayMediaAllocator>(videoChunk, kAllocatorAlignment, kAllocatorChunks);
    video->setName(m_threadName + " VideoAlloc");
    auto audioAllocator =
        std::make_shared<TessarayMediaAllocator>(kAudioBufferBytes, kAllocatorAlignment, kAllocatorChunks);
    audioAllocator->setName(m_threadName + " AudioAlloc");
    // These replace the allocators given to the constructor, so from the first successful open on
    // the source works with its own.
    m_videoAllocator = std::move(video);
    m_audioAllocator = std::move(audioAllocator);

    // The timecode device is optional; close tests for it in the same way.
    if (auto device = m_owner.channelTimecodeDevice())
        device->open({m_settings.frameRate, m_settings.interlaced, 5});
    m_open = true;
    m_hadSignal = false;
    return 0;
}

// Configures every channel first, then reads sync and geometry once, from the first channel and
// the common mode. With no channels the geometry stays as it was and the owner's hook is not
// called.
void BluefishBaseInputSrcImpl::setupChannels()
{
    m_videoMode = getBluefishVideoMode(m_settings.resolution, m_settings.frameRate, false);
    m_memoryFormat = getBluefishMemoryFormat(m_settings.pixelFormat);
    const int32_t pixelFormat = m_settings.pixelFormat;
    // The link type the capture should expect depends on the format first. RGB gives 1 in the
    // dual-link system configuration and 3 otherwise. For other formats, frame rate code 7 with
    // resolution 5 gives 2, while the same rate with resolution 4 gives 1.
    if (pixelFormat == TsyPixelFormat::RGB10 || pixelFormat == TsyPixelFormat::RGB12)
        m_expectedLinkType = getSyscfg() == kSyscfgDualLink ? 1 : 3;
    else
        m_expectedLinkType = isHighRate(m_settings.frameRate) && m_settings.resolution > 4 ? 2 : 1;
    for (size_t i = 0; i < m_channels.size(); ++i)
        setupChannel(*m_channels[i], m_configs[i]);
    if (m_channels.empty())
        return;
    BluefishCardChannel& reference = *m_channels[0];
    // The bound starts at zero so that a query that writes nothing cannot leave the value of an
    // earlier open.
    m_videoModeBound = 0;
    reference.queryProperty(bpModeBound, m_videoModeBound);
    // This holds up open until the wait returns, and gives the capture loop the field count it
    // compares against first.
    reference.waitInputSync(m_updateFormat, m_fieldCountPrevious);
    m_linePixels = BlueVelvetLinePixels(m_videoMode);
    m_frameLines = BlueVelvetFrameLines(m_videoMode, m_updateFormat);
    m_lineBytes = BlueVelvetLineBytes(m_videoMode, m_memoryFormat);
    // This is the card's own buffer size for a frame, which need not equal lines times line bytes.
    m_frameBytes = BlueVelvetGolden(m_videoMode, m_memoryFormat, m_updateFormat);
    // Called last so that the owner can already use the final mode and geometry.
    m_owner.onChannelsConfigured();
}

// Nothing here fails the open: a refused property is at most logged, and the remaining ones are
// still written. The default channels are set first because most later properties name no channel.
void BluefishBaseInputSrcImpl::setupChannel(BluefishCardChannel& channel, const BluefishChannelConfig& config)
{
    int32_t err = channel.setProperty(bpDefaultInputChannel, config.inputChannel);
    if (err)
        log("Failed to set default input channel to %u, err=%d", config.inputChannel, err);
    err = channel.setProperty(bpDefaultOutputChannel, config.outputChannel);
    if (err)
        log("Failed to set default output channel to %u, err=%d", config.outputChannel, err);
    err = channel.stopFifo();
    if (err)
        log("Failed to stop video capture on input %u, err=%d", config.inputChannel, err);

    const int32_t pixelFormat = m_settings.pixelFormat;
    const bool rgb = pixelFormat == TsyPixelFormat::RGB10 || pixelFormat == TsyPixelFormat::RGB12;
    const uint32_t range = m_settings.inputRange == 1 ? 1 : 0;
    if (config.dualLink == 1)
        log("Enabling dual link...");
    // RGB formats use dual link even when the channel record does not ask for it. The other branch
    // writes zeros explicitly, so a channel used for RGB before does not keep its dual-link set-up
    // or input range.
    if (config.dualLink == 1 || rgb) {
        channel.setProperty(bpDualLinkInput, 1);
        channel.setProperty(bpDualLinkInputSignalFormat, pixelFormat == TsyPixelFormat::RGB12 ? 4 : 1);
        channel.setProperty(bpInputSignalConfig, 0x400000);
        channel.setProperty(bpInputRange, range);
    } else {
        channel.setProperty(bpDualLinkInput, 0);
        channel.setProperty(bpInputSignalConfig, 0);
        channel.setProperty(bpInputRange, 0);
    }
    for (const BluefishCrosspoint& point : config.crosspoints)
        channel.setProperty(bpCrosspoint, point.link << 16 | (point.destination & 0xFF) << 8 | (point.source & 0xFF));
    for (const BluefishAudioRoute& route : config.audioRoutes) {
        // Each field is cut to eight bits before packing, so an AES channel of 0x105 becomes 0x05
        // and does not alter the routing type above it.
        const uint32_t value =
            (route.routingType & 0xFF) << 16 | (route.aesChannel & 0xFF) << 8 | (route.inputAudioChannel & 0xFF);
        if (channel.setProperty(bpInputAudioRoute, value))
            log("Failed to route input audio ch %d to AES ch %d", int(route.inputAudioChannel), int(route.aesChannel));
    }
    err = channel.setProperty(bpInputUpdateFormat, m_updateFormat);
    if (err)
        log("Failed to set update format on input channel %u to %u, err=%d", config.inputChannel, m_updateFormat, err);
    err = channel.setProperty(bpInputMemoryFormat, m_memoryFormat);
    if (err)
        log("Failed to set memory format on input channel %u to %u, err=%d", config.inputChannel, m_memoryFormat, err);
    // The format test comes first, so the property is written only for ARRIRAW.
    // resetRawVideoTypeAndDetach sets it back to 0 when the source lets go of the card.
    if (pixelFormat == TsyPixelFormat::ARRIRAW && channel.setProperty(bpRawVideoType, kRawVideoTypeArri))
        log("Failed to set raw video type to ARRI format on input channel %u", config.inputChannel);
    err = channel.setProperty(bpInputVideoEngine, m_videoEngine);
    if (err)
        log("Failed to set video engine on input channel %u to %u, err=%d", config.inputChannel, m_videoEngine, err);
    const uint32_t sync = getBluefishGenlockSource(m_settings.syncSource);
    err = channel.setProperty(bpInputSyncSource, sync);
    if (err)
        log("Failed to set sync src on input channel %u to %u, err=%d", config.inputChannel, sync, err);
}

// Chooses between AES, analog and SDI, then fills the HANC decode record for the two that arrive
// through the card's audio port. Only a refused port returns an error; having no audio input is a
// success.
int32_t BluefishBaseInputSrcImpl::setupAudio()
{
    m_bytesPerSample = m_settings.audioFrequency == 16 ? 2 : 3;
    m_aesFlag = 0;
    m_audioInputPort = kAudioPortNotSet;
    m_audioChannels = uint32_t(std::clamp(m_settings.numAudioChannels, 0, int32_t(kMaxAudioChannels)));
    const int32_t input = m_settings.audioInput;
    if (isAesInput(input)) {
        m_audioInputPort = 0;
        m_aesFlag = 1;
    } else if (input == kAudioAnalog) {
        m_bytesPerSample = 2;
        // The test keeps the source from being registered twice. The device number is stored apart
        // from the settings because the removal must name the device used here, even after the
        // settings have changed.
        if (!m_analogEngine) {
            m_analogEngine = analogAudioEngine();
            m_analogDevice = m_settings.analogAudioSource;
            if (m_analogEngine)
                m_analogEngine->addSource(m_analogDevice, this);
        }
    } else if (isSdiInput(input)) {
        m_audioInputPort = 2;
    }
    // The delay line depends on the channel count, so it is rebuilt only after that has been
    // clamped.
    recreateDelayLine();
    m_hancRecord = {};
    // Analog audio does not come from the HANC data, so its record stays empty, as it does when no
    // input is chosen.
    if (m_audioInputPort == kAudioPortNotSet || input == kAudioAnalog)
        return 0;
    if (!m_channels.empty() && m_channels[0]->setProperty(bpInputAudioPort, m_audioInputPort)) {
        log("Unable to set audio input port");
        return TSY_E_FAIL;
    }
    m_channelMask = hancChannelMask(m_audioChannels);
    // The record keeps a raw pointer to this buffer, which must therefore keep its size while
    // decoding can happen.
    m_hancRecord.audioOutput = m_decodedAudio.data();
    m_hancRecord.channelMask = m_channelMask;
    m_hancRecord.sampleType = m_bytesPerSample == 3 ? kHancSample24 : kHancSample16;
    m_hancRecord.aesAudio = m_aesFlag;
    m_hancRecord.maxSamplesPerChannel = kHancMaxSamples;
    // Port 0 is set only for AES inputs, so the Dolby E mask is ignored for SDI.
    if (m_audioInputPort != 0 || m_settings.dolbyEMask == 0)
        return 0;
    const auto mask = uint32_t(m_settings.dolbyEMask);
    log("Enabling AES Dolby E support on channel pairs%s%s%s%s", mask & 1 ? " (1,2)" : "", mask & 2 ? " (3,4)" : "",
        mask & 4 ? " (5,6)" : "", mask & 8 ? " (7,8)" : "");
    if (m_channels[0]->setProperty(bpAesDolbyE, mask))
        log("Failed to enable AES Dolby E support");
    return 0;
}

// Replacing the object discards any audio the old delay line still held.
void BluefishBaseInputSrcImpl::recreateDelayLine()
{
    m_delayLine = std::make_unique<AudioDelayLine>(m_settings.audioDelays, m_audioChannels,
                                                   m_settings.audioFrequency == 16 ? 2 : 3);
}

void BluefishBaseInputSrcImpl::resetRawVideoTypeAndDetach()
{
    // The raw type is cleared on all channels while they are still attached, because a detached
    // object no longer reaches its card.
    for (const auto& channel : m_channels)
        channel->setProperty(bpRawVideoType, 0);
    for (const auto& channel : m_channels)
        channel->detach();
}

int32_t BluefishBaseInputSrcImpl::close()
{
    log("closing...");
    // A capture thread left running would go on over detached card objects.
    stop();
    m_open = false;
    if (auto device = m_owner.channelTimecodeDevice())
        device->close();
    resetRawVideoTypeAndDetach();
    if (m_analogEngine) {
        // The removal must come before the reset, which drops the pointer needed for it. The empty
        // pointer then lets the next open register again.
        m_analogEngine->removeSource(m_analogDevice, this);
        m_analogEngine.reset();
    }
    // From here on everything the capture counted or derived goes back to its starting value, so a
    // reopen cannot compare new field counts or buffers with old ones.
    m_frameCounter = 0;
    m_frameBytes = m_linePixels = m_frameLines = m_lineBytes = 0;
    m_audioChannels = 0;
    m_fifoResyncPending = false;
    m_fifoDropBaseline = 0;
    m_fieldCountNow = m_fieldCountPrevious = 0;
    m_captureBuffer = m_previousBuffer = m_previousButOneBuffer = 0;
    m_audioInputPort = kAudioPortNotSet;
    m_channelMask = 0;
    m_hancRecord = {};
    // Without an allocator, allocVideoBuffer returns an empty pointer until the next open makes a
    // new one.
    m_videoAllocator.reset();
    m_audioAllocator.reset();
    m_sink = nullptr;
    return 0;
}

int32_t BluefishBaseInputSrcImpl::start()
{
    // The handle is tested as well as the flag, so a thread that exists but has not yet been
    // marked running also blocks a second start.
    if (m_running || m_thread) {
        log("thread already running");
        return TSY_E_FAIL;
    }
    m_threadName = threadName();
    // An old started signal would let the wait below pass before the new thread is up, and an old
    // stop request would end its loop at once.
    m_started.reset();
    m_stopRequested = false;
    m_thread = startNamedThread(m_threadName.c_str(), &BluefishBaseInputSrcImpl::threadEntry, this, nullptr);
    if (!m_thread) {
        log("capture thread could not be started");
        return TSY_E_FAIL;
    }
    // There is no timeout, so captureLoop has to signal m_started even when it gives up early.
    m_started.wait(TSY_INFINITE);
    m_running = true;
    return 0;
}

int32_t BluefishBaseInputSrcImpl::stop()
{
    // Without a thread only the flag is cleared, so close and the destructor can both call this.
    // It must not run on the capture thread, which would then wait for itself.
    if (m_thread) {
        m_stopRequested = true;
        m_thread.join();
    }
    m_running = false;
    return 0;
}

// Gives the thread starter the plain function it needs. The object arrives as an untyped pointer
// and must outlive the thread, which the stop in the destructor ensures.
uint32_t BluefishBaseInputSrcImpl::threadEntry(void* impl)
{
    static_cast<BluefishBaseInputSrcImpl*>(impl)->captureLoop();
    return 0;
}

bool BluefishBaseInputSrcImpl::detectedFormat(DetectedFormat& format) const
{
    // Format and validity are read under one lock so that they belong together. The format is
    // filled in even when the result is false, so callers must check the result before using it.
    std::lock_guard<TessarayCritSec> lock(m_detectedLock);
    format = m_detected;
    return m_signalValid;
}

std::shared_ptr<TessarayVideoFrameBuffer> BluefishBaseInputSrcImpl::allocVideoBuffer(uint32_t lines, uint32_t pitch,
                                                                                     uint32_t bytes)
{
    // An empty result stands for both a closed source and a failed allocation, so callers have to
    // test for it.
    if (!m_videoAllocator)
        return {};
    void* block = m_videoAllocator->alloc(bytes);
    if (!block)
        return {};
    try {
        return std::make_shared<TessarayVideoFrameBuffer>(block, lines, pitch, nullptr, true, m_videoAllocator);
    } catch (const std::bad_alloc&) {
        DbgPrint("TessarayVideoFrameBuffer alloc failed", 0, 0, __FILE__, __LINE__);
        // The exception means no frame buffer was made to take over the block, so it is given back
        // here by hand.
        m_videoAllocator->free(block);
        return {};
    }
}

void BluefishBaseInputSrcImpl::startChannelRead(uint32_t index, void* destination, uint32_t bytes)
{
    // An index without a channel throws from at() and does not read beyond the vector. The card
    // buffer is picked when the read starts, so the caller must start it while that buffer is
    // still the current one.
    BluefishCardChannel& channel = *m_channels.at(index);
    channel.startImageRead(destination, bytes, bufferIdForReads(channel));
}

uint32_t BluefishBaseInputSrcImpl::waitChannelRead(uint32_t index)
{
    return m_channels.at(index)->waitImageRead();
}

// The samples go straight into the analog chain without a look at m_running, so they can arrive
// before start or after stop.
void BluefishBaseInputSrcImpl::deliverAnalogAudio(const uint8_t* data, uint32_t bytes)
{
    m_analogChain.push(data, bytes);
}
