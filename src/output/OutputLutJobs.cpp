#include "output/OutputLutJobs.h"

#include "base/ColourMatrix.h"
#include "base/TSYThreadPool.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"

// One frame on one instance, from dispatch to its return into the finished frames.
struct OutputLutJobs::Job {
    OutputLutJobs* owner;
    uint64_t sequence;
    std::shared_ptr<TessarayFrame> frame;
    std::shared_ptr<LUTProcessor> lut;
};

OutputLutJobs::OutputLutJobs(TSYThreadPool& pool, TessarayEvent& done, std::shared_ptr<TessarayAllocator> pictures)
    : m_pool(pool)
    , m_done(done)
    , m_pictures(std::move(pictures))
{
}

OutputLutJobs::~OutputLutJobs()
{
    release();
}

uint32_t OutputLutJobs::create(const std::string& file, int32_t width, int32_t height, const Maker& make)
{
    if (active() || file.empty())
        return 0;
    m_file = file;
    m_width = width;
    m_height = height;
    for (uint32_t i = 0; i < kInstances; ++i)
        if (auto lut = make(file); lut && lut->getGridSize() > 0)
            m_instances.push_back(std::move(lut));
    std::lock_guard hold(m_lock);
    m_free = m_instances;
    return uint32_t(m_instances.size());
}

std::vector<std::shared_ptr<TessarayFrame>> OutputLutJobs::drain()
{
    std::unique_lock hold(m_lock);
    for (auto& [sequence, frame] : m_waiting)
        m_finished.emplace(sequence, std::move(frame));
    m_waiting.clear();
    m_idle.wait(hold, [this] { return m_running == 0; });
    std::vector<std::shared_ptr<TessarayFrame>> frames;
    for (auto& entry : m_finished)
        frames.push_back(std::move(entry.second));
    m_finished.clear();
    m_nextSubmit = m_nextOut = 0;
    return frames;
}

void OutputLutJobs::release()
{
    drain();
    {
        std::lock_guard hold(m_lock);
        m_free.clear();
    }
    m_instances.clear();
    m_file.clear();
}

bool OutputLutJobs::submit(std::shared_ptr<TessarayFrame> frame)
{
    if (!active())
        return false;
    std::lock_guard hold(m_lock);
    const uint64_t sequence = m_nextSubmit++;
    if (frame->videoBuffer() && frame->videoBuffer()->data())
        m_waiting.emplace_back(sequence, std::move(frame));
    else
        m_finished.emplace(sequence, std::move(frame));
    dispatchLocked();
    return true;
}

std::vector<std::shared_ptr<TessarayFrame>> OutputLutJobs::takeFinished()
{
    std::vector<std::shared_ptr<TessarayFrame>> ready;
    std::lock_guard hold(m_lock);
    for (auto next = m_finished.find(m_nextOut); next != m_finished.end(); next = m_finished.find(m_nextOut)) {
        ready.push_back(std::move(next->second));
        m_finished.erase(next);
        ++m_nextOut;
    }
    return ready;
}

void OutputLutJobs::dispatchLocked()
{
    while (!m_free.empty() && !m_waiting.empty()) {
        auto* job = new Job{this, m_waiting.front().first, std::move(m_waiting.front().second), m_free.back()};
        m_waiting.pop_front();
        m_free.pop_back();
        ++m_running;
        m_pool.acquire()->run(job, &OutputLutJobs::runJob);
    }
}

void OutputLutJobs::runJob(void* arg)
{
    std::unique_ptr<Job> job(static_cast<Job*>(arg));
    // The LUT writes a new picture: the pushed one may be shared with the preview or a file.
    const auto source = std::static_pointer_cast<TessarayVideoFrameBuffer>(job->frame->videoBuffer());
    auto* block = static_cast<uint8_t*>(job->owner->m_pictures->alloc(source->size()));
    if (block) {
        auto picture = std::make_shared<TessarayVideoFrameBuffer>(block, source->lines(), source->pitch(), nullptr,
                                                                  true, job->owner->m_pictures);
        picture->setUsedLength(source->usedLength());
        picture->copyMetadataFrom(*source);
        const LutImage image{source->data(), picture->data(), job->owner->m_width,
                             std::min<int32_t>(job->owner->m_height, int32_t(source->lines())), int32_t(source->pitch())};
        if (job->lut->apply(image, 8)) {
            auto recoloured = std::make_shared<TessarayFrame>(*job->frame);
            recoloured->setVideoBuffer(std::move(picture));
            job->frame = std::move(recoloured);
        }
    }
    job->owner->finish(*job);
}

void OutputLutJobs::finish(Job& job)
{
    std::unique_lock hold(m_lock);
    m_finished.emplace(job.sequence, std::move(job.frame));
    m_free.push_back(std::move(job.lut));
    dispatchLocked();
    // The event is set before the job counts as ended, so the owner (who waits for the count
    // before it goes) still exists when it is set.
    m_done.set();
    --m_running;
    m_idle.notify_all();
}
