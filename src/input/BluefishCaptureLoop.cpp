// The capture thread of a Bluefish444 input source: one iteration per input frame. Each
// iteration delivers the frame built in the previous one, detects the signal, captures the
// current frame into host buffers (or queues a replacement when the signal is missing or does
// not match the settings) and builds the frame of the pair captured one iteration earlier.

#include "input/BluefishBaseInputSrcImpl.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "input/BluefishFrameAssembly.h"
#include "input/SignalLossBehavior.h"
#include "utils/AudioCadence.h"
#include "utils/FrameRate.h"
#include "utils/PixelValues.h"
#include "video/RgbBufferFunctions.h"
#include "videoio/BluefishConversions.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Number of frames sendFillerFrames puts out in one go, in the iteration after badFrame has ended
// a stream.
constexpr uint32_t kFillerFrames = 6;
// One of the values of readSignalLossBehavior. In badFrame 0 ends the stream for the sink, other
// values carry on with replacement frames, and 2 repeats the last picture where the rest show
// black.
constexpr int32_t kHoldLastFrame = 2;

// The card modes a settings format accepts besides its own two (segmented and not).
bool modeFitsSettings(uint32_t mode, int32_t resolution, int32_t rate)
{
    // The two lookups cover the segmented and non-segmented card mode of the same format. The
    // switch below adds modes by number: for resolution 5 at rate 2 mode 8 also passes, while mode
    // 9 needs rate 3.
    if (mode == getBluefishVideoMode(resolution, rate, true) || mode == getBluefishVideoMode(resolution, rate, false))
        return true;
    switch (resolution) {
    case 5: // 1080p at 25, 29.97 and 30
        return (mode == 8 && rate == 2) || (mode == 9 && rate == 3) || (mode == 10 && rate == 4);
    case 4: // 1080i at 50, 59.94 and 60
        return (mode == 11 && rate == 5) || (mode == 12 && rate == 6) || (mode == 13 && rate == 7);
    // These resolutions accept one extra mode whatever the rate, unlike the cases above, which tie
    // each mode to its rate.
    case 0:
    case 2:
        return mode == 1;
    case 1:
    case 8:
        return mode == 0;
    default:
        return false;
    }
}

} // namespace

// A picture takes three iterations to get out: captured and queued in the first, taken and built
// into m_pending in the second, handed to the sink at the top of the third. The card timecodes
// travel with the pair, while the iteration timecodes in a frame are those of the iteration that
// builds it.
void BluefishBaseInputSrcImpl::captureLoop()
{
    m_started.set();
    m_captions.reset();
    if (m_fifoCapture)
        startFifo();
    else
        primeFrameStores();
    m_frameCounter = 0;
    m_lastAudioWarning = ~0u;
    const double fps = frameRateToFps(m_settings.frameRate, m_settings.interlaced);
    // Rounded to the nearest millisecond: 25 fps gives 40, 29.97 gives 33. An unknown rate leaves
    // 0, which waitForSync raises to 1 before sleeping.
    m_frameMs = fps > 0 ? uint32_t(1000.0 / fps + 0.5) : 0;
    m_pending.reset();
    m_hold.reset();
    m_filler = false;
    m_captureQueue.clear();

    while (!m_stopRequested) {
        const bool ok = waitForNextFrame();
        const IterationTimecodes timecodes = readIterationTimecodes();
        // A failed wait means a stop request, a lost card or channels that can't be aligned. The
        // frame built earlier is discarded undelivered and nothing is captured in this iteration.
        if (!ok) {
            m_pending.reset();
            continue;
        }
        // Only frames with a picture are delivered: the capture engine ends a recording at a
        // frame without one.
        uint64_t fillerStart = 0;
        TessarayTimecode lastExternal;
        if (m_pending) {
            // The id and the external timecode must be read before the frame is moved to the sink;
            // fillers continue from both.
            fillerStart = m_pending->frameId() + 1;
            lastExternal = m_pending->getTimecode(TimecodeSourceExtLtc);
            m_sink->receive(std::move(m_pending));
            m_pending.reset();
        }
        if (m_filler)
            sendFillerFrames(fillerStart, timecodes, lastExternal);
        // Frame stores need a capture order for each frame. With the FIFO, frames are picked up
        // through fetchFrameInfo instead.
        if (!m_fifoCapture)
            issueFrameStoreCapture();

        QueuedFrame taken;
        bool tookPair = false;
        // Taking comes before goodFrame or badFrame queues its own pair. The other way round, an
        // empty queue would hand back the pair just captured and the one-iteration delay would be
        // lost.
        if (!m_captureQueue.empty()) {
            taken = std::move(m_captureQueue.front());
            m_captureQueue.pop_front();
            tookPair = true;
            m_owner.onQueuedPairTaken(taken.pair);
        }
        // Call this once per iteration: through detectSignal it also starts or stops the FIFO and
        // refreshes m_signalValid, which badFrame uses to tell a wrong format from no signal.
        if (signalMatchesSettings()) {
            if (!goodFrame(taken, tookPair, timecodes))
                continue;
        } else {
            badFrame(taken, tookPair, m_signalValid);
        }
        // A pair without a picture builds no frame and uses up no frame number.
        if (tookPair && taken.pair.video) {
            m_owner.onBeforeFrameBuild();
            m_pending = std::make_shared<TessarayFrame>(m_frameCounter, taken.pair.video, taken.pair.audio);
            fillFrame(*m_pending, timecodes, taken.card);
            // Once the stream is lost m_streaming is false, so replacement pictures don't displace
            // the held one. The hold shares its buffer with the frame going to the sink and may go
            // out again in several frames, so it must not be written to.
            if (readSignalLossBehavior() == kHoldLastFrame && m_streaming)
                m_hold = taken.pair.video;
            ++m_frameCounter;
        }
        if (!m_fifoCapture || !m_fifoRunning)
            rotateCaptureBuffers();
        // The next iteration compares its field count with this one to find frame-store drops.
        m_fieldCountPrevious = m_fieldCountNow;
    }
    if (m_fifoCapture && m_fifoRunning)
        stopFifo();
    m_pending.reset();
    m_hold.reset();
    m_captureQueue.clear();
}

// Reads what the card sees, publishes it for detectedFormat and returns whether it is usable. All
// channels must report the same mode, since together they carry one picture; the first that
// differs makes the whole signal invalid and ends the loop.
bool BluefishBaseInputSrcImpl::detectSignal(uint32_t& mode, uint32_t& linkType)
{
    BluefishCardChannel& reference = *m_channels[0];
    uint32_t genlock = 0;
    reference.queryProperty(bpGenlockStatus, genlock);
    if ((genlock != 0) != m_genlocked) {
        m_genlocked = genlock != 0;
        emit m_owner.genlockedChanged();
    }

    bool valid = true;
    uint32_t referenceMode = 0;
    for (size_t i = 0; i < m_channels.size() && valid; ++i) {
        uint32_t channelMode = 0;
        // A running FIFO already delivered the mode with the frame's info, so it describes the
        // very frame about to be read; otherwise the card is asked for its current input.
        if (m_fifoRunning)
            channelMode = m_channels[i]->frameInfo().videoMode;
        else
            m_channels[i]->queryProperty(bpInputVideoMode, channelMode);
        if (i == 0) {
            referenceMode = channelMode;
            valid = channelMode < m_videoModeBound;
        } else {
            valid = channelMode == referenceMode;
        }
    }
    linkType = 0;
    if (valid) {
        linkType = m_configs[0].channelId;
        reference.queryProperty(bpInputLinkType, linkType);
        mode = m_owner.mapVideoMode(referenceMode);
        // Checked a second time because the owner's mapping may turn a valid card mode into one
        // out of range.
        valid = mode < m_videoModeBound;
    }
    {
        // getDetectedFormat reads these fields from another thread, so they change together under
        // the lock.
        std::lock_guard<TessarayCritSec> lock(m_detectedLock);
        if (valid) {
            m_detected.resolution = getResolutionFromBluefishVideoMode(mode);
            m_detected.frameRate = getFramerateFromBluefishVideoMode(mode);
            const int32_t pixelFormat = m_settings.pixelFormat;
            if (linkType == 3 && pixelFormat != TsyPixelFormat::RGB12 && pixelFormat != TsyPixelFormat::RGB10)
                m_detected.pixelFormat = TsyPixelFormat::RGB12;
            else if (linkType == 2 && pixelFormat != TsyPixelFormat::YUV8 && pixelFormat != TsyPixelFormat::YUV10)
                m_detected.pixelFormat = TsyPixelFormat::YUV10;
            else
                m_detected.pixelFormat = TsyPixelFormat::YUV8;
        } else {
            m_detected = DetectedFormat{};
            mode = m_videoModeBound;
        }
    }
    m_signalValid = valid;

    // The FIFO is stopped when the signal goes and started again when it returns. For that time
    // m_fifoRunning is false although m_fifoCapture is true, so code choosing buffers or counting
    // drops must test m_fifoRunning.
    if (m_fifoCapture && !valid && m_fifoRunning) {
        m_fifoResyncPending = false;
        m_fieldCountNow = m_fieldCountPrevious = 0;
        stopFifo();
        reference.waitInputSync(m_updateFormat, m_fieldCountNow);
        reference.waitInputSync(m_updateFormat, m_fieldCountNow);
    } else if (m_fifoCapture && valid && !m_fifoRunning) {
        startFifo();
    }
    return valid;
}

bool BluefishBaseInputSrcImpl::signalMatchesSettings()
{
    uint32_t mode = 0;
    uint32_t linkType = 0;
    if (!detectSignal(mode, linkType))
        return false;
    return linkType == m_expectedLinkType && modeFitsSettings(mode, m_settings.resolution, m_settings.frameRate);
}

void BluefishBaseInputSrcImpl::startFifo()
{
    BluefishCardChannel& reference = *m_channels[0];
    m_fifoResyncPending = false;
    m_fieldCountNow = m_fieldCountPrevious = 0;
    m_captureBuffer = m_previousBuffer = m_previousButOneBuffer = 0;
    // Drop counting starts from zero with each start; checkDrops works with the difference from
    // this value.
    m_fifoDropBaseline = 0;
    reference.waitInputSync(m_updateFormat, m_fieldCountNow);
    if (m_fifoRunning) {
        for (const auto& channel : m_channels)
            channel->setProperty(bpFifoRestart, 0);
    }
    reference.waitInputSync(m_updateFormat, m_fieldCountNow);
    bool started = true;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i]->startFifo() != 0) {
            log("Error: FIFO start failed for ch %u", unsigned(i));
            // Stops every channel, including those already started, so that they don't run on
            // while another stands still. m_fifoRunning stays false, and detectSignal tries again
            // at the next valid signal.
            stopFifo();
            started = false;
            break;
        }
    }
    if (started) {
        m_fifoRunning = true;
        log("FIFO started!");
    }
    // Makes waitForNextFrame wait for a sync before it first asks the FIFO for a frame.
    m_fifoResyncPending = true;
}

void BluefishBaseInputSrcImpl::stopFifo()
{
    for (const auto& channel : m_channels)
        channel->stopFifo();
    m_fifoRunning = false;
    log("FIFO stopped!");
}

// Puts two captures under way before the loop starts. Both go to buffer 0, which is also the one
// read until the rotation has moved on, so the first reads find a captured frame there.
void BluefishBaseInputSrcImpl::primeFrameStores()
{
    BluefishCardChannel& reference = *m_channels[0];
    m_fifoResyncPending = false;
    m_fieldCountNow = m_fieldCountPrevious = 0;
    m_captureBuffer = m_previousBuffer = m_previousButOneBuffer = 0;
    stopFifo();
    reference.waitInputSync(m_updateFormat, m_fieldCountNow);
    issueFrameStoreCapture();
    reference.waitInputSync(m_updateFormat, m_fieldCountNow);
    issueFrameStoreCapture();
    // The fields that went by while priming are no drops.
    m_fieldCountPrevious = m_fieldCountNow;
}

// Without a running FIFO the input sync sets the pace. With one, the fetch of frame info does, and
// a sync wait is added after a start or a failed fetch so that the retry doesn't spin.
bool BluefishBaseInputSrcImpl::waitForNextFrame()
{
    if (!m_fifoRunning)
        return waitForSync() && !m_stopRequested;
    for (;;) {
        if (m_stopRequested)
            return false;
        if (m_fifoResyncPending) {
            if (!waitForSync())
                return false;
            m_fifoResyncPending = false;
        }
        if (!fetchAllFrameInfo()) {
            m_fifoResyncPending = true;
            continue;
        }
        // Giving up here returns false without asking for a sync wait; the next call fetches a
        // fresh set of infos.
        if (!resyncChannels())
            return false;
        m_fifoResyncPending = false;
        return true;
    }
}

bool BluefishBaseInputSrcImpl::waitForSync()
{
    if (m_channels[0]->waitInputSync(m_updateFormat, m_fieldCountNow))
        return true;
    // The card went away: its waits return at once, so pace the loop until the source is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<uint32_t>(m_frameMs, 1)));
    return false;
}

bool BluefishBaseInputSrcImpl::fetchAllFrameInfo()
{
    for (const auto& channel : m_channels) {
        if (!channel->fetchFrameInfo())
            return false;
    }
    return true;
}

// Lines the channels up on equal timestamps, so that the parts of one picture come from the same
// moment. Whichever side is behind fetches further frames until it catches up, a fetch fails or a
// stop is requested.
bool BluefishBaseInputSrcImpl::resyncChannels()
{
    const auto stamp = [this](size_t i) { return m_channels[i]->frameInfo().timestamp; };
    for (size_t j = 1; j < m_channels.size(); ++j) {
        bool fetched = true;
        while (fetched && stamp(j) != stamp(0) && !m_stopRequested) {
            log("Resyncing channels %u (ts=%u) and %u (ts=%u)", 0u, stamp(0), unsigned(j), stamp(j));
            if (stamp(0) < stamp(j)) {
                // Channels before j already agree with channel 0, so they advance with it. With
                // stamps 100, 100 and 102, channels 0 and 1 both fetch on; moving channel 0 alone
                // would undo their match.
                for (size_t k = 0; k < j && fetched; ++k)
                    fetched = m_channels[k]->fetchFrameInfo();
            } else {
                fetched = m_channels[j]->fetchFrameInfo();
            }
        }
        if (stamp(j) != stamp(0)) {
            log("Error: channels %u (ts=%u) and %u (ts=%u) not in sync", 0u, stamp(0), unsigned(j), stamp(j));
            return false;
        }
    }
    return true;
}

// The FIFO names the buffer holding the frame. Frame stores are read two captures back: while
// buffer 3 is being ordered, buffer 1 is read, clear of the latest two orders.
uint32_t BluefishBaseInputSrcImpl::bufferIdForReads(const BluefishCardChannel& channel) const
{
    return m_fifoRunning ? uint32_t(channel.frameInfo().bufferId) : m_previousButOneBuffer;
}

void BluefishBaseInputSrcImpl::issueFrameStoreCapture()
{
    for (const auto& channel : m_channels)
        channel->captureInto(m_captureBuffer);
}

void BluefishBaseInputSrcImpl::rotateCaptureBuffers()
{
    m_previousButOneBuffer = m_previousBuffer;
    m_previousBuffer = m_captureBuffer;
    // Cycles through four buffers, 0 to 3: after 3 comes 0.
    m_captureBuffer = (m_captureBuffer + 1) & 3;
}

uint32_t BluefishBaseInputSrcImpl::checkDrops()
{
    if (m_fifoRunning) {
        const uint32_t count = m_channels[0]->frameInfo().droppedFrames;
        // The card's counter is cumulative, so a baseline of 5 and a count of 8 mean 3 new drops.
        // Unsigned subtraction stays right when the counter wraps.
        const uint32_t drops = count - m_fifoDropBaseline;
        m_fifoDropBaseline = count;
        return drops;
    }
    return frameStoreDrops(m_fieldCountPrevious, m_fieldCountNow);
}

bool BluefishBaseInputSrcImpl::goodFrame(QueuedFrame& taken, bool& tookPair, const IterationTimecodes& timecodes)
{
    m_hadSignal = true;
    const uint32_t drops = checkDrops();
    if (drops) {
        log("dropped %u frames", drops);
        m_sink->framesDropped();
        log("frame=%u, video alloc = %u ms, video read start=%u ms, end=%u ms, hanc read=%u ms, decode=%u ms, "
            "vanc read=%u, cc extr=%u, audio extr=%u ms, read TC=%u, total read=%u, send to sinks=%u ms",
            m_frameCounter, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u);
    }
    std::shared_ptr<TessarayVideoFrameBuffer> video = m_owner.allocVideoBuffer();
    if (!video || !video->data()) {
        DbgPrint("video frame alloc FAILURE!", 0, 0, __FILE__, __LINE__);
        m_sink->framesDropped();
        m_filler = false;
        // The pair already taken from the queue is let go as well, so no frame is built in this
        // iteration.
        taken = {};
        tookPair = false;
        return false;
    }
    // The picture transfer is started first and finished further down, with the ancillary reads
    // and the audio decoding in between. The buffer's picture must not be touched until
    // finishVideoRead returns.
    m_owner.startVideoRead(*video);
    const uint32_t bufferId = bufferIdForReads(*m_channels[0]);
    m_channels[0]->readSync(m_hancBuffer.data(), kBlueHancBufferBytes, bufferId, kBlueHancTag);
    m_vancReadResult =
        m_channels[0]->readSync(m_vancBuffer.data(), kBlueVancBufferBytes, bufferId, kBlueVancTag) == BLUE_OK ? 1 : 0;
    CardTimecodes card;
    std::shared_ptr<TessarayAudioFrameBuffer> audio = decodeHancAudio(card);
    m_owner.finishVideoRead(*video);
    // Converts in place, so it has to follow finishVideoRead and may run once per buffer.
    if (m_settings.pixelFormat == TsyPixelFormat::RGB10) {
        convertRgb10LeToR210InPlace(video->data(), video->size());
        if (video->rightEyeData())
            convertRgb10LeToR210InPlace(video->rightEyeData(), video->size());
    }
    if (m_settings.captionsMode == 4)
        attachVbiDump(*video);
    processVanc(*video, timecodes, card);

    BluefishCapturedPair pair{video, audio};
    if (!m_streaming) {
        log("Streaming STARTED");
        emit m_owner.streamingChanged();
        m_streaming = true;
        recreateDelayLine();
        // The first pair of a stream is replaced by a held or black picture and silence, because
        // its audio was decoded before the delay line was made anew. Captured content starts with
        // the next pair.
        pair = {heldOrBlack(), silence(m_frameCounter)};
    }
    m_captureQueue.push_back({std::move(pair), card});
    m_filler = false;
    return true;
}

void BluefishBaseInputSrcImpl::badFrame(QueuedFrame& taken, bool& tookPair, bool signalValid)
{
    // Analog samples keep arriving without a usable picture. One frame's worth is read and thrown
    // away to keep the chain from growing: 1920 samples of 2 channels are 7680 bytes, limited to
    // the scratch buffer's size.
    if (m_settings.audioInput == 8) {
        const uint32_t bytes =
            getAudioSamplesForFrame(m_frameCounter, m_settings.frameRate, m_settings.interlaced) * m_audioChannels * 2;
        m_analogChain.read(m_audioScratch.data(), std::min<uint32_t>(bytes, uint32_t(m_audioScratch.size())));
    }
    BluefishCapturedPair queued;
    bool queuedOne = false;
    // A signal is there but in another format. The captured pair is dropped, and clearing
    // m_hadSignal makes later replacements black instead of held until a good frame comes.
    if (signalValid && m_streaming) {
        m_hadSignal = false;
        taken = {};
        tookPair = false;
    } else {
        queued = {m_hadSignal ? heldOrBlack() : blackBuffer(), silence(m_frameCounter)};
        m_captureQueue.push_back({queued, {}});
        queuedOne = true;
    }
    // What follows runs once per loss, as m_streaming is cleared below. Later bad iterations just
    // queue a replacement.
    if (!m_streaming) {
        m_filler = false;
        return;
    }
    log("Streaming STOPPED");
    emit m_owner.streamingChanged();
    m_streaming = false;
    if (readSignalLossBehavior() == 0) {
        m_sink->streamStopped();
    } else {
        taken.pair.video = queuedOne && queued.video ? queued.video : blackBuffer();
        // The number decides the sample count. At 0 the unsigned counter would wrap, so that frame
        // goes without audio.
        taken.pair.audio = m_frameCounter ? silence(m_frameCounter - 1) : nullptr;
        taken.card = {};
        tookPair = true;
        m_sink->streamLost();
    }
    m_filler = true;
}

// Sends a run of replacement frames at once. Ids and both running timecodes count on from the last
// real ones, while capture time and system time are the same in all of them.
void BluefishBaseInputSrcImpl::sendFillerFrames(uint64_t firstId, const IterationTimecodes& timecodes,
                                                const TessarayTimecode& lastExternal)
{
    const int32_t base = getTimecodeBase(m_settings.frameRate, m_settings.interlaced);
    TessarayTimecode ltc = timecodes.ltc;
    TessarayTimecode external = lastExternal;
    for (uint32_t k = 0; k < kFillerFrames; ++k) {
        const uint64_t id = firstId + k;
        std::shared_ptr<TessarayVideoFrameBuffer> video = heldOrBlack();
        if (!video) {
            m_sink->framesDropped();
            continue;
        }
        auto frame = std::make_shared<TessarayFrame>(id, std::move(video), silence(id));
        frame->setCaptureTime(timecodes.utc);
        frame->setTimecode(TimecodeSourceSdi, TessarayTimecode(0, false, base));
        // Advanced before use, so the first filler is one past the values passed in.
        ++ltc;
        ++external;
        frame->setTimecode(TimecodeSourceAdrienne, ltc);
        frame->setTimecode(TimecodeSourceExtLtc, external);
        frame->setTimecode(TimecodeSourceIrigSystime, timecodes.systemTime);
        frame->setTimeOfDayKey(TimecodeSourceIrigSystime);
        m_sink->receive(std::move(frame));
    }
    // Later frames are numbered beyond the fillers: with firstId 101 the fillers are 101 to 106
    // and the counter goes to 108.
    m_frameCounter = uint32_t(firstId + kFillerFrames - 1 + 2);
}

// Returns null when no memory is to be had; callers must check the picture before building a
// frame.
std::shared_ptr<TessarayVideoFrameBuffer> BluefishBaseInputSrcImpl::blackBuffer()
{
    std::shared_ptr<TessarayVideoFrameBuffer> buffer = m_owner.allocVideoBuffer();
    if (!buffer || !buffer->data())
        return {};
    const uint32_t bytes = m_owner.frameBytes();
    fillBlack(buffer->data(), bytes, m_settings.pixelFormat);
    if (buffer->rightEyeData())
        fillBlack(buffer->rightEyeData(), bytes, m_settings.pixelFormat);
    buffer->setUsedLength(buffer->size());
    return buffer;
}

std::shared_ptr<TessarayVideoFrameBuffer> BluefishBaseInputSrcImpl::heldOrBlack()
{
    // The behavior is read at each call. Until a picture has been held, black stands in for it.
    if (readSignalLossBehavior() == kHoldLastFrame && m_hold)
        return m_hold;
    return blackBuffer();
}

// Null means a frame without audio: no channels configured, no allocator or a failed allocation.
std::shared_ptr<TessarayAudioFrameBuffer> BluefishBaseInputSrcImpl::silence(uint64_t frameNumber)
{
    const uint32_t channels = m_audioChannels;
    if (channels == 0 || !m_audioAllocator)
        return {};
    // The count depends on the frame number because some rates don't divide evenly: 48 kHz at
    // 29.97 fps is 1601.6 samples per frame, so frames must differ in length to stay in step with
    // the picture.
    const uint32_t samples = getAudioSamplesForFrame(frameNumber, m_settings.frameRate, m_settings.interlaced);
    const uint32_t bytesPerSample = m_settings.audioFrequency == 16 ? 2 : 3;
    // For example 8 channels of 1920 samples at 3 bytes take 46080 bytes.
    const size_t bytes = size_t(channels) * samples * bytesPerSample;
    void* block = m_audioAllocator->alloc(bytes);
    if (!block)
        return {};
    std::memset(block, 0, bytes);
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(block, channels, samples, bytesPerSample, nullptr, 0, true,
                                                             m_audioAllocator);
    buffer->setUsedLength(buffer->size());
    return buffer;
}
