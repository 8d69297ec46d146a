#include "filter/TessarayAudioInputMonitor.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "filter/TessarayAudioEngine.h"

#include <vector>

TessarayAudioInputMonitor::TessarayAudioInputMonitor(int32_t index, std::shared_ptr<TessarayAudioEngine> engine,
                                                     uint32_t channelPair)
    : m_index(index)
    , m_engine(std::move(engine))
    , m_channelPair(channelPair)
{
}

TessarayAudioInputMonitor::~TessarayAudioInputMonitor()
{
    stop();
}

void TessarayAudioInputMonitor::receive(std::shared_ptr<TessarayFrame> frame)
{
    std::shared_ptr<TessarayAudioFrameBuffer> audio = frame ? frame->audioBuffer() : nullptr;
    if (!audio)
        return;
    {
        std::lock_guard hold(m_lock);
        if (m_queue.size() >= kMaxQueuedFrames) {
            ++m_dropped;
            return;
        }
        m_queue.push_back(std::move(audio));
    }
    m_wake.notify_one();
}

void TessarayAudioInputMonitor::start()
{
    std::lock_guard hold(m_lock);
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void TessarayAudioInputMonitor::stop()
{
    std::thread thread;
    {
        std::lock_guard hold(m_lock);
        m_stopping = true;
        m_queue.clear();
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void TessarayAudioInputMonitor::setMonitorPair(uint32_t channelPair)
{
    std::lock_guard hold(m_lock);
    m_channelPair = channelPair;
}

uint32_t TessarayAudioInputMonitor::monitorPair() const
{
    std::lock_guard hold(m_lock);
    return m_channelPair;
}

void TessarayAudioInputMonitor::run()
{
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        std::shared_ptr<TessarayAudioFrameBuffer> audio = std::move(m_queue.front());
        m_queue.pop_front();
        const uint32_t pair = m_channelPair;
        hold.unlock();
        if (monitorEnabled.load())
            play(*audio, pair);
        audio.reset();
        hold.lock();
    }
}

void TessarayAudioInputMonitor::play(const TessarayAudioFrameBuffer& audio, uint32_t channelPair)
{
    const uint32_t channels = audio.channelCount();
    const uint32_t bytes = audio.bytesPerSample();
    const uint32_t frames = audio.sampleCount();
    if (!m_engine || !audio.data() || bytes < 2 || uint64_t(channels) * frames * bytes > audio.size())
        return;
    const uint32_t sides[2] = {channelPair & 0xFFFF, channelPair >> 16};
    std::vector<int16_t> stereo(size_t(frames) * 2, 0);
    for (int side = 0; side < 2; ++side) {
        if (sides[side] == kSilentChannel || sides[side] >= channels)
            continue;
        for (uint32_t f = 0; f < frames; ++f) {
            const uint8_t* top = audio.data() + (size_t(f) * channels + sides[side]) * bytes + bytes - 2;
            stereo[size_t(f) * 2 + side] = int16_t(uint16_t(top[0] | top[1] << 8));
        }
    }
    m_engine->playStereo(stereo.data(), frames);
}
