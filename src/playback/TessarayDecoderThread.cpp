/*
 * Runs decodes for a clip on one thread of its own. A queued frame waits in the pending map while
 * its message carries only the number; a cancel or flush removes the map entry, so the decode
 * message left behind finds nothing to do. The clip counts its decodes in flight, so decoded,
 * cancelled and flushed frames are reported back to it, once the request lock is released.
 */
#include "playback/TessarayDecoderThread.h"

#include "base/TessarayDbg.h"
#include "playback/PlaybackCodes.h"
#include "playback/TessarayPlaybackClip.h"
#include "utils/GpsPosition.h"
#include "utils/PrefsFlags.h"

#include <cstring>
#include <mutex>
#include <vector>

using RequestGuard = std::lock_guard<TessarayCritSec>;

TessarayDecoderThread::TessarayDecoderThread(TessarayPlaybackClip* clip, const DecoderClip& media)
    : m_clip(clip), m_media(media)
{
}

TessarayDecoderThread::~TessarayDecoderThread()
{
    stop(false);
}

TessarayResult TessarayDecoderThread::start(void* userData, const char* name)
{
    // decodeOne uses the decoder without a null check, so it must be open before the thread runs.
    m_decoder = makeThreadDecoder(m_media);
    if (!m_decoder)
        return TSY_E_FAIL;
    if (m_decoder->open() != TSY_OK) {
        TSY_LOG("TessarayDecoderThread: Codec open failed");
        m_decoder.reset();
        return TSY_E_FAIL;
    }
    return TessarayMsgThread::start(userData, name);
}

TessarayResult TessarayDecoderThread::queueDecode(uint32_t frameNumber, std::shared_ptr<TessarayPlaybackFrame> frame)
{
    {
        RequestGuard guard(m_requestLock);
        // Stored before the message is posted; otherwise the thread could handle the message first
        // and find no frame.
        m_pending.emplace(frameNumber, std::move(frame));
    }
    TessarayMessage msg(MsgDecodeFrame, frameNumber, kPlaybackWorkPriority);
    return post(msg);
}

TessarayResult TessarayDecoderThread::cancelDecode(uint32_t frameNumber)
{
    TessarayMessage msg(MsgCancelDecode, frameNumber, kPlaybackCancelPriority);
    return post(msg);
}

TessarayResult TessarayDecoderThread::flushDecodes()
{
    TessarayMessage msg(MsgFlushDecodes, uint32_t(0), kPlaybackCancelPriority);
    return post(msg);
}

TessarayResult TessarayDecoderThread::stop(bool)
{
    flushDecodes();
    TessarayMsgThread::stop(false);
    if (m_decoder) {
        // Closed only after the base stop has ended the thread, which uses the decoder without a
        // lock.
        m_decoder->close();
        m_decoder.reset();
    }
    return TSY_OK;
}

TessarayResult TessarayDecoderThread::handleMessage(TessarayMessage& msg)
{
    switch (msg.id) {
    case MsgDecodeFrame:
        return decodeOne(uint32_t(msg.param1));
    case MsgCancelDecode:
        cancelOne(uint32_t(msg.param1));
        return TSY_OK;
    case MsgFlushDecodes:
        flushAll();
        return TSY_OK;
    default:
        return TessarayMsgThread::handleMessage(msg);
    }
}

TessarayResult TessarayDecoderThread::decodeOne(uint32_t frameNumber)
{
    std::shared_ptr<TessarayPlaybackFrame> frame;
    {
        RequestGuard guard(m_requestLock);
        const auto found = m_pending.find(frameNumber);
        // Not an error: a cancel or flush took the entry and has already reported it, so a second
        // report would upset the clip's count.
        if (found == m_pending.end())
            return TSY_OK;
        frame = std::move(found->second);
        m_pending.erase(found);
    }
    if (!frame)
        return TSY_E_PLAYBACK_NOT_QUEUED;

    const auto source = frame->encodedBuffer();
    const auto picture = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
    TessarayResult result = TSY_E_FAIL;
    if (source && picture)
        result = m_decoder->decodeFrame(*source, *picture);
    if (result == TSY_OK && isGpsEnabled()) {
        // Starts from the last known position, so a value this picture lacks keeps its old
        // reading.
        GpsPosition position = gpsPosition();
        float* fields[] = {&position.longitude, &position.latitude, &position.altitude};
        const int32_t types[] = {kDecoderMetadataLongitude, kDecoderMetadataLatitude, kDecoderMetadataAltitude};
        for (int i = 0; i < 3; ++i) {
            uint32_t bits = 0;
            // The decoder hands out a float as its raw 32 bits, which are copied and not
            // converted: 0x42280000 becomes 42.0.
            if (m_decoder->getIntMetadata(types[i], bits) == TSY_OK)
                std::memcpy(fields[i], &bits, sizeof(bits));
        }
        setGpsPosition(position);
    }
    m_clip->decodeDone(frameNumber, result);
    return TSY_OK;
}

void TessarayDecoderThread::cancelOne(uint32_t frameNumber)
{
    bool dropped = false;
    {
        RequestGuard guard(m_requestLock);
        const auto found = m_pending.find(frameNumber);
        // A frame already being decoded is out of the map, so its cancel does nothing here and the
        // clip frees it in decodeDone.
        if (found != m_pending.end() && (!found->second || found->second->isDiscarded())) {
            m_pending.erase(found);
            dropped = true;
        }
    }
    if (dropped)
        m_clip->decodeDone(frameNumber, TSY_E_PLAYBACK_DECODE_CANCELLED);
}

void TessarayDecoderThread::flushAll()
{
    std::vector<uint32_t> flushed;
    {
        RequestGuard guard(m_requestLock);
        for (const auto& entry : m_pending)
            flushed.push_back(entry.first);
        m_pending.clear();
    }
    for (uint32_t frameNumber : flushed)
        m_clip->returnFlushedDecode(frameNumber);
}
