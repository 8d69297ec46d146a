#pragma once
// One video buffer and one audio buffer taken from two frame allocators and given back to them
// when the media frame is destroyed. The allocators are not owned and must outlive it.

#include "buffers/TessarayFrameAllocator.h"

#include <cstdint>

class TessarayMediaFrame {
public:
    // Takes pitch x lines bytes of video (twice that for stereo) and, unless `audioBytes` is 0,
    // that many bytes of audio. A failure is logged and leaves the frame not ok with the
    // buffers it did get. `number` and `formatValue` are kept as given.
    TessarayMediaFrame(TessarayFrameAllocator* videoAllocator, TessarayFrameAllocator* audioAllocator, int32_t number,
                       uint32_t audioBytes, int32_t pitch, int32_t formatValue, int32_t lines, bool stereo);
    ~TessarayMediaFrame();
    TessarayMediaFrame(const TessarayMediaFrame&) = delete;
    TessarayMediaFrame& operator=(const TessarayMediaFrame&) = delete;

    bool isOk() const { return m_ok; }
    int32_t number() const { return m_number; }
    int32_t pitch() const { return m_pitch; }
    int32_t formatValue() const { return m_formatValue; }
    int32_t lines() const { return m_lines; }
    bool isStereo() const { return m_stereo; }
    TessarayFrameBuffer* videoBuffer() const { return m_videoBuffer; }
    TessarayFrameBuffer* audioBuffer() const { return m_audioBuffer; }

private:
    TessarayFrameAllocator* m_audioAllocator;
    TessarayFrameAllocator* m_videoAllocator;
    int32_t m_number;
    int32_t m_pitch;
    int32_t m_formatValue;
    int32_t m_lines;
    bool m_stereo;
    TessarayFrameBuffer* m_videoBuffer = nullptr;
    TessarayFrameBuffer* m_audioBuffer = nullptr;
    bool m_ok = false;
};
