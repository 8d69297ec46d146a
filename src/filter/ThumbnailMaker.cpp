/*
 * Keeps a single waiting job that make overwrites and latest takes out, so asking again without a
 * new picture returns the stored image. latest takes m_making before m_lock and releases m_lock
 * before it converts.
 */
#include "filter/ThumbnailMaker.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/MakeImageFromFrame.h"

#include <utility>

void ThumbnailMaker::make(std::shared_ptr<const TessarayVideoFrameBuffer> picture, TessarayPixelFormat_t format,
                          int32_t width, int32_t height, QSize size)
{
    std::optional<Job> replaced;
    {
        std::lock_guard hold(m_lock);
        replaced = std::exchange(m_waiting, Job{std::move(picture), format, width, height, size});
    }
    // The picture it replaces goes back to its allocator outside the lock.
}

QImage ThumbnailMaker::latest()
{
    // Held through the conversion, so a second caller waits and then gets the new thumbnail, not
    // the older one.
    std::lock_guard making(m_making);
    std::optional<Job> job;
    {
        std::lock_guard hold(m_lock);
        job = std::exchange(m_waiting, std::nullopt);
    }
    if (job) {
        m_latest = makeImageFromFrame(job->picture->data(), job->format, job->width, job->height, job->size.width(),
                                      job->size.height());
        ++m_made;
    }
    return m_latest;
}

uint64_t ThumbnailMaker::madeCount()
{
    std::lock_guard making(m_making);
    return m_made;
}
