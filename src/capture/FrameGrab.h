#pragma once
// The frame grab: `saveFrame` stores a path template, and the next frame job writes that
// frame's picture as a 32-bit top-down BMP file at the expanded path.

#include "capture/FileNameTemplate.h"

#include "video/BitmapFrameBuffer.h"

#include <memory>
#include <mutex>
#include <string>

namespace Capture {

class FrameGrab {
public:
    // Asks for the next frame; the template's frame tokens and "%t" are expanded at that frame.
    void request(const std::string& pathTemplate);
    bool requested() const;

    // When a grab is asked for: expands the template for `frame`, writes its picture (of this
    // resolution and pixel format) and clears the request. False when the path is refused or
    // the file cannot be written; nothing happens when no grab is asked for.
    bool grabIfRequested(const TessarayFrame& frame, const RecordParams& params, bool localTime, int takeNumber,
                         TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat);

    // The last path template; after a grab, the expanded path.
    std::string pathTemplate() const;

private:
    mutable std::mutex m_lock;
    bool m_requested = false;
    std::string m_pathTemplate;
    std::unique_ptr<BitmapFrameBuffer> m_bitmap;
    TessarayResolution_t m_bitmapResolution = -1;
    TessarayPixelFormat_t m_bitmapFormat = -1;
};

} // namespace Capture
