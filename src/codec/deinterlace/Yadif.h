#pragma once
// The deinterlacer for 8-bit packed 4:2:2 frames (Cb Y Cr Y, 4 bytes a pixel pair). Each picture
// keeps the even lines of its frame (the first field) and rebuilds the odd ones by an
// edge-directed interpolation within the frame, held within the range that the differences to
// the previous and next frames allow. The first frame of a stream stands in for the frame before
// it, and the last for the frame after it.
//
// The picture has the first frame's lines and pitch: later frames of another size are refused.
// Pictures of fewer than 5 lines, or too narrow to compare neighbours (YadifLine.h), have no line
// to rebuild and come out as their frame.

#include "codec/deinterlace/Deinterlacer.h"

#include <deque>

class Yadif final : public deinterlacer {
public:
    // Frames are refused until the first reset.
    Yadif() = default;
    ~Yadif() override;

    void reset() override;
    void endOfStream() override { ending = true; }
    int pushFrame(std::shared_ptr<TessarayVideoFrameBuffer> frame) override;
    const uint8_t* takeFrame() override;

private:
    void filter(const TessarayVideoFrameBuffer& previous, const TessarayVideoFrameBuffer& current,
                const TessarayVideoFrameBuffer& next);
    void releaseOutputBuffer();

    bool ending = true;
    bool first = true;
    const uint8_t* output = nullptr;
    uint8_t* outputBuffer = nullptr;
    uint32_t lines = 0, pitch = 0; // of the stream's first frame, and so of outputBuffer
    std::deque<std::shared_ptr<TessarayVideoFrameBuffer>> frames; // previous, current, next
};
