#include "buffers/TessarayMediaFrame.h"

#include "base/TessarayDbg.h"

TessarayMediaFrame::TessarayMediaFrame(TessarayFrameAllocator* videoAllocator, TessarayFrameAllocator* audioAllocator,
                                       int32_t number, uint32_t audioBytes, int32_t pitch, int32_t formatValue,
                                       int32_t lines, bool stereo)
    : m_audioAllocator(audioAllocator)
    , m_videoAllocator(videoAllocator)
    , m_number(number)
    , m_pitch(pitch)
    , m_formatValue(formatValue)
    , m_lines(lines)
    , m_stereo(stereo)
{
    // Negative geometry asks for nothing, which fails like any other refused request.
    const int64_t eye = int64_t(pitch) * lines;
    const uint64_t videoBytes = eye > 0 ? uint64_t(eye) * (stereo ? 2 : 1) : 0;
    m_videoBuffer = m_videoAllocator->allocFrameBuffer(videoBytes);
    if (!m_videoBuffer) {
        TSY_LOG("TessarayMediaFrame: Failed to allocate video frame buffer");
        return;
    }
    if (audioBytes != 0) {
        m_audioBuffer = m_audioAllocator->allocFrameBuffer(audioBytes);
        if (!m_audioBuffer) {
            TSY_LOG("TessarayMediaFrame: Failed to allocate audio frame buffer");
            return;
        }
    }
    m_ok = true;
}

TessarayMediaFrame::~TessarayMediaFrame()
{
    m_videoAllocator->releaseFrameBuffer(m_videoBuffer);
    m_audioAllocator->releaseFrameBuffer(m_audioBuffer);
}
