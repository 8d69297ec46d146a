#include "filter/ThumbnailMaker.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/MakeImageFromFrame.h"

#include <utility>

ThumbnailMaker::ThumbnailMaker() : m_thread([this] { run(); }) {}

ThumbnailMaker::~ThumbnailMaker()
{
    {
        std::lock_guard hold(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ThumbnailMaker::make(std::shared_ptr<const TessarayVideoFrameBuffer> picture, TessarayPixelFormat_t format,
                          int32_t width, int32_t height, QSize size)
{
    {
        std::lock_guard hold(m_lock);
        m_waiting = Job{std::move(picture), format, width, height, size, ++m_handedOver};
    }
    m_changed.notify_all();
}

QImage ThumbnailMaker::latest()
{
    std::unique_lock hold(m_lock);
    const uint64_t newest = m_handedOver;
    m_changed.wait(hold, [&] { return m_madeUpTo >= newest; });
    return m_latest;
}

void ThumbnailMaker::run()
{
    std::unique_lock hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_quit || m_waiting; });
        if (m_quit)
            return;
        QImage made;
        uint64_t number = 0;
        {
            // The picture goes back before the lock is taken again.
            const Job job = std::move(*m_waiting);
            m_waiting.reset();
            hold.unlock();
            number = job.number;
            made = makeImageFromFrame(job.picture->data(), job.format, job.width, job.height, job.size.width(),
                                      job.size.height());
        }
        hold.lock();
        m_latest = std::move(made);
        m_madeUpTo = number;
        m_changed.notify_all();
    }
}
