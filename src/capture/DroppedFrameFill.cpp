#include "capture/DroppedFrameFill.h"

#include "capture/EncodeBufferAllocator.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayCachedAllocator.h"
#include "utils/AudioCadence.h"

#include <cstring>

namespace Capture {

namespace {

// A few silent blocks are kept for the next gap.
constexpr uint64_t kCachedSilences = 4;

bool countsFrames(const TessarayTimecode& timecode)
{
    return !timecode.isIrig() && !timecode.timeMode && timecode.tcBase > 0;
}

// Frames from `from` forward to `to`, through midnight when `to` is the smaller.
uint32_t framesBetween(const TessarayTimecode& from, const TessarayTimecode& to)
{
    const uint32_t start = from.toFrames();
    const uint32_t end = to.toFrames(from.tcBase);
    return end >= start ? end - start : from.framesToMidnight() + end;
}

} // namespace

DroppedFrameFill::DroppedFrameFill(std::string logPrefix)
    : m_logPrefix(std::move(logPrefix))
    , m_silenceAllocator(std::make_shared<TessarayCachedAllocator>(&TessarayEncBufAllocImpl::instance(),
                                                                   kCachedSilences, m_logPrefix + " fill"))
{
}

void DroppedFrameFill::restart(bool enabled, TessarayFramerate_t rate, bool interlaced)
{
    m_enabled = enabled;
    m_rate = rate;
    m_interlaced = interlaced;
    m_last.reset();
}

uint32_t DroppedFrameFill::missingBefore(const RecFrame& next) const
{
    if (!m_enabled || !m_last)
        return 0;
    const TessarayTimecode last = m_last->getTimecode();
    const TessarayTimecode now = next.getTimecode();
    if (!countsFrames(last) || !countsFrames(now) || last.tcBase != now.tcBase)
        return 0;
    const uint32_t step = framesBetween(last, now);
    if (step <= 1)
        return 0;
    // More than a second at once is no load the input or the record path drops frames under: the
    // source's timecode has been set anew, and filling would invent a second of pictures.
    if (step - 1 > uint32_t(last.tcBase)) {
        TSY_LOG("%s timecode jumps from %s to %s: not filled as dropped frames", m_logPrefix.c_str(),
                last.toString().c_str(), now.toString().c_str());
        return 0;
    }
    return step - 1;
}

std::shared_ptr<RecFrame> DroppedFrameFill::repeat(uint32_t k) const
{
    auto frame = std::make_shared<RecFrame>(static_cast<const TessarayFrame&>(*m_last));
    frame->encoderFrames = m_last->encoderFrames; // the pictures the encoders converted, the same again
    frame->setFrameId(m_last->frameId() + k);
    for (const auto& [key, timecode] : m_last->timecodes()) {
        if (!countsFrames(timecode))
            continue;
        TessarayTimecode moved = timecode;
        moved.addFrames(k, timecode.tcBase);
        frame->setTimecode(key, moved);
    }
    frame->setAudioBuffer(silence(frame->frameId()));
    return frame;
}

std::shared_ptr<TessarayAudioFrameBuffer> DroppedFrameFill::silence(uint64_t frameIndex) const
{
    const auto heard = m_last->audioBuffer();
    if (!heard)
        return nullptr;
    const uint32_t samples = getAudioSamplesForFrame(frameIndex, m_rate, m_interlaced);
    const uint64_t bytes = uint64_t(samples) * heard->channelCount() * heard->bytesPerSample();
    void* block = bytes ? m_silenceAllocator->alloc(bytes) : nullptr;
    if (!block)
        return nullptr;
    std::memset(block, 0, bytes);
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(block, heard->channelCount(), samples,
                                                             heard->bytesPerSample(), nullptr, 0, true,
                                                             m_silenceAllocator);
    buffer->setUsedLength(bytes);
    return buffer;
}

void DroppedFrameFill::report(uint32_t missing, uint32_t filled, const RecFrame& next) const
{
    if (filled == missing)
        TSY_LOG("%s %u input frame(s) missing before %s: recorded as the last picture again with silence",
                m_logPrefix.c_str(), missing, next.getTimecode().toString().c_str());
    else
        TSY_LOG("%s %u input frame(s) missing before %s: %u filled, %u left out (no room in the encoders)",
                m_logPrefix.c_str(), missing, next.getTimecode().toString().c_str(), filled, missing - filled);
}

} // namespace Capture
