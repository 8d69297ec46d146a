/*
 * Loads several instances of one LUT and lets the job's slot number choose among them. No two jobs
 * share an instance at the same time, so the instances need no lock here. The instance list and
 * picture size are read on pool threads and must stay unchanged while jobs run.
 */
#include "output/OutputLutJobs.h"

#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"

#include <algorithm>

OutputLutJobs::OutputLutJobs(TSYThreadPool& pool, TessarayEvent& done, std::shared_ptr<TessarayAllocator> pictures)
    : m_pictures(std::move(pictures))
    , m_jobs(pool, done)
{
}

OutputLutJobs::~OutputLutJobs()
{
    release();
}

uint32_t OutputLutJobs::create(const std::string& file, int32_t width, int32_t height, const Maker& make)
{
    // An active LUT also gives 0 and stays in place, so changing the file takes a release first.
    if (active() || file.empty())
        return 0;
    m_file = file;
    m_width = width;
    m_height = height;
    // Failed instances are skipped: if only the second of three fails, slots 0 and 1 use the first
    // and third.
    for (uint32_t i = 0; i < kInstances; ++i)
        if (auto lut = make(file); lut && lut->getGridSize() > 0)
            m_instances.push_back(std::move(lut));
    if (!m_instances.empty())
        m_jobs.start(uint32_t(m_instances.size()),
                     [this](std::shared_ptr<TessarayFrame> frame, uint32_t slot) {
                         return recolour(std::move(frame), *m_instances[slot]);
                     });
    return uint32_t(m_instances.size());
}

void OutputLutJobs::release()
{
    // Must come first, as running jobs still use the instances.
    m_jobs.stop();
    m_instances.clear();
    m_file.clear();
}

std::shared_ptr<TessarayFrame> OutputLutJobs::recolour(std::shared_ptr<TessarayFrame> frame, LUTProcessor& lut) const
{
    // The LUT writes a new picture: the pushed one may be shared with the preview or a file.
    const auto source = std::static_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
    auto* block = static_cast<uint8_t*>(m_pictures->alloc(source->size()));
    if (!block)
        return frame;
    auto picture = std::make_shared<TessarayVideoFrameBuffer>(block, source->lines(), source->pitch(), nullptr, true,
                                                              m_pictures);
    picture->setUsedLength(source->usedLength());
    picture->copyMetadataFrom(*source);
    // The smaller height wins: 1080 set with a 540-line buffer works on 540 lines.
    const LutImage image{source->data(), picture->data(), m_width, std::min<int32_t>(m_height, int32_t(source->lines())),
                         int32_t(source->pitch())};
    if (!lut.apply(image, 8))
        return frame;
    // Only the copy gets the new picture; other holders of the original keep theirs.
    auto recoloured = std::make_shared<TessarayFrame>(*frame);
    recoloured->setVideoBuffer(std::move(picture));
    return recoloured;
}
