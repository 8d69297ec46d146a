#include "filter/PreviewFilter.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"
#include "video/ConvertFrame.h"
#include "videoio/TessarayPreviewHandler.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace {

// Pictures converted for the preview get locked blocks of their own, a UHD picture's worth each.
constexpr size_t kPreviewBlockSize = 26542080;
constexpr size_t kPreviewBlockAlignment = 4096;
constexpr int32_t kPreviewAspectMode = 3; // the whole picture scaled
constexpr int32_t kPreviewStripes = 4;

// The width of a picture of `lines` lines of `pitch` bytes: that of the video standard with as
// many lines and that pitch in `format`; 0 when no standard has them.
int32_t pictureWidth(uint32_t lines, uint32_t pitch, TessarayPixelFormat_t format)
{
    if (format < TsyPixelFormat::YUV8 || format > TsyPixelFormat::RGB12)
        return 0;
    for (TessarayResolution_t code = TsyResolution::NTSC; code <= TsyResolution::UHD; ++code) {
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, code);
        if (height > 0 && uint32_t(height) == lines && uint32_t(getPitch(format, width)) == pitch)
            return width;
    }
    return 0;
}

} // namespace

PreviewFilter::PreviewFilter(std::shared_ptr<TessarayPreviewHandler> handler, std::string name)
    : TessaraySinkFilter(std::move(name))
    , m_handler(std::move(handler))
    , m_allocator(std::make_shared<TessarayMediaAllocator>(kPreviewBlockSize, kPreviewBlockAlignment, 0))
{
}

PreviewFilter::~PreviewFilter() = default;

bool PreviewFilter::open(const TessarayFilterSettings* settings)
{
    if (state() != FilterState::Idle)
        return false;
    setState(FilterState::Open);
    const auto* preview = dynamic_cast<const PreviewFilterSettings*>(settings);
    if (!preview) {
        TSY_LOG("%s: invalid preview settings passed!", logName());
        return false;
    }
    m_pixelFormat = preview->pixelFormat;
    m_width = preview->width;
    m_height = preview->height;
    m_handler->setFormat(static_cast<uint32_t>(m_width), static_cast<uint32_t>(m_height), m_pixelFormat, preview->preview);
    m_thumbnails = preview->thumbnails;
    m_thumbnailWidth = preview->thumbnailWidth;
    m_thumbnailHeight = preview->thumbnailHeight;
    m_thumbnailInterval = preview->thumbnailInterval;
    if (m_handler->open() < 0) {
        TSY_LOG("%s: Failed to open preview handler", logName());
        return false;
    }
    return true;
}

bool PreviewFilter::close()
{
    if (!TessaraySinkFilter::close())
        return false;
    m_handler->close();
    return true;
}

bool PreviewFilter::push(std::shared_ptr<TessarayFrame> frame)
{
    const auto picture = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
    if (!picture)
        return true;
    ++m_frameCount;
    const std::shared_ptr<TessarayVideoFrameBuffer> shown = previewPicture(picture);
    if (!shown)
        return true;
    m_handler->preview(shown);

    // An interval of 0 makes no thumbnails.
    if (!m_thumbnails || m_thumbnailInterval <= 0 || m_frameCount % uint64_t(m_thumbnailInterval) != 0)
        return true;
    const uint64_t needed = uint64_t(std::max(getPitch(m_pixelFormat, m_width), 0)) * uint64_t(std::max(m_height, 0));
    if (shown->size() < needed)
        return true;
    m_thumbnailMaker.make(shown, m_pixelFormat, m_width, m_height, QSize(m_thumbnailWidth, m_thumbnailHeight));
    return true;
}

std::shared_ptr<TessarayVideoFrameBuffer>
PreviewFilter::previewPicture(const std::shared_ptr<TessarayVideoFrameBuffer>& picture)
{
    const int32_t width = pictureWidth(picture->lines(), picture->pitch(), m_pixelFormat);
    const auto height = static_cast<int32_t>(picture->lines());
    if (width == 0 || (width == m_width && height == m_height))
        return picture;
    const TessarayResolution_t from = getResolutionCode(width, height, false);
    const TessarayResolution_t to = getResolutionCode(m_width, m_height, false);
    const int32_t pitch = getPitch(m_pixelFormat, m_width);
    void* block = from >= 0 && to >= 0 ? m_allocator->alloc(size_t(pitch) * size_t(m_height)) : nullptr;
    if (!block) {
        if (!m_resizeFailing)
            TSY_LOG("%s: a %dx%d picture cannot be shown at %dx%d; such pictures are not shown", logName(), width, height,
                    m_width, m_height);
        m_resizeFailing = true;
        return nullptr;
    }
    m_resizeFailing = false;
    auto resized = std::make_shared<TessarayVideoFrameBuffer>(block, m_height, pitch, nullptr, true, m_allocator);
    ConvertFrame(picture->data(), resized->data(), m_pixelFormat, m_pixelFormat, from, to, kPreviewAspectMode,
                 kPreviewStripes);
    resized->copyMetadataFrom(*picture);
    resized->setUsedLength(resized->size());
    return resized;
}

bool PreviewFilter::saveThumbnail(const std::string& path)
{
    const QImage thumbnail = m_thumbnailMaker.latest();
    return !thumbnail.isNull() && thumbnail.save(QString::fromStdString(path), "PNG", 9);
}

bool PreviewFilter::saveThumbnail(QIODevice* device)
{
    const QImage thumbnail = m_thumbnailMaker.latest();
    return device && !thumbnail.isNull() && thumbnail.save(device, "PNG", 9);
}
