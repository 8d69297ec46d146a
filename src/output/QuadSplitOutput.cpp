#include "output/QuadSplitOutput.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEventWait.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"
#include "utils/PixelValues.h"
#include "video/ConvertFrame.h"

QuadSplitOutput::QuadSplitOutput(TessarayOutputStreamer* target, TSYThreadPool& pool)
    : TessarayOutputStreamer(0, 0, 1, 1)
    , m_target(target)
    , m_pool(pool)
    , m_preRollBlack(target->model() == 3)
{
    m_outputs[0] = std::make_unique<VirtualOutputStreamerConfigurable>(0, this);
    for (size_t i = 1; i < kChannels; ++i)
        m_outputs[i] = std::make_unique<VirtualOutputStreamer>(i, this);
}

QuadSplitOutput::~QuadSplitOutput()
{
    m_stopEvent.set();
    std::unique_lock hold(m_loopLock);
    m_loopEnded.wait(hold, [this] { return !m_loopRunning; });
}

TessarayOutputStreamer* QuadSplitOutput::output(size_t index)
{
    return index < kChannels ? m_outputs[index].get() : nullptr;
}

std::shared_ptr<TessarayVideoFrameBuffer> QuadSplitOutput::targetFrame()
{
    TessarayVideoFrameBuffer* frame = m_target->allocVideoFrame();
    if (!frame)
        return nullptr;
    TessarayOutputStreamer* target = m_target;
    return std::shared_ptr<TessarayVideoFrameBuffer>(
        frame, [target](TessarayVideoFrameBuffer* buffer) { target->freeVideoFrame(buffer); });
}

int32_t QuadSplitOutput::open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback)
{
    m_settings = settings;
    TessarayOutputStreamer::open(settings, callback);
    const int32_t result = m_target->open(settings, this);
    if (result != 0)
        return result;
    auto black = targetFrame();
    if (black && black->data()) {
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, settings.resolution);
        const size_t bytes = size_t(getPitch(settings.pixelFormat, width)) * size_t(height);
        fillBlack(black->data(), std::min<size_t>(bytes, black->size()), settings.pixelFormat);
        black->setUsedLength(black->size());
    }
    m_blackFrame = std::make_shared<TessarayFrame>(0, std::move(black), nullptr);
    m_blackFrame->setTimecodeKey(1);
    m_blackFrame->setTimecode(1, TessarayTimecode(0, 0, 0, 0, false, 30));
    return 0;
}

int32_t QuadSplitOutput::close()
{
    for (auto& output : m_outputs)
        output->flush();
    TessarayOutputStreamer::close();
    m_blackFrame.reset();
    return m_target->close();
}

int32_t QuadSplitOutput::run()
{
    const int32_t result = m_target->run();
    if (result != 0)
        return result;
    std::lock_guard hold(m_loopLock);
    if (!m_loopRunning) {
        m_loopRunning = true;
        m_stopEvent.reset();
        m_pool.acquire()->run(this, &QuadSplitOutput::loopEntry);
    }
    return 0;
}

int32_t QuadSplitOutput::stop()
{
    m_stopEvent.set();
    {
        // The loop sends to the target: it ends before the target stops.
        std::unique_lock hold(m_loopLock);
        m_loopEnded.wait(hold, [this] { return !m_loopRunning; });
    }
    return m_target->stop();
}

void QuadSplitOutput::frameSync()
{
    m_frameEvent.set();
    for (auto& output : m_outputs)
        output->notifyFrameSync();
}

void QuadSplitOutput::loopEntry(void* self)
{
    auto* split = static_cast<QuadSplitOutput*>(self);
    split->composeLoop();
    std::lock_guard hold(split->m_loopLock);
    split->m_loopRunning = false;
    split->m_loopEnded.notify_all();
}

void QuadSplitOutput::composeLoop()
{
    if (m_preRollBlack && m_blackFrame)
        for (int i = 0; i < 3; ++i)
            m_target->sendFrame(m_blackFrame);
    TSY_LOG("QuadSplitOut: Started quad split thread");
    while (waitForAnyEvent({&m_stopEvent, &m_frameEvent}, TSY_INFINITE) == 1)
        compose();
    TSY_LOG("QuadSplitOut: exiting quad split thread...");
}

void QuadSplitOutput::compose()
{
    auto out = targetFrame();
    if (!out || !out->data() || !m_blackFrame)
        return;
    std::array<std::shared_ptr<TessarayFrame>, kChannels> frames;
    std::array<const uint8_t*, kChannels> pictures{};
    for (size_t i = 0; i < kChannels; ++i) {
        frames[i] = m_outputs[i]->takeFrame();
        const auto picture = frames[i] ? frames[i]->videoBuffer() : nullptr;
        // A quarter reads a whole picture of the output's size: a smaller one shows black.
        if (!picture || !picture->data() || picture->size() < out->size())
            frames[i] = m_blackFrame;
        pictures[i] = frames[i]->videoBuffer() ? frames[i]->videoBuffer()->data() : nullptr;
    }
    composeQuadSplit(pictures[0], pictures[1], pictures[2], pictures[3], out->data(), m_settings.resolution,
                     m_settings.pixelFormat);
    out->setUsedLength(out->size());
    auto sent = std::make_shared<TessarayFrame>(*frames[0]);
    sent->setVideoBuffer(std::move(out));
    m_target->sendFrame(std::move(sent));
}

namespace {

// A split output together with the target it needs.
struct HeldQuadSplit {
    HeldQuadSplit(std::shared_ptr<TessarayOutputStreamer> output, TSYThreadPool& pool)
        : target(std::move(output))
        , split(target.get(), pool)
    {
    }
    std::shared_ptr<TessarayOutputStreamer> target;
    QuadSplitOutput split;
};

} // namespace

QuadSplitOutputs makeQuadSplitOutputs(std::shared_ptr<TessarayOutputStreamer> target, TSYThreadPool& pool)
{
    const auto held = std::make_shared<HeldQuadSplit>(std::move(target), pool);
    QuadSplitOutputs outputs;
    for (size_t k = 0; k < outputs.size(); ++k)
        outputs[k] = std::shared_ptr<TessarayOutputStreamer>(held, held->split.output(k));
    return outputs;
}
