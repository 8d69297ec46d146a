/*
 * Plays queued frames on the card from a thread of its own. At each output interrupt the loop
 * reports the frame presented before, takes the next one, writes its picture, HANC and VANC into
 * one buffer slot and then presents that slot. Starting sets the running flag and makes a fresh
 * exit record before the thread begins; stopping clears the flag and waits first for Qt's end of
 * the thread, then for the exit record. The working blocks are touched by the output thread while
 * it runs, and the flag, the queue and the exit record are what it shares with other threads.
 */
#include "output/BluefishOutputThread.h"

#include "output/AiredFrameLog.h"
#include "output/TessarayFrameQueue.h"
#include "output/VancCaptions.h"

#include "base/TessarayDbg.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/AudioLevelsMeter.h"
#include "input/AudioSampleConversion.h"
#include "sdk/bluefish/BlueHanc.h"
#include "sdk/bluefish/BlueTypes.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "utils/PixelValues.h"
#include "utils/VancGeometry.h"
#include "video/TessarayCSC.h"
#include "videoio/BluefishCardProperty.h"
#include "videoio/BluefishRP188.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace bluefish444::threads {

namespace {

// Holds 43690 whole sample frames: 2097152 bytes / (16 channels * 3 bytes), rounded down.
// transferHanc caps its sample count to that.
constexpr size_t kPcmBufferBytes = 0x200000;
constexpr size_t kWorkingBlockAlignment = 4096;
constexpr size_t kVancBlockBytes = 307200;
constexpr size_t kVancBlockAlignment = 512;
constexpr uint32_t kEmbeddedChannels = 16;
constexpr uint32_t kEmbeddedSampleBytes = 3;
constexpr uint32_t kEmbeddedAudioOn = 125;
constexpr uint32_t kHancEmbedAllGroups = 61;
constexpr uint64_t kMaxQueuedFrames = 5;

} // namespace

// Shared between the thread object and the thread's own storage, so it lasts until both have let
// go of it. Both flags are read and written under the mutex.
struct OutputThreadExit {
    std::mutex mutex;
    std::condition_variable told;
    bool begun = false;
    bool exited = false;
};

namespace {

// Held in the output thread's own storage, which goes as the thread exits, after Qt's end of the
// thread: QThread::wait orders that end under a lock inside Qt that the thread checker cannot
// see, so the thread object goes only once this has told the exit.
struct ThreadExitTeller {
    std::shared_ptr<OutputThreadExit> exit;
    ~ThreadExitTeller()
    {
        if (!exit)
            return;
        // The lock is released at the end of this body, before the exit member drops its
        // reference, so the mutex outlives its unlocking even if the waiter has already let the
        // record go.
        std::lock_guard hold(exit->mutex);
        exit->exited = true;
        exit->told.notify_all();
    }
};

} // namespace

// The blocks come from alignedMalloc, so they must go back through alignedFree and not through
// delete.
void OutputThread::Block::operator()(uint8_t* block) const
{
    alignedFree(block);
}

// The settings are copied, so later changes to the caller's record don't reach this thread, and
// the channel count that configureEmbeddedAudio writes stays here.
OutputThread::OutputThread(const TessarayOutputStreamerSettings& settings, TessarayFrameQueue* frameQueue,
                           std::shared_ptr<TessarayMediaAllocator> videoAllocator,
                           std::shared_ptr<TessarayMediaAllocator> audioAllocator, uint64_t deviceIndex,
                           uint64_t channelIndex, int32_t cardIndex)
    : BaseBluefishThread(deviceIndex, channelIndex, cardIndex), m_settings(settings), m_frameQueue(frameQueue),
      m_videoAllocator(std::move(videoAllocator)), m_audioAllocator(std::move(audioAllocator))
{
}

OutputThread::~OutputThread()
{
    // The loop uses this object's members and the base's card object, so it must have ended before
    // either is destroyed.
    stopThread();
}

void OutputThread::startThread()
{
    if (isActive())
        return;
    TSY_LOG("BluefishOutputThread[%d:%d]: OutputThread::startThread()", cardIndex(), int(channelIndex()));
    // Set before the thread starts: a stop that comes before the thread's first step must not
    // be undone by it.
    setRunningFlag(true);
    // A new record for each start, made before the thread can look for it. A record left from an
    // earlier run would already say exited and let a stop return too soon.
    m_threadExit = std::make_shared<OutputThreadExit>();
    start(QThread::InheritPriority);
}

// Call it only after wait() has returned. Then a begun that is still false means the thread never
// ran; earlier, it could as well be a thread that has not yet reached its first step.
void OutputThread::awaitThreadExit()
{
    if (!m_threadExit)
        return;
    std::unique_lock hold(m_threadExit->mutex);
    // A thread that could not be created never begins its run.
    m_threadExit->told.wait(hold, [&] { return !m_threadExit->begun || m_threadExit->exited; });
}

void OutputThread::stopThread()
{
    // A repeated stop also ends here, as when the destructor follows an explicit stopThread: the
    // record still says exited, so nothing blocks.
    if (!isRunning()) {
        // A thread whose loop has ended may still be finishing: the object goes only after it.
        wait();
        awaitThreadExit();
        return;
    }
    TSY_LOG("BluefishOutputThread[%d:%d]: OutputThread::stopThread()", cardIndex(), int(channelIndex()));
    // The loop looks at the flag only once per pass, so the wait below can last until the next
    // interrupt arrives and that pass is finished.
    setRunningFlag(false);
    wait();
    awaitThreadExit();
    TSY_LOG("BluefishOutputThread[%d:%d]: OutputThread has been stopped", cardIndex(), int(channelIndex()));
}

// Returns a block of at least the asked size, reusing the one held when it is large enough. It
// only grows, and growing loses the old contents. On a failed allocation it returns null and sets
// held to 0, so the next call tries again.
uint8_t* OutputThread::workingBlock(BlockPtr& block, size_t& held, size_t bytes)
{
    if (held < bytes) {
        block.reset(static_cast<uint8_t*>(alignedMalloc(bytes, kWorkingBlockAlignment)));
        held = block ? bytes : 0;
    }
    return block.get();
}

void OutputThread::run()
{
    // Built on this thread when run first gets here and destroyed as the thread exits, so the
    // early returns below tell the exit too.
    thread_local ThreadExitTeller teller;
    teller.exit = m_threadExit;
    {
        std::lock_guard hold(m_threadExit->mutex);
        m_threadExit->begun = true;
    }
    const int32_t card = cardIndex(), channel = int32_t(channelIndex());
    m_isSD = isSDResolution(m_settings.resolution);
    if (!initialise()) {
        TSY_LOG("BluefishOutputThread[%d:%d]: init failed - exiting thread!", card, channel);
        setRunningFlag(false);
        return;
    }
    m_pcmBuffer.reset(static_cast<uint8_t*>(alignedMalloc(kPcmBufferBytes, kWorkingBlockAlignment)));
    m_hancBuffer.reset(static_cast<uint8_t*>(alignedMalloc(kBlueHancBufferBytes, kWorkingBlockAlignment)));
    if (!m_pcmBuffer || !m_hancBuffer) {
        TSY_LOG("BluefishOutputThread[%d:%d]: init failed - exiting thread!", card, channel);
        setRunningFlag(false);
        return;
    }
    configureEmbeddedAudio();

    m_hancRecord = std::make_unique<HancStreamRecord>();
    HancStreamRecord* record = m_hancRecord.get();
    std::fill(std::begin(record->audioBlockNumbers), std::end(record->audioBlockNumbers), -1);
    record->hancBuffer = reinterpret_cast<uint32_t*>(m_hancBuffer.get());
    record->videoMode = m_videoMode;

    setPriority(QThread::TimeCriticalPriority);
    uint32_t slot = 0;
    while (runningFlag()) {
        uint32_t fieldCount = 0;
        if (sdk()->WaitVideoOutputSync(m_updateType, fieldCount) < 0) {
            // The card is gone: nothing paces the loop any more.
            TSY_LOG("BluefishOutputThread[%d:%d]: the card stopped answering - ending playout", card, channel);
            setRunningFlag(false);
            break;
        }
        if (m_presented) {
            emit frameWritten(*m_presented);
            // Cleared so that a frame is reported once, even when a late feed keeps it on the card
            // for several interrupts.
            m_presented.reset();
        }
        // Sent before the queue is read, so a directly connected receiver can still push a frame
        // in time for this interrupt.
        emit frameSync();
        std::shared_ptr<TessarayFrame> frame = m_frameQueue->popFront();
        // A feed a tick late finds the card still showing the last frame, which it shows once
        // more with its sound and timecode: a flash of black in the middle of a clip would air
        // for a frame that is only late. A frame without a picture is black.
        if (!frame)
            continue;
        if (!std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer())) {
            setBlack(true);
            continue;
        }
        setBlack(false);
        dropBacklog();
        playFrame(*frame, slot);
        m_presented = airedStamp(*frame);
        // Moves on only after a frame was presented, so ticks without a picture use up no buffer.
        // With 4 card buffers the slots run 0, 1, 2, 3, 0.
        slot = (slot + 1) % m_cardBufferCount;
    }

    setBlack(true);
    TSY_LOG("BluefishOutputThread[%d:%d]: starting memory deallocation", card, channel);
    m_pcmBuffer.reset();
    m_hancBuffer.reset();
    m_fieldBuffer.reset();
    m_scaleBuffer.reset();
    m_convertBuffer.reset();
    // The sizes must fall to 0 with their blocks, or workingBlock would take a null block for one
    // large enough in the next run. The VANC block and its size are both kept.
    m_fieldHeld = m_scaleHeld = m_convertHeld = 0;
    TSY_LOG("BluefishOutputThread[%d:%d]: memory deallocated", card, channel);
}

void OutputThread::configureEmbeddedAudio()
{
    BlueVelvet4* card0 = sdk();
    m_settings.audioChannels = int32_t(kEmbeddedChannels);
    setBluefishCardProperty(card0, bpOutputEmbeddedAudio, kEmbeddedAudioOn);
    VARIANT enable;
    enable.vt = VT_UI4;
    enable.ulVal = 0;
    // Sets bit 0 and keeps the other bits the card reports: 6 becomes 7. If the query fails, plain
    // 1 is written.
    const uint32_t enabled = card0 && card0->QueryCardProperty(bpOutputAudioEnable, enable) == 0 ? enable.ulVal | 1 : 1;
    setBluefishCardProperty(card0, bpOutputAudioEnable, enabled);
    const uint32_t second = channelIndex() != 0 ? 1 : 0;
    // Packs three numbers: a 0 or 1 for the channel from bit 16, the source index from bit 8 and
    // the position i in the low byte. For i = 3, channel 0 writes 0x00303 and channel 1 writes
    // 0x10703. Every channel other than 0 counts as 1 here.
    for (uint32_t i = 0; i < 4; ++i)
        setBluefishCardProperty(card0, bpInputAudioRoute, second << 16 | (4 * second + i) << 8 | i);
}

// Runs after the current frame was taken, so that frame still plays. With 5 waiting nothing
// happens; with 6 all 6 go, which brings playout back to the live feed instead of trailing it.
void OutputThread::dropBacklog()
{
    const uint64_t queued = m_frameQueue->size();
    if (queued <= kMaxQueuedFrames)
        return;
    TSY_LOG("BluefishOutputThread[%d:%d]: %d frames queued", cardIndex(), int(channelIndex()), int(queued));
    m_frameQueue->clear();
}

// The frame must carry a TessarayVideoFrameBuffer, which run has checked; the cast below relies on
// it. All three transfers name the same slot and come before the update that presents it, so
// picture, sound and timecode belong together.
void OutputThread::playFrame(TessarayFrame& frame, uint32_t slot)
{
    const auto& video = static_cast<const TessarayVideoFrameBuffer&>(*frame.videoBuffer());
    transferPicture(frame, video, slot);
    transferHanc(frame, slot);
    transferVanc(video, slot);
    sdk()->RenderBufferUpdate((slot & kBlueBufferIndexMask) | kBlueImageTag);
    if (frame.traceTiming())
        TSY_LOG("BluefishOutputThread[%d:%d]: DEBUG: at output, frame %s took %ld ms", cardIndex(),
                int(channelIndex()), frame.getTimecode().toString().c_str(),
                long(frame.elapsedMs()));
}

void OutputThread::transferHanc(const TessarayFrame& frame, uint32_t slot)
{
    HancStreamRecord* record = m_hancRecord.get();
    const uint64_t timecode = packRP188Timecode(frame.getTimecode());
    record->timeCode = timecode;
    record->sdVitcTimeCode = timecode;
    record->rp188LtcTimeCode = timecode;
    record->ltcTimeCode = channelIndex() == 0 ? timecode : 0;
    // The copy still points at m_hancBuffer, so the encoder's output lands in the block that is
    // sent below.
    HancStreamRecord copy = *record;

    uint32_t samples = 0;
    const std::shared_ptr<TessarayAudioFrameBuffer> audio = frame.audioBuffer();
    if (audio && audio->data() && audio->sampleCount() > 0 && !frame.audioMuted()) {
        // The PCM block holds so many sample frames of 16 channels of 24 bits; more would run
        // past it.
        samples = std::min<uint32_t>(audio->sampleCount(),
                                     uint32_t(kPcmBufferBytes / (kEmbeddedChannels * kEmbeddedSampleBytes)));
        convertAudioBuffer(audio->data(), m_pcmBuffer.get(), audio->channelCount(), kEmbeddedChannels,
                           audio->bytesPerSample(), kEmbeddedSampleBytes, samples);
    }
    // Called with 0 samples too, for a silent or muted frame: the slot still needs this frame's
    // timecode, and would otherwise keep the HANC of the frame that used it before.
    encode_hanc_frame_ex(uint32_t(cardType()), &copy, m_pcmBuffer.get(), kEmbeddedChannels, samples, kHancSample24,
                         kHancEmbedAllGroups);
    sdk()->SystemBufferWriteAsync(m_hancBuffer.get(), uint32_t(kBlueHancBufferBytes), nullptr,
                                  (slot & kBlueBufferIndexMask) | kBlueHancTag, 0);
}

void OutputThread::transferVanc(const TessarayVideoFrameBuffer& video, uint32_t slot)
{
    // The size follows the card type and video mode. SD uses the picture's memory format, other
    // resolutions V210; 0 means there is no VANC to send.
    const uint32_t bytes =
        BlueVelvetVANCGoldenValue(uint32_t(cardType()), m_videoMode, m_isSD ? m_memoryFormat : uint32_t(bmfV210),
                                  m_updateType != 1);
    if (bytes == 0)
        return;
    // The block is never smaller than 307200 bytes, so a need of 100000 still allocates 307200 and
    // later small increases reuse it.
    if (m_vancHeld < bytes) {
        m_vancBuffer.reset(static_cast<uint8_t*>(alignedMalloc(std::max<size_t>(bytes, kVancBlockBytes),
                                                               kVancBlockAlignment)));
        m_vancHeld = m_vancBuffer ? std::max<size_t>(bytes, kVancBlockBytes) : 0;
        if (!m_vancBuffer)
            return;
    }
    // The block is reused from frame to frame, so it is blanked first; otherwise the captions of
    // an earlier frame would go out again.
    fillBlack(m_vancBuffer.get(), bytes, m_isSD ? TsyPixelFormat::YUV8 : TsyPixelFormat::YUV10);
    const FrameBufferMetadata& metadata = video.metadata();
    const int32_t width = vancLineWidth(m_settings.resolution);
    // Captions are written only when all their lines fit into the size the card asked for. In the
    // other cases the VANC goes out black.
    if (!m_isSD && m_settings.ancillaryOutput && metadata.ancillaryData && metadata.ancillaryLength > 0 &&
        size_t(kVancCaptionLines) * size_t(vancLineBytes(width)) <= bytes)
        writeVancCaptionLines(metadata.ancillaryData.get(), metadata.ancillaryLength, m_vancBuffer.get(), width);
    sdk()->SystemBufferWriteAsync(m_vancBuffer.get(), bytes, nullptr, (slot & kBlueBufferIndexMask) | kBlueVancTag, 0);
}

} // namespace bluefish444::threads
