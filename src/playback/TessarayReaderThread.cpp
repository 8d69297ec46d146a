/*
 * Carries frame requests from a clip to its media readers on a separate thread. queueRead stores a
 * request in a locked queue and posts a message; on the thread, handleMessage takes the oldest
 * request and has the subclass's readOne fill its frame through readInto. The queue, not the
 * message, holds the request, so a cancel or flush can still remove it before it is served.
 * Whichever step removes a request reports it to the clip's readDone after releasing the lock.
 */
#include "playback/TessarayReaderThread.h"

#include "decode/captions/AncData.h"
#include "library/FrameToIrigDB.h"
#include "playback/PlaybackCodes.h"
#include "playback/TessarayPlaybackClip.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using RequestGuard = std::lock_guard<TessarayCritSec>;

TessarayResult TessarayReaderThread::queueRead(uint32_t frameNumber, std::shared_ptr<TessarayPlaybackFrame> frame,
                                               bool reverse, bool gopTimecode)
{
    {
        // The request is queued before its message is posted. The other way round, the thread
        // could handle the message first, find the queue empty and leave the request waiting.
        RequestGuard guard(m_requestLock);
        m_requests.push_back({frameNumber, std::move(frame), reverse, gopTimecode});
    }
    TessarayMessage msg(MsgReadFrame, uint32_t(0), kPlaybackWorkPriority);
    return post(msg);
}

TessarayResult TessarayReaderThread::cancelRead(uint32_t frameNumber)
{
    TessarayMessage msg(MsgCancelRead, frameNumber, kPlaybackCancelPriority);
    return post(msg);
}

TessarayResult TessarayReaderThread::flushReads()
{
    TessarayMessage msg(MsgFlushReads, uint32_t(0), kPlaybackCancelPriority);
    return post(msg);
}

TessarayResult TessarayReaderThread::stop(bool urgent)
{
    flushReads();
    return TessarayMsgThread::stop(urgent);
}

TessarayResult TessarayReaderThread::handleMessage(TessarayMessage& msg)
{
    switch (msg.id) {
    case MsgReadFrame:
        serviceReadQueue();
        return TSY_OK;
    case MsgCancelRead:
        cancelOne(uint32_t(msg.param1));
        return TSY_OK;
    case MsgFlushReads:
        flushAll();
        return TSY_OK;
    default:
        return TessarayMsgThread::handleMessage(msg);
    }
}

// Serves the oldest request, whichever message woke it. Messages can outnumber requests after a
// cancel or flush, so an empty queue is normal and reports nothing.
void TessarayReaderThread::serviceReadQueue()
{
    ReadRequest request;
    {
        RequestGuard guard(m_requestLock);
        if (m_requests.empty())
            return;
        request = std::move(m_requests.front());
        m_requests.pop_front();
    }
    // A request without a frame is not read but is still reported, as a failed read.
    const bool ok = request.frame && readOne(request.frameNumber, *request.frame, request.reverse, request.gopTimecode);
    m_clip->readDone(request.frameNumber, ok ? TSY_OK : TSY_E_PLAYBACK_READ);
}

// Removes at most one request, the first match in queue order. A queued request whose frame is not
// marked as discarded stays, even when its number matches.
void TessarayReaderThread::cancelOne(uint32_t frameNumber)
{
    bool dropped = false;
    {
        RequestGuard guard(m_requestLock);
        for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
            if (it->frameNumber == frameNumber && (!it->frame || it->frame->isDiscarded())) {
                m_requests.erase(it);
                dropped = true;
                break;
            }
        }
    }
    if (dropped)
        m_clip->readDone(frameNumber, TSY_E_PLAYBACK);
}

void TessarayReaderThread::flushAll()
{
    std::unique_lock<TessarayCritSec> guard(m_requestLock);
    while (!m_requests.empty()) {
        const uint32_t frameNumber = m_requests.front().frameNumber;
        m_requests.pop_front();
        // The queue can change while the lock is released around readDone, so the loop tests
        // empty() again and keeps no iterator or reference across the call. Requests added during
        // the flush are flushed too.
        guard.unlock();
        m_clip->readDone(frameNumber, TSY_E_PLAYBACK);
        guard.lock();
    }
}

bool TessarayReaderThread::readInto(const std::shared_ptr<TessarayMediaFileReader>& reader, uint32_t index,
                                    TessarayPlaybackFrame& frame, bool reverse, bool gopTimecode)
{
    if (!reader)
        return false;
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    if (!reader->readFrame(index, &video, &audio, &timecode, reverse, gopTimecode))
        return false;
    // A read can succeed and still bring no picture. Its buffers have no shared owner yet, so they
    // are given back by hand.
    if (!video || !video->data()) {
        reader->releaseVideoFrame(video);
        reader->releaseAudioFrame(audio);
        return false;
    }
    frame.setEncodedBuffer(std::shared_ptr<TessarayFrameBuffer>(
        video, [reader](TessarayFrameBuffer* buffer) { reader->releaseVideoFrame(buffer); }));
    if (audio)
        frame.setAudioBuffer(std::shared_ptr<TessarayAudioFrameBuffer>(
            audio, [reader](TessarayAudioFrameBuffer* buffer) { reader->releaseAudioFrame(buffer); }));
    frame.setTimecode(TimecodeSourcePlayback, timecode);
    return true;
}

TessarayClipReaderThread::TessarayClipReaderThread(TessarayPlaybackClip* clip,
                                                   std::shared_ptr<TessarayMediaFileReader> reader,
                                                   std::string irigDbPath)
    : TessarayReaderThread(clip), m_reader(std::move(reader)), m_irigDbPath(std::move(irigDbPath))
{
}

// The stop belongs in this destructor: the running thread calls this class's readOne and onExit
// and uses m_reader, which are gone by the time a base destructor runs.
TessarayClipReaderThread::~TessarayClipReaderThread() { stop(false); }

TessarayResult TessarayClipReaderThread::onInit()
{
    if (!m_irigDbPath.empty()) {
        m_irigDb = FrameToIrigDB::create();
        // A database that does not open leaves the frames with their playback timecode.
        if (!m_irigDb->open(m_irigDbPath, FrameToIrigDB::kRead))
            m_irigDb.reset();
    }
    return TSY_OK;
}

void TessarayClipReaderThread::onExit() { m_irigDb.reset(); }

bool TessarayClipReaderThread::readOne(uint32_t frameNumber, TessarayPlaybackFrame& frame, bool reverse,
                                       bool gopTimecode)
{
    if (!readInto(m_reader, frameNumber, frame, reverse, gopTimecode))
        return false;
    // The playback timecode is the default until stampTimeOfDay finds a recorded time and switches
    // the key, so this line has to come first.
    frame.setTimecodeKey(TimecodeSourcePlayback);
    if (m_irigDb)
        stampTimeOfDay(frameNumber, frame);
    return true;
}

void TessarayClipReaderThread::stampTimeOfDay(uint32_t frameNumber, TessarayPlaybackFrame& frame)
{
    TessarayTimecode irig(0, 0, 0, 0, false, 30);
    uint32_t absoluteFrame = 0;
    // A frame the database does not know returns before anything is changed and keeps its playback
    // timecode.
    if (!m_irigDb->select(frameNumber, absoluteFrame, irig))
        return;
    frame.setTimecode(TimecodeSourceIrigClip, irig);
    frame.setTimeOfDayKey(TimecodeSourceIrigClip);
    frame.setTimecodeKey(TimecodeSourceIrigClip);

    // Ancillary blocks are shared and never edited in place, and one that came with the read may
    // be smaller than a whole block: the packets go into a new block of their own.
    const auto& picture = frame.encodedBuffer();
    // This is a copy, so the changes below reach the picture only through setMetadata at the end.
    FrameBufferMetadata metadata = picture->metadata();
    // Bytes beyond kAncillaryBlockSize are not copied, and a length without a data block counts as
    // 0.
    const int32_t kept = int32_t(std::min<uint64_t>(metadata.ancillaryData ? metadata.ancillaryLength : 0,
                                                    kAncillaryBlockSize));
    std::shared_ptr<uint8_t[]> block(new uint8_t[kAncillaryBlockSize]());
    if (kept > 0)
        std::memcpy(block.get(), metadata.ancillaryData.get(), size_t(kept));
    AncData anc;
    anc.buffer = block.get();
    anc.capacity = int32_t(kAncillaryBlockSize);
    anc.firstLine = 7;
    anc.fieldShift = 1;
    anc.secondFieldOffset = 563;
    anc.lineNumber = 9;
    anc.length = kept;
    metadata.ancillaryLength = uint64_t(
        anc.setTimePacket(kept, irig.hours, irig.minutes, irig.seconds, irig.milliseconds, irig.dayOfYear));
    // The old block was the source of the copy above, so it is replaced only now.
    metadata.ancillaryData = std::move(block);
    picture->setMetadata(metadata);
}

bool TessaraySequenceReaderThread::readOne(uint32_t frameNumber, TessarayPlaybackFrame& frame, bool reverse,
                                           bool gopTimecode)
{
    // A number past the last image is a failed read, never an index past the list.
    if (frameNumber >= m_readers.size() || !readInto(m_readers[frameNumber], 0, frame, reverse, gopTimecode))
        return false;
    // This class opens no IRIG database, so an IRIG time is used only when the frame already holds
    // one after the read.
    const bool hasIrig = frame.timecodes().count(TimecodeSourceIrigClip) != 0;
    frame.setTimecodeKey(hasIrig ? TimecodeSourceIrigClip : TimecodeSourcePlayback);
    return true;
}
