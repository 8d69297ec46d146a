#pragma once
// A card driver's own frame object (a video frame or an audio packet) whose memory a frame
// buffer may wrap instead of taking a block from an allocator. The driver counts its
// references and destroys the object when the last one is released.
//
// A stereo video frame carries its right-eye frame; the left frame hands it out without adding
// a reference. A producer that keeps a native frame adds one reference to the frame, and one
// to its right eye when it has one; a buffer that owns the frame gives both back (see
// TessarayFrameBuffer).

#include <cstdint>

class TessarayNativeFrame {
public:
    // Both give the new count.
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;
    // The right-eye frame, without an added reference; null for a frame with a single eye and
    // for an audio packet.
    virtual TessarayNativeFrame* rightEyeFrame() { return nullptr; }

protected:
    TessarayNativeFrame() = default;
    virtual ~TessarayNativeFrame() = default;
    TessarayNativeFrame(const TessarayNativeFrame&) = delete;
    TessarayNativeFrame& operator=(const TessarayNativeFrame&) = delete;
};
