// The capture thread of the 4K input. Each iteration waits for the first card's input
// interrupt, checks the four inputs' modes, starts the four quadrant reads of the buffer just
// captured, decodes its HANC data meanwhile, and hands the frame captured one iteration before
// (joined by the eight join workers when its lines need it) to the sink.

#include "input/Bluefish4KInputState.h"
#include "input/V210HalfJoin.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "buffers/TimecodeSource.h"
#include "utils/AudioCadence.h"
#include "utils/FrameRate.h"
#include "utils/SystemTime.h"
#include "video/ShiftAndSwapWords.h"
#include "videoio/BluefishConversions.h"
#include "videoio/BluefishRP188.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Each tag is ORed onto a buffer index kept to 12 bits: buffer 2 gives 0x6002 for a capture or
// quadrant read and 0x46002 for its HANC read.
constexpr uint32_t kCaptureTag = 0x6000;
constexpr uint32_t kHancTag = 0x46000;

uint32_t msSince(Clock::time_point start)
{
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}


void setStreaming(Bluefish4KInputState& state, bool streaming)
{
    if (state.streaming == streaming)
        return;
    state.streaming = streaming;
    emit state.owner.streamingChanged();
}

// Flag and format change under one lock, so a reader that holds it cannot see the flag of one
// signal with the format of another.
void setDetected(Bluefish4KInputState& state, bool detected, const DetectedFormat& format)
{
    std::lock_guard guard(state.lock);
    state.formatDetected = detected;
    state.detectedFormat = detected ? format : kBluefish4KNoFormat;
}

// The mode all four inputs carry, or invalidMode when they disagree or carry none; records the
// 4K format the quadrants make.
uint32_t commonMode(Bluefish4KInputState& state)
{
    const uint32_t first = queryCardProperty(*state.sdks[0], bpInputVideoMode);
    bool same = first < state.invalidMode;
    // The property query stands before &&, so every card is asked even after a mismatch.
    for (size_t i = 1; i < state.sdks.size(); ++i)
        same = queryCardProperty(*state.sdks[i], bpInputVideoMode) == first && same;
    if (!same) {
        setDetected(state, false, {});
        return state.invalidMode;
    }
    const TessarayResolution_t quadrant = getResolutionFromBluefishVideoMode(first);
    // Quadrant resolution 5 makes 16 and 6 makes kBluefish4KResolution. Any other gives -1, which
    // counts as not detected although the mode itself is still returned.
    const int32_t resolution = quadrant == 5 ? 16 : quadrant == 6 ? kBluefish4KResolution : -1;
    setDetected(state, resolution > 0,
                {resolution, getFramerateFromBluefishVideoMode(first), state.settings.pixelFormat, false});
    return first;
}

// Whether the inputs carry the configured mode; a signal in the segmented-frame form of a
// configured progressive mode is taken, and becomes the configured mode.
bool signalMatches(Bluefish4KInputState& state)
{
    uint32_t mode = commonMode(state);
    // At resolution 4, rates 5 to 7 are compared as modes 11 to 13: rate 6 becomes 11 + 6 - 5 =
    // 12.
    if (getResolutionFromBluefishVideoMode(mode) == 4) {
        const TessarayFramerate_t rate = getFramerateFromBluefishVideoMode(mode);
        if (rate >= 5 && rate <= 7)
            mode = uint32_t(11 + rate - 5);
    }
    if (mode == state.configuredMode)
        return true;
    const uint32_t segmented = getBluefishVideoMode(state.settings.resolution == kBluefish4KResolution ? 6 : 5,
                                                    state.settings.frameRate, true);
    if (commonMode(state) != segmented)
        return false;
    state.configuredMode = segmented;
    return true;
}

TessarayTimecode timecodeOf(uint64_t word, int32_t base)
{
    const RP188Timecode t = unpackRP188Timecode(word);
    return TessarayTimecode(t.hours, t.minutes, t.seconds, t.frames, t.dropFrame, base);
}

// A timecode word the decoder found; it writes all ones when there was none.
bool present(uint64_t word) { return word != 0 && word != kHancNoTimecode; }

// Turns the decoded PCM into the number of samples the cadence gives this frame. An empty result
// does not fail the frame, which then goes on without audio: no channels, nothing decoded or no
// memory.
std::shared_ptr<TessarayAudioFrameBuffer> extractAudio(Bluefish4KInputState& state)
{
    const uint32_t channels = state.audioChannels;
    if (channels == 0 || state.decodeRecord.samplesDecoded == 0)
        return {};
    const TessarayInputSrcSettings& settings = state.settings;
    const uint32_t expected = getAudioSamplesForFrame(state.frameCounter, settings.frameRate, settings.interlaced);
    const uint32_t frameBytes = channels * state.bytesPerSample;
    // samplesDecoded counts over all channels: 25600 samples of 16 channels are 1600 sample
    // frames. The size of pcmBlock caps the count, so the cutter never reads past the block.
    const uint32_t decoded = std::min(state.decodeRecord.samplesDecoded / channels,
                                      uint32_t(state.pcmBlock.size() / frameBytes));
    if (expected == 0 || decoded == 0)
        return {};
    auto* block = static_cast<uint8_t*>(state.audioAllocator ? state.audioAllocator->alloc(expected * frameBytes)
                                                             : nullptr);
    if (!block) {
        BF4K_LOG(state, "failed to allocate memory for audio frame buffer");
        return {};
    }
    state.audioCutter.cut(state.frameCounter, state.pcmBlock.data(), decoded, frameBytes, block, expected);
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(block, channels, expected, state.bytesPerSample,
                                                             nullptr, 0, true, state.audioAllocator);
    buffer->setUsedLength(uint64_t(expected) * frameBytes);
    return buffer;
}

std::shared_ptr<TessarayVideoFrameBuffer> allocVideo(Bluefish4KInputState& state)
{
    const Bluefish4KGeometry& g = state.geometry;
    void* block = state.videoAllocator ? state.videoAllocator->alloc(g.frameBytes) : nullptr;
    if (!block) {
        BF4K_LOG(state, "cannot allocate video frame buffer (size=%ld)", long(g.frameBytes));
        return {};
    }
    return std::make_shared<TessarayVideoFrameBuffer>(block, g.lines, g.pitch, nullptr, true, state.videoAllocator);
}

// Every card captures its next frame into card buffer `index`.
void requestCapture(Bluefish4KInputState& state, uint32_t index)
{
    for (auto& card : state.sdks)
        card->RenderBufferCapture((index & 0xFFF) | kCaptureTag);
}

// Steps the four card buffers round by one. With completed 0, capturing 1 and next 2 it gives 1, 2
// and 3, and the step after that wraps next to 0. It also stores the field count that the drop
// check compares with, so it runs once for each interrupt handled.
void advanceRing(Bluefish4KInputState& state)
{
    state.previousFieldCount = state.fieldCount;
    state.completedBuffer = state.capturingBuffer;
    state.capturingBuffer = state.nextBuffer;
    state.nextBuffer = (state.nextBuffer + 1) & 3;
}

// Gives each worker its routine once; begin() then runs it for each frame. The routines hold
// references to the jobs in state, so the loop sets a job's fields before begin() and leaves them
// alone until finish().
bool launchWorkers(Bluefish4KInputState& state, bool join)
{
    const Bluefish4KGeometry& g = state.geometry;
    bool launched = true;
    for (size_t i = 0; i < state.sdks.size(); ++i) {
        Bluefish4KDmaJob& job = state.dmaJobs[i];
        job.card = state.sdks[i].get();
        // Odd quadrants read lineBytes less: a destination that starts lineBytes into a line then
        // still ends within pitch * frameLines bytes.
        job.bytes = g.pitch * g.frameLines - uint32_t(i & 1) * g.lineBytes;
        const std::string name = "bf4kDma" + std::to_string(i);
        launched = state.dmaWorkers[i]->launch(name.c_str(), [&job] {
                       job.card->SystemBufferReadAsync(job.destination, job.bytes, nullptr,
                                                          (job.cardBuffer & 0xFFF) | kCaptureTag, 0);
                   }) && launched;
    }
    if (!join)
        return launched;
    for (size_t i = 0; i < kBluefish4KJoinWorkers; ++i) {
        Bluefish4KJoinJob& job = state.joinJobs[i];
        // The lines are shared out evenly: 2160 lines among eight workers are 270 each. firstLine
        // stays null until the loop sets it for a frame.
        job = {g.lineBytes, g.pitch, nullptr, g.linePixels, g.lines / uint32_t(kBluefish4KJoinWorkers)};
        const std::string name = "bf4kJoin" + std::to_string(i);
        launched = state.joinWorkers[i].launch(name.c_str(), [&job] {
                       for (uint32_t line = 0; line < job.lineCount; ++line)
                           joinV210Halves(job.firstLine + size_t(line) * job.pitch, job.rightOffset, job.halfPixels);
                   }) && launched;
    }
    return launched;
}

void quitWorkers(Bluefish4KInputState& state)
{
    for (auto& worker : state.dmaWorkers)
        worker->quit();
    for (auto& worker : state.joinWorkers)
        worker.quit();
}

void finishJoin(Bluefish4KInputState& state, bool joining)
{
    if (joining)
        for (auto& worker : state.joinWorkers)
            worker.finish();
}

// The timecodes and time of day an iteration gives the frame it delivers.
struct IterationStamps {
    TessarayTimecode sdi;
    TessarayTimecode extLtc;
    TessarayTimecode ltc;
    TessarayTimecode timeOfDay;
    SystemTime utc;
    uint32_t userBits = 0;
};

// The three timecodes start at zero and stay so when the signal does not match or carries none;
// the clock times are taken in every iteration.
IterationStamps stampsOfIteration(int32_t base)
{
    IterationStamps stamps;
    stamps.sdi = stamps.extLtc = stamps.ltc = TessarayTimecode(0u, false, base);
    stamps.utc = systemTimeUtcNow();
    stamps.timeOfDay.setIrigFromSystemTime(systemTimeLocalNow());
    return stamps;
}

// Steps 11.3 to 11.10 of a matching frame: false when no video buffer could be had.
bool captureFrame(Bluefish4KInputState& state, IterationStamps& stamps, int32_t base)
{
    Bluefish4KStageTimes& times = state.stageTimes;
    BlueVelvet4& first = *state.sdks[0];

    auto stage = Clock::now();
    first.SystemBufferReadAsync(state.hancBlock.data(), kBlueHancBufferBytes, nullptr,
                                   (state.completedBuffer & 0xFFF) | kHancTag, 0);
    times.hancRead = msSince(stage);

    stage = Clock::now();
    std::shared_ptr<TessarayVideoFrameBuffer> video = allocVideo(state);
    times.videoAlloc = msSince(stage);
    if (!video || !video->data())
        return false;

    stage = Clock::now();
    // From here to finish() the workers write into the video buffer, so nothing may return or
    // touch the picture in between; the failure exit stands before the first begin(). The time is
    // used for the HANC decode and the audio.
    for (size_t i = 0; i < state.sdks.size(); ++i) {
        state.dmaJobs[i].destination = video->data() + state.geometry.quadrantOffset(i);
        state.dmaJobs[i].cardBuffer = state.completedBuffer;
        state.dmaWorkers[i]->begin();
    }
    times.readStart = msSince(stage);

    stage = Clock::now();
    state.decodeRecord.cleared = 0;
    state.decodeRecord.aesAudio = state.aesInput ? 1 : 0;
    hanc_decoder_ex(state.cardType, state.hancBlock.data(), &state.decodeRecord);
    times.hancDecode = msSince(stage);

    stage = Clock::now();
    std::shared_ptr<TessarayAudioFrameBuffer> audio = extractAudio(state);
    times.audioExtract = msSince(stage);

    const HancDecodeRecord& record = state.decodeRecord;
    const uint64_t words[4] = {record.timecode(0), record.timecode(1), record.timecode(2), record.timecode(3)};
    // The first of words 0 to 2 that is present becomes the SDI timecode; word 3 is kept for the
    // external LTC.
    const uint64_t* sdi = std::find_if(words, words + 3, present);
    if (sdi != words + 3) {
        stamps.sdi = timecodeOf(*sdi, base);
        // The user bits are the top four bits of the word, so 0x5 in bits 60 to 63 gives 5. If
        // they are zero, the low bit of the card's property is used instead.
        stamps.userBits = uint32_t(*sdi >> 60) & 0xF;
    }
    if (stamps.userBits == 0)
        stamps.userBits = queryCardProperty(first, bpInputUserBits) & 1;
    if (present(words[3]))
        stamps.extLtc = timecodeOf(words[3], base);
    if (const std::shared_ptr<TessarayTimecodeDevice> device = state.owner.timecodeDevice())
        stamps.ltc = TessarayTimecode(device->read(), base);

    stage = Clock::now();
    // All four quadrants must be in before the words are swapped in place or the buffer is queued.
    for (auto& worker : state.dmaWorkers)
        worker->finish();
    if (state.settings.pixelFormat == 3)
        shiftAndSwapWords(video->data(), video->data(), state.geometry.frameBytes);
    video->setUsedLength(state.geometry.frameBytes);
    times.readEnd = msSince(stage);

    // The pair waits here for the next iteration, which joins its lines if needed and delivers it.
    // The loop takes one out before this adds one, so the queue holds at most one.
    state.frameQueue.emplace_back(std::move(video), std::move(audio));
    return true;
}

// Numbers and stamps the frame with the values of the delivering iteration, one after its capture.
// receive() is called on the capture thread, so a slow sink holds up the next wait; sendToSinks
// measures it.
void deliver(Bluefish4KInputState& state, Bluefish4KFramePair pair, const IterationStamps& stamps)
{
    const auto stage = Clock::now();
    auto frame = std::make_shared<TessarayFrame>(state.frameCounter, std::move(pair.first), std::move(pair.second));
    frame->setTimecode(TimecodeSourceSdi, stamps.sdi);
    frame->setTimecode(TimecodeSourceExtLtc, stamps.extLtc);
    frame->setTimecode(TimecodeSourceAdrienne, stamps.ltc);
    frame->setTimecode(TimecodeSourceIrigSystime, stamps.timeOfDay);
    frame->setCaptureTime(stamps.utc);
    frame->setTimeOfDayKey(TimecodeSourceIrigSystime);
    frame->setUserBits(stamps.userBits);
    state.sink->receive(std::move(frame));
    state.stageTimes.sendToSinks = msSince(stage);
}

void reportDrops(Bluefish4KInputState& state)
{
    // Two fields make a frame and one frame's step is expected: an advance of 6 fields gives (6 -
    // 2) / 2 = 2 dropped. The stage times logged below come from earlier iterations, as this one
    // has not run its stages yet.
    BF4K_LOG(state, "Error: dropped %u frames", (state.fieldCount - state.previousFieldCount - 2) / 2);
    state.sink->framesDropped();
    const Bluefish4KStageTimes& t = state.stageTimes;
    TSY_LOG("video alloc = %u ms, video read start=%u ms, end=%u ms, hanc read=%u ms, hanc decode=%u ms, "
            "audio extract=%u ms, send to sinks=%u ms",
            t.videoAlloc, t.readStart, t.readEnd, t.hancRead, t.hancDecode, t.audioExtract, t.sendToSinks);
}

// Waits for the first card's next input interrupt. A card that went away answers at once: the
// thread then pauses a frame's time between tries instead of spinning.
void waitSync(Bluefish4KInputState& state, uint32_t updateFormat)
{
    if (state.sdks[0]->WaitVideoInputSync(updateFormat, state.fieldCount) == 0)
        return;
    const double ms = frameDurationMs(state.settings.frameRate, state.settings.interlaced);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms > 0 ? ms : 40.0));
}

} // namespace

uint32_t runBluefish4KCapture(void* arg)
{
    Bluefish4KInputState& state = *static_cast<Bluefish4KInputState*>(arg);
    // Set before the first wait on the card, so whoever waits for the start is not held up by a
    // missing signal.
    state.started.set();

    // The ring start names each buffer it counts as being captured, so that the first frames
    // read are captures and not whatever the card memory held.
    waitSync(state, state.updateFormat);
    // From nextBuffer 0, the start requests buffer 0, waits, requests buffer 1, and enters the
    // loop with completed 0, capturing 1 and next 2. The first frame read is then buffer 0.
    state.capturingBuffer = state.nextBuffer;
    state.nextBuffer = (state.nextBuffer + 1) & 3;
    state.previousFieldCount = state.fieldCount;
    requestCapture(state, state.capturingBuffer);
    waitSync(state, state.updateFormat);
    advanceRing(state);
    requestCapture(state, state.capturingBuffer);
    state.frameCounter = 0;
    state.stageTimes = {};
    // A restart must not deliver a picture or add surplus audio left from the run before.
    state.frameQueue.clear();
    state.audioCutter.reset();

    const TessarayInputSrcSettings& settings = state.settings;
    // Only this format at this resolution has its line halves joined; otherwise the join workers
    // are neither launched nor begun.
    const bool join = settings.pixelFormat == 2 && settings.resolution == kBluefish4KResolution;
    if (!launchWorkers(state, join)) {
        // A read begun on a worker that is not there would never end.
        BF4K_LOG(state, "could not start the capture workers");
        quitWorkers(state);
        return 1;
    }
    const int32_t base = getTimecodeBase(settings.frameRate, settings.interlaced);
    const uint32_t joinLines = state.geometry.lines / uint32_t(kBluefish4KJoinWorkers);

    // One iteration handles two frames: it joins and delivers the one taken from the queue while
    // it captures the next. A join begun here is waited for on both ways out of the iteration.
    while (!state.quit) {
        waitSync(state, state.updateFormat);

        std::optional<Bluefish4KFramePair> taken;
        if (!state.frameQueue.empty()) {
            taken = std::move(state.frameQueue.front());
            state.frameQueue.pop_front();
        }
        const bool joining = taken && join && taken->first;
        if (joining) {
            for (size_t j = 0; j < kBluefish4KJoinWorkers; ++j) {
                state.joinJobs[j].firstLine = taken->first->data() + j * joinLines * size_t(state.geometry.pitch);
                state.joinWorkers[j].begin();
            }
        }

        IterationStamps stamps = stampsOfIteration(base);
        // Without a match nothing is captured, but a frame already taken is still delivered and
        // the card ring keeps turning.
        if (!signalMatches(state)) {
            setStreaming(state, false);
        } else {
            if (state.fieldCount > state.previousFieldCount + 2)
                reportDrops(state);
            setStreaming(state, true);
            if (!captureFrame(state, stamps, base)) {
                TSY_LOG("video frame alloc FAILURE!");
                state.sink->framesDropped();
                // The joiners may still be writing into the frame that is given up.
                finishJoin(state, joining);
                // Skips the ring step and the frame counter, so the next iteration reads the same
                // completed buffer number.
                continue;
            }
        }

        if (taken) {
            finishJoin(state, joining);
            deliver(state, std::move(*taken), stamps);
        }
        // The request names nextBuffer, which advanceRing() then makes the capturing one; the
        // other order would request the buffer after it.
        requestCapture(state, state.nextBuffer);
        advanceRing(state);
        ++state.frameCounter;
    }
    quitWorkers(state);
    state.frameQueue.clear(); // its buffers go back to the allocators now, not at the next start
    return 0;
}
