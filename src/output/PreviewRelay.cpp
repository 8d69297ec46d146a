#include "output/PreviewRelay.h"

void PreviewRelay::setTarget(std::shared_ptr<TessarayPreviewHandler> target)
{
    std::lock_guard hold(m_lock);
    m_target = std::move(target);
}

std::shared_ptr<TessarayPreviewHandler> PreviewRelay::target() const
{
    std::lock_guard hold(m_lock);
    return m_target;
}

int32_t PreviewRelay::preview(std::shared_ptr<TessarayVideoFrameBuffer> frame)
{
    const auto handler = target();
    return handler ? handler->preview(std::move(frame)) : 0;
}

void PreviewRelay::setFormat(uint32_t frameWidth, uint32_t frameHeight, int32_t pixelFormat, bool stereo)
{
    if (const auto handler = target())
        handler->setFormat(frameWidth, frameHeight, pixelFormat, stereo);
}

int32_t PreviewRelay::open()
{
    const auto handler = target();
    return handler ? handler->open() : 0;
}

int32_t PreviewRelay::close()
{
    const auto handler = target();
    return handler ? handler->close() : 0;
}
