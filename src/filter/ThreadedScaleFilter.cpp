/*
 * Converts the picture of each frame to the destination geometry, one frame per process call.
 * createInst hands an instance out only once init has accepted the settings, and init works out
 * the destination pitch and the least source size in advance, so process relies on both. A frame
 * without a picture passes through as it came, a scaled one leaves as a copy with a new picture,
 * and one that cannot be scaled yields null. The instances share the owner's m_failing flag, which
 * is why it is atomic.
 */
#include "filter/ThreadedScaleFilter.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"
#include "video/ConvertFrame.h"

class ThreadedScaleFilter::ScaleInst : public TessarayThreadedFilter::Inst {
public:
    using Inst::Inst;

    bool init(const TessarayFilterSettings* settings) override
    {
        // A null pointer fails this cast as well, so missing settings are refused like settings of
        // another type.
        const auto* scale = dynamic_cast<const ScaleFilterSettings*>(settings);
        if (!scale) {
            TSY_LOG("%s: invalid settings passed", owner()->name().c_str());
            return false;
        }
        m_settings = *scale;
        m_pitch = getPitch(m_settings.pixelFormat, m_settings.destination.width);
        // The height is clamped before the cast, as a negative one would wrap to a huge unsigned
        // number.
        m_sourceBytes = uint64_t(getPitch(m_settings.pixelFormat, m_settings.source.width)) *
                        uint64_t(std::max(m_settings.source.height, 0));
        return true;
    }

    // A frame whose picture cannot be converted (smaller than the source geometry, or no block
    // for the result) is not handed on: the nodes below expect the destination size.
    std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override
    {
        const std::shared_ptr<TessarayFrameBuffer> picture = frame->videoBuffer();
        if (!picture)
            return frame;
        const int32_t lines = m_settings.destination.height;
        // A pitch or height of zero or less makes this 0, and the allocator is then not asked for
        // a block.
        const uint64_t bytes = uint64_t(std::max(m_pitch, 0)) * uint64_t(std::max(lines, 0));
        void* block = nullptr;
        if (picture->data() && picture->size() >= m_sourceBytes && bytes && m_settings.allocator)
            block = m_settings.allocator->alloc(bytes);
        // The downcast holds because createInst passes its own filter as the owner.
        std::atomic<bool>& failing = static_cast<ThreadedScaleFilter*>(owner())->m_failing;
        if (!block) {
            // exchange returns the previous value, so when several instances fail at once only the
            // one that turns the flag on logs.
            if (!failing.exchange(true))
                TSY_LOG("%s: a picture of %llu bytes cannot be scaled (no block of %llu bytes, or smaller than %llu "
                        "bytes); frames are dropped",
                        owner()->name().c_str(), static_cast<unsigned long long>(picture->size()),
                        static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(m_sourceBytes));
            return nullptr;
        }
        // One frame that gets its block arms the log again for the next failure, in whichever
        // instance that occurs.
        failing = false;
        auto output = std::make_shared<TessarayVideoFrameBuffer>(block, lines, m_pitch, nullptr, true, m_settings.allocator);
        ConvertFrame(picture->data(), output->data(), m_settings.pixelFormat, m_settings.pixelFormat,
                     m_settings.source.resolution, m_settings.destination.resolution, m_settings.aspectMode,
                     m_settings.stripes);
        output->copyMetadataFrom(*picture);
        output->setUsedLength(output->size());
        auto scaled = std::make_shared<TessarayFrame>(*frame);
        scaled->setVideoBuffer(std::move(output));
        return scaled;
    }

private:
    ScaleFilterSettings m_settings;
    int32_t m_pitch = 0;
    uint64_t m_sourceBytes = 0;
};

ThreadedScaleFilter::ThreadedScaleFilter(size_t, std::string name)
    : TessarayThreadedFilter(kInstances, 1, std::move(name))
{
}

std::unique_ptr<TessarayThreadedFilter::Inst> ThreadedScaleFilter::createInst(const TessarayFilterSettings* settings)
{
    auto instance = std::make_unique<ScaleInst>(this);
    if (!instance->init(settings)) {
        TSY_LOG("%s: init failed!", logName());
        return nullptr;
    }
    return instance;
}
