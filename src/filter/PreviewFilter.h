#pragma once
// The sink that shows a graph's pictures live: each frame's picture goes to a preview handler,
// converted to the preview's size when it differs, and every few frames a small thumbnail of it
// is kept, which the output manager can save as a PNG file. The thumbnails are made, and saved,
// away from the thread that delivers the frames (ThumbnailMaker.h). The frame itself is never
// changed: the card outputs may still be playing it.

#include "filter/TessaraySinkFilter.h"
#include "filter/ThumbnailMaker.h"
#include "utils/MediaCodes.h"

class QIODevice;
class TessarayMediaAllocator;
class TessarayPreviewHandler;
class TessarayVideoFrameBuffer;

struct PreviewFilterSettings : TessarayFilterSettings {
    PreviewFilterSettings(int32_t previewWidth, int32_t previewHeight, TessarayPixelFormat_t format, bool previewFlag)
        : width(previewWidth)
        , height(previewHeight)
        , pixelFormat(format)
        , preview(previewFlag)
    {
    }
    // Thumbnails of 200 x 112 every `interval` frames with a picture.
    void enableThumbnails(int32_t interval)
    {
        thumbnails = true;
        thumbnailWidth = 200;
        thumbnailHeight = 112;
        thumbnailInterval = interval;
    }
    void disableThumbnails()
    {
        thumbnails = false;
        thumbnailWidth = thumbnailHeight = thumbnailInterval = 0;
    }

    int32_t width;
    int32_t height;
    TessarayPixelFormat_t pixelFormat;
    bool preview; // handed to the handler's setFormat as it is
    bool thumbnails = false;
    int32_t thumbnailWidth = 0;
    int32_t thumbnailHeight = 0;
    int32_t thumbnailInterval = 0;
};

class PreviewFilter : public TessaraySinkFilter {
public:
    PreviewFilter(std::shared_ptr<TessarayPreviewHandler> handler, std::string name);
    ~PreviewFilter() override;

    // Open first; then the settings set the handler's format and the handler is opened.
    bool open(const TessarayFilterSettings* settings) override;
    bool close() override;
    // Whatever the state: shows the picture, makes a thumbnail when one is due; always true.
    bool push(std::shared_ptr<TessarayFrame> frame) override;

    // The thumbnail of the last thumbnail frame pushed before the call as a PNG file; false while
    // there is none or the write fails.
    bool saveThumbnail(const std::string& path);
    // The same, written to `device`.
    bool saveThumbnail(QIODevice* device);

private:
    // The picture at the preview's size: the frame's own, a converted copy, or null when its size
    // is not known or it cannot be converted.
    std::shared_ptr<TessarayVideoFrameBuffer> previewPicture(const std::shared_ptr<TessarayVideoFrameBuffer>& picture);

    std::shared_ptr<TessarayPreviewHandler> m_handler;
    TessarayPixelFormat_t m_pixelFormat = -1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_thumbnails = false;
    int32_t m_thumbnailWidth = 0;
    int32_t m_thumbnailHeight = 0;
    int32_t m_thumbnailInterval = 1;
    uint64_t m_frameCount = 0; // frames with a picture since construction
    std::shared_ptr<TessarayMediaAllocator> m_allocator;
    bool m_resizeFailing = false; // logged once a run of failures
    ThumbnailMaker m_thumbnailMaker;
};
