/*
 * Moves frames from the play queue to finished pictures and out of memory again. scheduleReads
 * makes frames for the queued positions and hands them to the reader thread, readDone passes them
 * to a decoder thread, decodeDone marks them ready, and framePlayed lets old ones go through
 * freeFrame. The workers report under the clip's lock, which also covers the frame map, the queues
 * and the in-flight counts. A frame still with a worker is marked for discard and freed when the
 * worker reports. activate must succeed before reads are scheduled; deactivate ends the threads.
 */
#include "playback/TessarayPlaybackClip.h"

#include "base/TessarayDbg.h"
#include "buffers/BlackFrames.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "playback/PlaybackCodes.h"
#include "playback/TessarayDecoderThread.h"
#include "playback/TessarayReaderThread.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/PathHelpers.h"
#include "utils/PrefsFlags.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

using ClipGuard = std::lock_guard<TessarayCritSec>;

// The pre-roll frame's silent audio: 2002 samples x 32 channels x 3 bytes in one chunk.
constexpr size_t kSilenceChunkSize = 192192;
constexpr size_t kSilenceAlignment = 4096;
constexpr TessarayResolution_t kResolution2K = 6;
constexpr uint32_t kLinesAllocated2K = 1152;

} // namespace

TessarayPlaybackClip::TessarayPlaybackClip(std::string path)
    : TessarayClipState(std::move(path))
    , m_audioAllocator(std::make_shared<TessarayMediaAllocator>(kSilenceChunkSize, kSilenceAlignment, 1))
{
}

TessarayPlaybackClip::~TessarayPlaybackClip()
{
    // The threads call back into the clip: they end before anything they touch goes.
    deactivate();
}

void TessarayPlaybackClip::getFrameTimecode(TessarayTimecode& timecode, uint32_t frame)
{
    ClipGuard guard(m_lock);
    // Only a ready frame's timecodes are settled: a reader thread may still be writing the others.
    if (const FramePtr held = findFrame(frame); held && held->state() == PlaybackFrameState::Ready) {
        timecode = held->getTimecode();
        return;
    }
    TessarayClipState::getFrameTimecode(timecode, frame);
}

void TessarayPlaybackClip::setClipIndex(uint64_t index)
{
    ClipGuard guard(m_lock);
    TessarayClipState::setClipIndex(index);
    for (auto& [number, frame] : m_frames)
        frame->setClipIndex(uint32_t(index));
}

void TessarayPlaybackClip::getTakeInfo(TYDbTakeInfo& take)
{
    take.wrapper = getWrapper();
    take.codec = getCodec();
    take.dropframe = isDropFrame();
    take.durationFrames = getFrameCount();
    take.fps = getFrameRate();
    take.hasTimecode = hasTimecode();
    take.interlaced = isInterlaced();
    std::string path = getName();
    take.name = getFileName(path.erase(0, path.find_first_not_of(" \t")));
    take.pixelFormat = getPixelFormat();
    take.resolution = getGeometry().resolution;
    take.videoChannels = getVideoChannels();
    take.audioChannels = getAudioChannels();
    // -1 stands for a disabled point, which is why the value is widened: as an unsigned frame the
    // unset mark would read 4294967295.
    take.inFrames = isClipInEnabled() ? int64_t(getClipInPoint()) : -1;
    take.outFrames = isClipOutEnabled() ? int64_t(getClipOutPoint()) : -1;
    auto asFrames = [](const TessarayTimecode& timecode) -> int64_t {
        if (timecode.isIrig())
            return 0;
        const int64_t minutes = timecode.hours * 60 + timecode.minutes;
        int64_t frames = (minutes * 60 + timecode.seconds) * timecode.tcBase + timecode.frames;
        // Drop-frame timecode skips numbers in each minute except every tenth. With 2 skipped at
        // base 30, 00:10:00:00 gives 18000 - 2 x (10 - 1) = 17982 frames.
        if (timecode.dropFrame)
            frames -= dropFramesPerMinute(timecode.tcBase) * (minutes - minutes / 10);
        return frames;
    };
    take.startTimecodeFrames = asFrames(getStartTimecode());
    take.endTimecodeFrames = asFrames(getEndTimecode());
}

void TessarayPlaybackClip::setFramePeriodFromRate()
{
    // Rounded down to whole milliseconds: 30 frames a second give 33. readDone and decodeDone can
    // log frames that take longer. The rate and scan must be set before the call.
    m_framePeriodMs = int32_t(std::floor(1000.0 / frameRateToFps(getFrameRate(), isInterlaced())));
}

bool TessarayPlaybackClip::activate(std::shared_ptr<TessarayAllocator> frameAllocator)
{
    // A clip with a reader thread counts as active. If a later step fails, the reader thread stays
    // set, so deactivate must run before another try.
    if (m_readerThread)
        return false;
    createReaderThread();
    if (!m_readerThread || m_readerThread->start(nullptr, "Reader Thread") < 0 || !createDecoderThreads())
        return false;
    m_frameAllocator = std::move(frameAllocator);
    return true;
}

uint32_t TessarayPlaybackClip::decoderThreadCount() const
{
    switch (getCodec()) {
    case 0: case 4: case 6: case 8: case 9: case 10: case 11: case 12:
        return 1;
    case TsyCodec::ProRes: {
        const TessarayResolution_t resolution = getGeometry().resolution;
        return resolution == 7 || resolution == 16 ? 4 : 8;
    }
    case 13:
        return 12;
    default:
        return 8;
    }
}

bool TessarayPlaybackClip::createDecoderThreads()
{
    // Changed before the media values are gathered, so that the decoders and the pitch in
    // allocatePicture use the same pixel format.
    if (isStereo3D() && getCodec() == 1 && getPixelFormat() == 2)
        setPixelFormat(1);
    const uint32_t wanted = decoderThreadCount();
    const DecoderClip media{getCodec(), getGeometry().resolution, getFrameRate(), getPixelFormat(), getQuality(),
                            getVideoChannels()};
    for (uint32_t i = 0; i < wanted; ++i)
        m_decoderThreads.push_back(ownThread(new TessarayDecoderThread(this, media)));
    TSY_LOG("PlaybackClip[%s]: Created %u decoder threads", getName().c_str(), wanted);
    for (uint32_t i = 0; i < wanted; ++i) {
        const std::string name = "Decoder thread " + std::to_string(i);
        if (m_decoderThreads[i]->start(nullptr, name.c_str()) < 0) {
            TSY_LOG("PlaybackClip[%s]: Failed to start decoder thread %u", getName().c_str(), i);
            // Lets go of the threads already started too: the clip keeps all its decoders or none.
            m_decoderThreads.clear();
            return false;
        }
    }
    TSY_LOG("PlaybackClip[%s]: Started %u decoder threads", getName().c_str(), wanted);
    return true;
}

void TessarayPlaybackClip::deactivate()
{
    // Frees what is at rest and marks frames still being read or decoded for discard, so their
    // last reports free them.
    flushFrames();
    std::shared_ptr<TessarayReaderThread> reader;
    {
        ClipGuard guard(m_lock);
        m_schedPlayQueue.clear();
        // With the member empty, scheduleReads returns at once, so a late report cannot queue a
        // new read.
        reader = std::move(m_readerThread);
    }
    // The reader goes first, outside the lock its last reports take: once it has ended no decode
    // can be queued while the decoders flush.
    reader.reset();
    std::vector<std::shared_ptr<TessarayDecoderThread>> decoders;
    {
        ClipGuard guard(m_lock);
        decoders = std::move(m_decoderThreads);
        m_decoderThreads.clear();
    }
    // Ends the decoders without the clip lock, which their final reports take; holding it here
    // would deadlock.
    decoders.clear();
}

bool TessarayPlaybackClip::isIdle()
{
    ClipGuard guard(m_lock);
    return m_readsInFlight == 0 && m_decodesInFlight == 0;
}

bool TessarayPlaybackClip::resetIfIdle()
{
    ClipGuard guard(m_lock);
    // Test and reset share one guard, so no read can be queued between them. When busy, nothing
    // changes.
    if (m_readsInFlight != 0 || m_decodesInFlight != 0)
        return false;
    releaseQueuedFrames();
    resetPlayState();
    return true;
}

void TessarayPlaybackClip::releaseQueuedFrames()
{
    while (!m_playedFrames.empty()) {
        const uint32_t frame = m_playedFrames.front();
        m_playedFrames.pop_front();
        freeFrame(frame);
    }
    while (!m_schedPlayQueue.empty()) {
        const float position = m_schedPlayQueue.front();
        m_schedPlayQueue.pop_front();
        // A position can be fractional and its whole part names the frame: 12.0 and 12.5 both mean
        // frame 12, and the second freeFrame finds nothing more to do.
        freeFrame(uint32_t(position));
    }
}

void TessarayPlaybackClip::flushFrames()
{
    ClipGuard guard(m_lock);
    releaseQueuedFrames();
    std::vector<uint32_t> numbers;
    // The numbers are copied first because freeFrame erases from m_frames, which would break a
    // loop over the map.
    for (const auto& entry : m_frames)
        numbers.push_back(entry.first);
    for (uint32_t frame : numbers)
        freeFrame(frame);
}

void TessarayPlaybackClip::resetPlayState()
{
    setSpeed(1.0f);
    setDirection(1);
    const uint32_t first = getInFrame();
    setCurrentFrame(first);
    TessarayTimecode timecode;
    getTimecodeAtFrame(timecode, first);
    setCurrentTimecode(timecode);
    // Zero is right only when no thread still owes a report; a late one would take the count below
    // zero. resetIfIdle checks that, and releases the queued frames first, since the clears below
    // drop numbers and not frames.
    m_readsInFlight = 0;
    m_decodesInFlight = 0;
    m_lastScheduledPosition = 0;
    m_schedDepth = 0;
    m_nextDecoder = 0;
    m_schedPlayQueue.clear();
    m_playedFrames.clear();
    m_wantedAgain.clear();
}

TessarayPlaybackClip::FramePtr TessarayPlaybackClip::findFrame(uint32_t frame)
{
    const auto found = m_frames.find(frame);
    return found == m_frames.end() ? nullptr : found->second;
}

void TessarayPlaybackClip::scheduleReads()
{
    ClipGuard guard(m_lock);
    if (!m_readerThread)
        return;
    for (const float position : m_schedPlayQueue) {
        const uint32_t number = uint32_t(position);
        if (const FramePtr held = findFrame(number)) {
            // The frame is on its way out and is not revived; freeFrame has it read afresh once
            // the worker has let go.
            if (held->isDiscarded())
                m_wantedAgain.insert(number);
            continue;
        }
        auto frame = std::make_shared<TessarayPlaybackFrame>(uint32_t(getClipIndex()), number);
        m_frames.emplace(number, frame);
        if (getPlayMode() == kPlayModePreroll && number < getStartFrame()) {
            makePrerollFrame(*frame, number);
            continue;
        }
        frame->setState(PlaybackFrameState::ReadQueued);
        frame->markTime();
        // The reader counts from the start of the clip: with start 90000, frame 90030 is read as
        // 30. Its report has to wait for the clip lock held here, so the count below is raised
        // before readDone lowers it.
        m_readerThread->queueRead(number - getStartFrame(), frame, getDirection() == -1, m_gopTimecode.load());
        ++m_readsInFlight;
    }
}

const TessarayFrame& TessarayPlaybackClip::getBlackFrame()
{
    ClipGuard guard(m_lock);
    // Built on first use and then kept, so resolution, rate, pixel format and channels must be
    // final by then.
    if (!m_blackFrame.videoBuffer()) {
        const TessarayVideoFormat format{getGeometry().resolution, getFrameRate(), getPixelFormat()};
        m_blackFrame.setVideoBuffer(fillBlackVideoFrame(m_frameAllocator, format));
        m_blackFrame.setAudioBuffer(fillSilentAudioFrame(m_audioAllocator, format, uint32_t(getAudioChannels())));
        m_blackFrame.setTimecodeKey(TimecodeSourcePlayback);
        m_blackFrame.setFieldSelect(0);
    }
    return m_blackFrame;
}

void TessarayPlaybackClip::makePrerollFrame(TessarayPlaybackFrame& frame, uint32_t number)
{
    const uint32_t distance = getStartFrame() - number;
    TessarayTimecode timecode = getStartTimecode();
    if (timecode.isIrig())
        timecode.subtractMilliseconds(distance);
    else if (timecode.timeMode)
        timecode.subtractSeconds(double(distance) * timecode.frameDuration);
    else
        timecode.subtractFrames(distance, timecode.tcBase);
    // The frame keeps its own id: the playlist reads the position from it.
    const uint64_t id = frame.frameId();
    // Assigns only the TessarayFrame part, so the playback frame's own members stay, but the frame
    // id is overwritten and has to be put back.
    static_cast<TessarayFrame&>(frame) = getBlackFrame();
    frame.setFrameId(id);
    frame.setTimecode(TimecodeSourcePlayback, timecode);
    frame.setState(PlaybackFrameState::Ready);
}

TessarayResult TessarayPlaybackClip::readDone(uint32_t relativeFrame, TessarayResult result)
{
    ClipGuard guard(m_lock);
    const uint32_t number = relativeFrame + getStartFrame();
    const FramePtr frame = findFrame(number);
    // Lowered before the early returns, since a read counts as finished whatever its result or the
    // fate of its frame.
    --m_readsInFlight;
    if (result < 0) {
        // A flushed read says nothing against the frame, so it is not marked bad and can be read
        // again later.
        if (result == TSY_E_PLAYBACK) {
            if (isPlayLog2Enabled())
                TSY_LOG("PlaybackClip[%s]: Freeing frame %u after flushed read", getName().c_str(), number);
        } else {
            TSY_LOG("PlaybackClip[%s]: Read error for frame %u, result = 0x%08X", getName().c_str(), number,
                    uint32_t(result));
            markBadFrame(number);
        }
        if (frame)
            dropFrame(number, frame);
        return result;
    }
    if (!frame)
        return result;
    // Has to leave the reading state before freeFrame, which otherwise only marks a frame and
    // keeps it.
    frame->setState(PlaybackFrameState::Read);
    if (frame->isDiscarded()) {
        freeFrame(number);
        return result;
    }
    const int32_t elapsed = int32_t(frame->elapsedMs());
    if (isPlayLogEnabled() && elapsed > m_framePeriodMs)
        TSY_LOG("PlaybackClip[%s]: frame %u read took %d ms", getName().c_str(), relativeFrame, elapsed);
    scheduleDecode(number);
    return result;
}

std::shared_ptr<TessarayVideoFrameBuffer> TessarayPlaybackClip::allocatePicture()
{
    const ClipGeometry& geometry = getGeometry();
    const uint32_t pitch = uint32_t(getPitch(getPixelFormat(), int32_t(geometry.width)));
    const uint32_t lines = geometry.resolution == kResolution2K ? kLinesAllocated2K : geometry.height;
    // Widened before multiplying, so the product is not cut to 32 bits; pitch 5120 and 1080 lines
    // give 5529600 bytes.
    const size_t size = size_t(pitch) * lines;
    void* left = m_frameAllocator && size ? m_frameAllocator->alloc(size) : nullptr;
    if (!left) {
        TSY_LOG("PlaybackClip[%s]: cannot allocate video frame buffer (size=%zu)", getName().c_str(), size);
        return nullptr;
    }
    if (!isStereo3D())
        return std::make_shared<TessarayVideoFrameBuffer>(left, lines, pitch, nullptr, true, m_frameAllocator);
    void* right = m_frameAllocator->alloc(size);
    if (!right) {
        TSY_LOG("PlaybackClip[%s]: cannot allocate video frame buffer for right eye (size=%zu)", getName().c_str(),
                size);
        m_frameAllocator->free(left);
        return nullptr;
    }
    return std::make_shared<TessarayStereoVideoFrameBuffer>(left, right, lines, pitch, nullptr, nullptr, true,
                                                            m_frameAllocator);
}

void TessarayPlaybackClip::scheduleDecode(uint32_t number)
{
    const FramePtr frame = findFrame(number);
    auto picture = allocatePicture();
    if (!picture || m_decoderThreads.empty()) {
        // Never decode into a missing buffer: the frame counts as unreadable.
        markBadFrame(number);
        dropFrame(number, frame);
        return;
    }
    const uint32_t count = uint32_t(m_decoderThreads.size());
    // The search goes round from the decoder after the last one chosen and takes the shortest
    // queue; the strict comparison gives ties to the first one met. With queues of 2, 0, 0 and 1
    // and m_nextDecoder at 2, decoder 2 wins and 3 is next.
    uint32_t chosen = m_nextDecoder % count;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = (m_nextDecoder + i) % count;
        const int32_t queued = m_decoderThreads[index]->queuedCount();
        if (queued < lowest) {
            lowest = queued;
            chosen = index;
        }
    }
    m_nextDecoder = (chosen + 1) % count;
    if (const auto encoded = frame->encodedBuffer())
        picture->copyMetadataFrom(*encoded);
    frame->setVideoBuffer(std::move(picture));
    frame->setState(PlaybackFrameState::Decoding);
    ++m_decodesInFlight;
    m_decoderThreads[chosen]->queueDecode(number, frame);
}

TessarayResult TessarayPlaybackClip::decodeDone(uint32_t number, TessarayResult result)
{
    ClipGuard guard(m_lock);
    const FramePtr frame = findFrame(number);
    --m_decodesInFlight;
    if (!frame)
        return result;
    frame->setEncodedBuffer(nullptr);
    if (const auto picture = frame->videoBuffer())
        picture->setUsedLength(picture->size());
    const uint32_t relative = number - getStartFrame();
    if (result < 0) {
        if (result != TSY_E_PLAYBACK_DECODE_CANCELLED) {
            TSY_LOG("PlaybackClip[%s]: Decode error for frame %u, result = 0x%08X", getName().c_str(), relative,
                    uint32_t(result));
            markBadFrame(number);
        } else if (isPlayLog2Enabled()) {
            TSY_LOG("PlaybackClip[%s]: Freeing frame %u after flushed decode", getName().c_str(), relative);
        }
        dropFrame(number, frame);
        return result;
    }
    const int32_t elapsed = int32_t(frame->elapsedMs());
    if (isPlayLogEnabled() && elapsed > m_framePeriodMs)
        TSY_LOG("PlaybackClip[%s]: frame %u read+decode took %d ms", getName().c_str(), relative, elapsed);
    frame->setState(PlaybackFrameState::Ready);
    // Discarded while its decode ran, when the cancel came too late; the finished picture is
    // thrown away.
    if (frame->isDiscarded())
        freeFrame(number);
    return result;
}

// Counterpart of decodeDone for decodes that a flush removed: the frame goes whether or not it was
// marked for discard, and it is not marked bad.
void TessarayPlaybackClip::returnFlushedDecode(uint32_t number)
{
    ClipGuard guard(m_lock);
    --m_decodesInFlight;
    const FramePtr frame = findFrame(number);
    if (!frame)
        return;
    frame->setEncodedBuffer(nullptr);
    if (const auto picture = frame->videoBuffer())
        picture->setUsedLength(picture->size());
    if (isPlayLog2Enabled())
        TSY_LOG("PlaybackClip[%s]: Freeing frame %u after flushed decode", getName().c_str(),
                number - getStartFrame());
    dropFrame(number, frame);
}

void TessarayPlaybackClip::dropFrame(uint32_t number, const FramePtr& frame)
{
    if (!frame)
        return;
    // Without this change of state freeFrame would take the frame for one still with a worker and
    // only mark it.
    frame->setState(PlaybackFrameState::Free);
    freeFrame(number);
}

void TessarayPlaybackClip::freeFrame(uint32_t number)
{
    ClipGuard guard(m_lock);
    const FramePtr frame = findFrame(number);
    if (!frame)
        return;
    if (frame->isReading() || frame->isDecoding()) {
        if (frame->isDiscarded())
            return;
        if (frame->isReading() && m_readerThread)
            m_readerThread->cancelRead(number - getStartFrame());
        // The clip does not record which decoder has the frame, so all are asked; the others find
        // nothing.
        if (frame->isDecoding())
            for (const auto& thread : m_decoderThreads)
                thread->cancelDecode(number);
        // A decoder may handle the cancel before this mark is set and go on decoding; decodeDone
        // then waits for the clip lock, sees the mark and frees the frame.
        frame->markDiscard();
        return;
    }
    removeFromPlayed(number);
    if (isPlayLog2Enabled())
        TSY_LOG("PlaybackClip[%s]: Freeing frame %u", getName().c_str(), number);
    m_frames.erase(number);
    // Scheduled again while its flushed read or decode was still out, the frame kept its stale
    // place and was not read then: now that the stale one is back, it is read afresh.
    if (m_wantedAgain.erase(number) != 0)
        scheduleReads();
}

void TessarayPlaybackClip::removeFromPlayed(uint32_t number)
{
    const auto found = std::find(m_playedFrames.begin(), m_playedFrames.end(), number);
    if (found != m_playedFrames.end())
        m_playedFrames.erase(found);
}

void TessarayPlaybackClip::markBadFrame(uint32_t number)
{
    ClipGuard guard(m_lock);
    m_badFrames.insert(number);
    // Taken out of the queue so that scheduleReads does not ask for it again.
    removeFromSchedPlayQueue(number);
}

bool TessarayPlaybackClip::isBadFrame(uint32_t number)
{
    ClipGuard guard(m_lock);
    return m_badFrames.count(number) != 0;
}

void TessarayPlaybackClip::framePlayed(uint32_t number)
{
    ClipGuard guard(m_lock);
    constexpr size_t kPlayedKept = 10;
    // Removing first keeps each number in the list once, which the loop below relies on.
    removeFromPlayed(number);
    m_playedFrames.push_back(number);
    while (m_playedFrames.size() > kPlayedKept) {
        const uint32_t oldest = m_playedFrames.front();
        m_playedFrames.pop_front();
        // The current frame is kept by moving it to the back; the list is then still one too long
        // and the next oldest goes instead. A frame queued to play again leaves the list but stays
        // held, so it need not be read again.
        if (oldest == getCurrentFrame())
            m_playedFrames.push_back(oldest);
        else if (!isInSchedPlayQueue(oldest))
            freeFrame(oldest);
    }
}

bool TessarayPlaybackClip::hasSameOutputSettings(const TessarayPlaybackClip& other) const
{
    return getPixelFormat() == other.getPixelFormat() && getGeometry().resolution == other.getGeometry().resolution &&
           getFrameRate() == other.getFrameRate() && isStereo3D() == other.isStereo3D();
}

void TessarayPlaybackClip::snapshotClipState(TessarayClipState& state)
{
    ClipGuard guard(m_lock);
    // Copies only the base part; the assignment takes the state lock inside the clip lock, as the
    // lock order asks.
    state = *this;
}

size_t TessarayPlaybackClip::heldFrameCount()
{
    ClipGuard guard(m_lock);
    return m_frames.size();
}
