#pragma once
// Turns a stream of interlaced frames into progressive pictures, one per frame, delivered one
// frame late because each picture looks at the frame after it.

#include <cstdint>
#include <memory>

class TessarayVideoFrameBuffer;

class deinterlacer {
public:
    virtual ~deinterlacer() = default;
    deinterlacer(const deinterlacer&) = delete;
    deinterlacer& operator=(const deinterlacer&) = delete;

    // Forgets every frame and picture; frames are accepted again.
    virtual void reset() = 0;
    // Frames are refused from now on; the next takeFrame gives the last picture.
    virtual void endOfStream() = 0;
    // 1 when a picture is ready to be taken, 0 when more frames are needed (or the frame was
    // refused), 2 when the stream has ended (the frame is dropped).
    virtual int pushFrame(std::shared_ptr<TessarayVideoFrameBuffer> frame) = 0;
    // The picture waiting (the frames' lines and pitch), or null. It stays owned by the
    // deinterlacer and is valid until the next call.
    virtual const uint8_t* takeFrame() = 0;

protected:
    deinterlacer() = default;
};
