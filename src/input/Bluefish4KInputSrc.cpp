/*
 * Opens, configures and runs the capture of one 4K picture that arrives as four quadrants, with
 * all working data in a Bluefish4KInputState that the capture thread shares. open attaches the
 * cards, stores settings and sink, then has initChannels and initAudio program the hardware from
 * them; only after that will start launch the thread. stop asks the thread to quit and joins it,
 * and close relies on stop before it detaches the cards and clears the counters. The configuration
 * is written without a lock, so it must not change while the thread runs.
 */
#include "input/Bluefish4KInputSrc.h"

#include "input/Bluefish4KInputState.h"

#include "utils/AudioCadence.h"
#include "videoio/BluefishConversions.h"

#include <algorithm>
#include <cstring>

namespace {

// Resolution codes of one quadrant, used for the mode lookup; the full picture's code is
// kBluefish4KResolution.
constexpr int32_t kResolution2K = 6;
constexpr int32_t kResolution1080p = 5;



// Any pixel format without a case of its own falls back to memory format 27, so an unknown value
// is not reported here.
uint32_t memoryFormatOf(int32_t pixelFormat)
{
    switch (pixelFormat) {
    case 1: return 8;
    case 2: return 3;
    case 3: return 5;
    case 6: return 15;
    case 7: return 11;
    default: return 27;
    }
}

// Channels 1 to 8 are mask bits 0 to 7, channels 9 to 16 bits 10 to 17.
uint32_t channelMaskOf(uint32_t channels)
{
    // Ten channels set bits 0 to 7, 10 and 11, which gives 0xCFF; sixteen give 0x3FCFF. Zero
    // channels give an empty mask.
    uint32_t mask = 0;
    for (uint32_t channel = 0; channel < channels; ++channel)
        mask |= 1u << (channel < 8 ? channel : channel + 2);
    return mask;
}

} // namespace

// The loops count the member channels, because the channelList parameter has already been moved
// from. Card objects, workers and jobs are made one per channel record, so the same index names
// the same quadrant in all of them. hancBlock holds 32-bit words, hence the division of its byte
// size.
Bluefish4KInputState::Bluefish4KInputState(Bluefish4KInputSrc& source, std::vector<BluefishChannelConfig> channelList,
                                           std::shared_ptr<TessarayAllocator> video,
                                           std::shared_ptr<TessarayAllocator> audio)
    : owner(source)
    , channels(std::move(channelList))
    , videoAllocator(std::move(video))
    , audioAllocator(std::move(audio))
    , hancBlock(kBlueHancBufferBytes / sizeof(uint32_t))
    , pcmBlock(kBluefish4KPcmBytes)
{
    for (size_t i = 0; i < channels.size(); ++i)
        sdks.emplace_back(BlueVelvetFactory4());
    for (size_t i = 0; i < sdks.size(); ++i)
        dmaWorkers.push_back(std::make_unique<SignalledWorker>());
    dmaJobs.resize(sdks.size());
}

Bluefish4KInputSrc::Bluefish4KInputSrc(uint64_t deviceIndex, int32_t channelIndex,
                                       std::vector<BluefishChannelConfig> channels,
                                       std::shared_ptr<TessarayAllocator> videoAllocator,
                                       std::shared_ptr<TessarayAllocator> audioAllocator)
    : TessarayInputSrc(deviceIndex, channelIndex)
    , m_state(std::make_unique<Bluefish4KInputState>(*this, std::move(channels), std::move(videoAllocator),
                                                     std::move(audioAllocator)))
{
}

Bluefish4KInputSrc::~Bluefish4KInputSrc()
{
    // close also stops the thread. The stop that follows then finds running and streaming already
    // false, so it neither joins nor emits a second time.
    if (m_state->open)
        close();
    stop();
}

const std::vector<BluefishChannelConfig>& Bluefish4KInputSrc::channels() const { return m_state->channels; }

namespace {

void detachAll(Bluefish4KInputState& state)
{
    for (auto& card : state.sdks)
        if (card)
            card->Detach();
}

// False when the settings name a mode the cards cannot capture.
bool initChannels(Bluefish4KInputState& state)
{
    // The mode is that of a single quadrant: the 4096-wide setting looks up 2K, and every other
    // resolution looks up 1080.
    const TessarayInputSrcSettings& settings = state.settings;
    state.configuredMode = getBluefishVideoMode(
        settings.resolution == kBluefish4KResolution ? kResolution2K : kResolution1080p, settings.frameRate, false);
    state.memoryFormat = memoryFormatOf(settings.pixelFormat);

    for (size_t i = 0; i < state.sdks.size(); ++i) {
        BlueVelvet4& card = *state.sdks[i];
        const BluefishChannelConfig& channel = state.channels[i];
        // The default channels come first because the format properties further down name no
        // channel themselves. A refused property does not end the set-up; only the mode and frame
        // size test at the end can make this function return false.
        if (const int err = setCardProperty(card, bpDefaultInputChannel, channel.inputChannel))
            BF4K_LOG(state, "Failed to set default input channel to %u, err=%d", channel.inputChannel, err);
        if (const int err = setCardProperty(card, bpDefaultOutputChannel, channel.outputChannel))
            BF4K_LOG(state, "Failed to set default output channel to %u, err=%d", channel.outputChannel, err);
        card.VideoCaptureStop();
        // Pixel format 3 is the one taken over dual link, and the only one for which the input
        // range setting counts. The other branch writes zeros so that nothing from an earlier open
        // with format 3 stays on the card.
        if (settings.pixelFormat == 3) {
            setCardProperty(card, bpDualLinkInput, 1);
            setCardProperty(card, bpDualLinkInputSignalFormat, 1);
            setCardProperty(card, bpInputSignalConfig, 0x400000);
            setCardProperty(card, bpInputRange, settings.inputRange == 1 ? 1 : 0);
        } else {
            setCardProperty(card, bpDualLinkInput, 0);
            setCardProperty(card, bpInputSignalConfig, 0);
            setCardProperty(card, bpInputRange, 0);
        }
        // Three fields share one word: link 1, destination 0x12 and source 0x34 become 0x11234.
        for (const BluefishCrosspoint& crosspoint : channel.crosspoints)
            setCardProperty(card, bpCrosspoint,
                        crosspoint.link << 16 | (crosspoint.destination & 0xFF) << 8 | (crosspoint.source & 0xFF));
        if (const int err = setCardProperty(card, bpInputUpdateFormat, state.updateFormat))
            BF4K_LOG(state, "Failed to set update format on input channel %u to %u, err=%d", channel.inputChannel,
                     state.updateFormat, err);
        if (const int err = setCardProperty(card, bpInputMemoryFormat, state.memoryFormat))
            BF4K_LOG(state, "Failed to set memory format on input channel %u to %u, err=%d", channel.inputChannel,
                     state.memoryFormat, err);
        if (const int err = setCardProperty(card, bpInputVideoEngine, state.videoEngine))
            BF4K_LOG(state, "Failed to set video engine on input channel %u to %u, err=%d", channel.inputChannel,
                     state.videoEngine, err);
        for (const BluefishAudioRoute& route : channel.audioRoutes) {
            // Routing type 1, AES channel 2 and input channel 3 are packed as 0x010203. The masks
            // keep a wide value from spilling into the field beside it.
            const uint32_t value = (route.routingType & 0xFF) << 16 | (route.aesChannel & 0xFF) << 8 |
                                   (route.inputAudioChannel & 0xFF);
            if (setCardProperty(card, bpInputAudioRoute, value) != 0)
                BF4K_LOG(state, "Failed to route input audio ch %d to AES ch %d", int(route.inputAudioChannel),
                         int(route.aesChannel));
        }
    }

    // The first card stands for all four here. Its mode bound is the first value that is no longer
    // a valid mode, and the sync wait, which holds up open until it returns, gives the capture
    // thread a field count to start from.
    BlueVelvet4& first = *state.sdks[0];
    state.invalidMode = queryCardProperty(first, bpModeBound);
    first.WaitVideoInputSync(1, state.previousFieldCount);

    Bluefish4KGeometry& g = state.geometry;
    g.linePixels = BlueVelvetLinePixels(state.configuredMode);
    g.frameLines = BlueVelvetFrameLines(state.configuredMode, state.updateFormat);
    g.lineBytes = BlueVelvetLineBytes(state.configuredMode, state.memoryFormat);
    g.golden = BlueVelvetGolden(state.configuredMode, state.memoryFormat, state.updateFormat);
    // The quadrant size is the plain product and not golden, so the four quadrants fill the frame
    // without padding. With 1080 lines of 5120 bytes a quadrant has 5,529,600 bytes, the pitch is
    // 10,240 and the frame has 22,118,400 bytes.
    g.quadrantBytes = g.frameLines * g.lineBytes;
    g.width = 2 * g.linePixels;
    g.lines = 2 * g.frameLines;
    g.pitch = 2 * g.lineBytes;
    g.frameBytes = 4 * g.quadrantBytes;
    for (auto& card : state.sdks) {
        // The destination pitch is twice the line length, so each transferred line skips the half
        // that belongs to the neighbouring quadrant. Each card object needs these values, since
        // each one moves its own quadrant.
        setCardProperty(*card, bpDmaLineBytes, g.lineBytes);
        setCardProperty(*card, bpDmaLines, g.frameLines);
        setCardProperty(*card, bpDmaDestinationPitch, g.pitch);
    }
    // Without a valid mode the capture thread would wait for a signal that can never match.
    return state.configuredMode < state.invalidMode && g.frameBytes != 0;
}

// Audio is taken from the first card only. An input that is not handled here succeeds with zero
// channels; false is returned only when the card refuses the audio port.
bool initAudio(Bluefish4KInputState& state)
{
    const TessarayInputSrcSettings& settings = state.settings;
    // A reopen without audio must not keep the channels of the open before.
    state.audioChannels = 0;
    state.aesInput = false;
    switch (settings.audioInput) {
    case 1:
    case 2:
    case 6: state.audioInputPort = 2; break;
    case 4:
    case 5:
    case 7:
        state.audioInputPort = 0;
        state.aesInput = true;
        break;
    default: state.audioInputPort = 10; return true; // balanced, analog or off: no audio here
    }
    if (setCardProperty(*state.sdks[0], bpInputAudioPort, state.audioInputPort) != 0) {
        BF4K_LOG(state, "Unable to set audio input port");
        return false;
    }
    // The clamp keeps the count within the sixteen channels the mask can express: a setting of 20
    // becomes 16 and a negative one becomes 0.
    state.audioChannels = uint32_t(std::clamp(settings.numAudioChannels, 0, 16));
    state.channelMask = channelMaskOf(state.audioChannels);
    // Three bytes per sample, so sixteen channels need 16 x 3 x 2002 = 96,096 bytes, which fits in
    // pcmBlock.
    state.audioBufferBytes = state.audioChannels * 3 * 2002;

    // Starting from an empty record drops the values of the last open. The record then holds a raw
    // pointer into pcmBlock, so that vector must not be resized while the record is in use.
    state.decodeRecord = HancDecodeRecord{};
    state.decodeRecord.audioOutput = state.pcmBlock.data();
    state.decodeRecord.channelMask = state.channelMask;
    state.decodeRecord.sampleType = kHancSample24;
    state.decodeRecord.aesAudio = state.aesInput ? 1 : 0;
    state.decodeRecord.reserved160 = 0;
    state.decodeRecord.maxSamplesPerChannel = getNominalAudioSamplesPerFrame(settings.frameRate, settings.interlaced);

    if (state.aesInput && settings.dolbyEMask != 0) {
        // Each mask bit stands for one channel pair; a mask of 5 logs " (1,2) (5,6)". A clear bit
        // gives an empty text, so the four format arguments are always filled.
        const auto pair = [&](int bit, const char* text) { return settings.dolbyEMask & (1 << bit) ? text : ""; };
        BF4K_LOG(state, "Enabling AES Dolby E support on channel pairs%s%s%s%s", pair(0, " (1,2)"), pair(1, " (3,4)"),
                 pair(2, " (5,6)"), pair(3, " (7,8)"));
        if (setCardProperty(*state.sdks[0], bpAesDolbyE, uint32_t(settings.dolbyEMask)) != 0)
            BF4K_LOG(state, "Failed to enable AES Dolby E support");
    }
    return true;
}

} // namespace

// The open flag is set last, so start refuses to run until the cards and audio are configured. A
// failure in the channel or audio set-up detaches the cards before returning.
int32_t Bluefish4KInputSrc::open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink)
{
    Bluefish4KInputState& state = *m_state;
    if (state.sdks.size() < kBluefish4KQuadrants || state.channels.size() < kBluefish4KQuadrants) {
        BF4K_LOG(state, "Error: Bluefish sdk count should be 4");
        return TSY_E_FAIL;
    }
    for (size_t i = 0; i < kBluefish4KQuadrants; ++i)
        if (!state.sdks[i]) {
            BF4K_LOG(state, "Error: Bluefish sdk is null");
            return TSY_E_FAIL;
        }
    for (size_t i = 0; i < state.sdks.size(); ++i)
        if (state.sdks[i]->Attach(int32_t(state.channels[i].cardIndex), 0) != 0) {
            BF4K_LOG(state, "Cannot attach to device");
            return TSY_E_FAIL;
        }
    state.cardType = uint32_t(state.sdks[0]->QueryCardType(int32_t(state.channels[0].cardIndex)));
    // Both set-up functions read state.settings, so the copy must be made before they are called.
    state.settings = settings;
    state.sink = sink;
    if (!initChannels(state)) {
        BF4K_LOG(state, "init channels failed");
        detachAll(state);
        return TSY_E_FAIL;
    }
    if (!initAudio(state)) {
        BF4K_LOG(state, "init audio failed");
        detachAll(state);
        return TSY_E_FAIL;
    }
    state.open = true;
    return 0;
}

// The settings are left in place, so settings() goes on returning those of the last open. The
// counters and buffer indices go back to zero so that the next open does not continue from old
// card positions.
int32_t Bluefish4KInputSrc::close()
{
    Bluefish4KInputState& state = *m_state;
    // The capture thread uses the cards and the sink until it ends.
    stop();
    state.open = false;
    detachAll(state);
    state.geometry = {};
    state.fieldCount = state.previousFieldCount = 0;
    state.nextBuffer = state.capturingBuffer = state.completedBuffer = 0;
    state.channelMask = 0;
    state.decodeRecord = HancDecodeRecord{};
    state.frameCounter = 0;
    state.sink = nullptr;
    return 0;
}

// A second start is refused while running is set, and a source that is not open gets its own error
// code.
int32_t Bluefish4KInputSrc::start()
{
    Bluefish4KInputState& state = *m_state;
    if (state.running) {
        BF4K_LOG(state, "thread already running");
        return TSY_E_FAIL;
    }
    if (!state.open)
        return TSY_E_INPUT_NOT_OPEN;
    state.threadName =
        "bf4kInputThread[" + std::to_string(deviceIndex()) + ":" + std::to_string(inputIndex()) + "]";
    // Both are cleared before the thread exists: an old started signal would end the wait below
    // too early, and a quit left over from the last stop would end the new thread at once.
    state.started.reset();
    state.quit = false;
    state.thread = startNamedThread(state.threadName.c_str(), &runBluefish4KCapture, &state, nullptr);
    if (!state.thread)
        return TSY_E_FAIL;
    // This wait has no timeout, so the thread body must signal started on every path, or the
    // caller hangs here.
    state.started.wait(TSY_INFINITE);
    state.running = true;
    return 0;
}

// This must not be called from the capture thread, and so not from a sink callback either, because
// the thread would join itself. Repeated calls are harmless: the join needs running, and the
// exchange lets streamingChanged go out only once per streaming period.
int32_t Bluefish4KInputSrc::stop()
{
    Bluefish4KInputState& state = *m_state;
    if (state.running && state.thread) {
        state.quit = true;
        state.thread.join();
        state.running = false;
    }
    // No frame comes after a stop, whatever the signal does.
    if (state.streaming.exchange(false))
        emit streamingChanged();
    return 0;
}

bool Bluefish4KInputSrc::isStreaming() const { return m_state->streaming; }
bool Bluefish4KInputSrc::isStarted() const { return m_state->running; }
bool Bluefish4KInputSrc::isOpen() const { return m_state->open; }
// The pointer leads into the state itself, so the next open changes what it shows, and it ends
// with the source.
const TessarayInputSrcSettings* Bluefish4KInputSrc::settings() const { return &m_state->settings; }

bool Bluefish4KInputSrc::getDetectedFormat(DetectedFormat& format) const
{
    // The lock keeps the flag and the format a matching pair. Without a detected signal the
    // caller's format is still overwritten, with kBluefish4KNoFormat.
    std::lock_guard guard(m_state->lock);
    format = m_state->formatDetected ? m_state->detectedFormat : kBluefish4KNoFormat;
    return m_state->formatDetected;
}
