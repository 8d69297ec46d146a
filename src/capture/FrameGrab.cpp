#include "capture/FrameGrab.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrameBuffer.h"
#include "capture/TakeNumber.h"
#include "utils/FrameGeometry.h"

namespace Capture {

void FrameGrab::request(const std::string& pathTemplate)
{
    std::lock_guard hold(m_lock);
    m_pathTemplate = pathTemplate;
    m_requested = true;
}

bool FrameGrab::requested() const
{
    std::lock_guard hold(m_lock);
    return m_requested;
}

std::string FrameGrab::pathTemplate() const
{
    std::lock_guard hold(m_lock);
    return m_pathTemplate;
}

bool FrameGrab::grabIfRequested(const TessarayFrame& frame, const RecordParams& params, bool localTime,
                                int takeNumber, TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat)
{
    std::lock_guard hold(m_lock);
    if (!m_requested)
        return true;
    m_requested = false;
    m_pathTemplate = expandTakeNumber(expandFrameTokens(m_pathTemplate, frame, params, localTime), takeNumber);
    if (!isSafeRecordPath(m_pathTemplate)) {
        TSY_LOG("refused BMP path with a \"..\" component: %s", m_pathTemplate.c_str());
        return false;
    }
    TSY_LOG("saving BMP with path: %s", m_pathTemplate.c_str());
    if (!m_bitmap || m_bitmapResolution != resolution || m_bitmapFormat != pixelFormat) {
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, resolution);
        if (width <= 0 || height <= 0) {
            TSY_LOG("cannot save BMP: unknown picture size");
            return false;
        }
        m_bitmap = std::make_unique<BitmapFrameBuffer>(width, height, pixelFormat);
        m_bitmapResolution = resolution;
        m_bitmapFormat = pixelFormat;
    }
    return m_bitmap->saveBmp(m_pathTemplate.c_str(), frame.videoBuffer().get());
}

} // namespace Capture
