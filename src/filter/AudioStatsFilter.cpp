#include "filter/AudioStatsFilter.h"

#include "buffers/AudioBufferCopy.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "filter/TessarayAudioStats.h"

AudioStatsFilter::AudioStatsFilter(TessarayAudioStats* stats, size_t, std::string name)
    : TessaraySerialFilter(2, std::move(name))
    , m_stats(stats)
    , m_allocator(std::make_shared<TessarayMediaAllocator>(kBlockBytes, 4096, 2))
{
}

AudioStatsFilter::~AudioStatsFilter() = default;

bool AudioStatsFilter::run()
{
    if (!TessaraySerialFilter::run())
        return false;
    if (m_stats)
        m_stats->reset();
    return true;
}

bool AudioStatsFilter::stop()
{
    if (!TessaraySerialFilter::stop())
        return false;
    if (m_stats)
        m_stats->reset();
    return true;
}

std::shared_ptr<TessarayFrame> AudioStatsFilter::process(std::shared_ptr<TessarayFrame> frame)
{
    const std::shared_ptr<TessarayAudioFrameBuffer> audio = frame->audioBuffer();
    if (!audio || audio->channelCount() == 0 || !audio->data())
        return frame;
    std::shared_ptr<TessarayAudioFrameBuffer> copy = copyAudioBuffer(*audio, m_allocator);
    if (!copy)
        return frame;
    if (m_stats)
        m_stats->update(copy->data(), copy->sampleCount(), copy->channelCount(), copy->bytesPerSample());
    auto measured = std::make_shared<TessarayFrame>(*frame);
    measured->setAudioBuffer(std::move(copy));
    return measured;
}
