/*
 * Deinterlaces by keeping the even lines of each frame and rebuilding the odd ones from the frame
 * itself and its neighbours in time. Pushed frames wait in a queue of at most two between calls,
 * and the third one lets the middle frame be filtered. At either end of the stream a frame stands
 * in for its missing neighbour. Pictures share one output buffer, so each must be used before the
 * next call.
 */
#include "codec/deinterlace/Yadif.h"

#include "base/TessarayDbg.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "codec/deinterlace/YadifLine.h"

#include <cstring>

namespace {

// The rounded mean of two lines, byte by byte.
void meanLine(uint8_t* out, const uint8_t* a, const uint8_t* b, uint32_t bytes)
{
    for (uint32_t x = 0; x < bytes; ++x)
        out[x] = uint8_t((a[x] + b[x] + 1) >> 1);
}

} // namespace

Yadif::~Yadif()
{
    releaseOutputBuffer();
}

void Yadif::releaseOutputBuffer()
{
    alignedFree(outputBuffer);
    outputBuffer = nullptr;
    // Zero lines tell pushFrame that the next frame sets the stream's size.
    lines = pitch = 0;
}

void Yadif::reset()
{
    releaseOutputBuffer();
    output = nullptr;
    ending = false;
    first = true;
    frames.clear();
}

int Yadif::pushFrame(std::shared_ptr<TessarayVideoFrameBuffer> frame)
{
    if (ending)
        return 2;
    if (!frame || !frame->data() || frame->lines() == 0 || frame->pitch() == 0)
        return 0;
    if (lines == 0) {
        lines = frame->lines();
        pitch = frame->pitch();
    } else if (frame->lines() != lines || frame->pitch() != pitch) {
        TSY_LOG("Yadif: a frame of %u lines of %u bytes refused in a stream of another size\n", frame->lines(),
                frame->pitch());
        return 0;
    }
    frames.push_back(std::move(frame));
    // The first picture has no frame before it and serves as its own predecessor. Both frames stay
    // queued, as the second still waits for its successor.
    if (frames.size() == 2 && first) {
        first = false;
        filter(*frames[0], *frames[0], *frames[1]);
        return 1;
    }
    if (frames.size() == 3) {
        filter(*frames[0], *frames[1], *frames[2]);
        frames.pop_front();
        return 1;
    }
    return 0;
}

const uint8_t* Yadif::takeFrame()
{
    // The last frame is still waiting here, and stands in for the one after it. Clearing the queue
    // makes a further call return null.
    if (ending && !frames.empty()) {
        if (frames.size() == 1)
            filter(*frames[0], *frames[0], *frames[0]);
        else
            filter(*frames[0], *frames[1], *frames[1]);
        frames.clear();
    }
    const uint8_t* picture = output;
    output = nullptr;
    return picture;
}

void Yadif::filter(const TessarayVideoFrameBuffer& previous, const TessarayVideoFrameBuffer& current,
                   const TessarayVideoFrameBuffer& next)
{
    if (!outputBuffer) {
        outputBuffer = static_cast<uint8_t*>(alignedMalloc(size_t(lines) * pitch, 32));
        if (!outputBuffer) {
            TSY_LOG("Yadif: no memory for a picture of %u lines of %u bytes\n", lines, pitch);
            output = nullptr;
            return;
        }
    }
    const size_t p = pitch;
    const uint8_t* cur = current.data();
    uint8_t* out = outputBuffer;
    output = out;
    // Too few lines or bytes for the line filter, so the frame passes through as it is.
    if (lines < 5 || pitch < uint32_t(yadif::kMinimumPitch)) {
        std::memcpy(out, cur, lines * p);
        return;
    }
    std::memcpy(out, cur, p);
    meanLine(out + p, cur, cur + 2 * p, pitch);
    // Each rebuilt line reads two lines below it; on an odd count of lines the last odd one is
    // not rebuilt, as the copy below takes its place.
    for (uint32_t y = 3; y + 2 <= lines; y += 2) {
        std::memcpy(out + (y - 1) * p, cur + (y - 1) * p, p);
        if (y + 2 < lines)
            yadif::interpolateLine(out + y * p,
                                   {previous.data() + y * p, cur + y * p, next.data() + y * p, ptrdiff_t(p)},
                                   int(pitch));
    }
    std::memcpy(out + (lines - 2) * p, cur + (lines - 2) * p, p);
    // The last line has no line below it and repeats the one above. With 8 lines, 3 and 5 are
    // interpolated, 6 is copied and 7 repeats 6.
    std::memcpy(out + (lines - 1) * p, cur + (lines - 2) * p, p);
}
