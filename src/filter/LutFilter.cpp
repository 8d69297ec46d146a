#include "filter/LutFilter.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/LUTProcessor.h"
#include "utils/FrameGeometry.h"

#include <mutex>

namespace {
constexpr int32_t kLutStripes = 8;
} // namespace

class LutFilter::LutInst : public TessarayThreadedFilter::Inst {
public:
    using Inst::Inst;

    bool init(const TessarayFilterSettings* settings) override;
    std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override;

private:
    LutFilter& filter() const { return static_cast<LutFilter&>(*owner()); }
    const char* name() const { return owner()->name().c_str(); }
    bool load();
    // A new frame with the recoloured picture, or null when there is none to give.
    std::shared_ptr<TessarayFrame> recolour(const std::shared_ptr<TessarayFrame>& frame,
                                            const TessarayFrameBuffer& picture);

    LutFilterSettings m_settings; // the path is that of the LUT loaded
    LutProcessingType m_type = LutYuv8;
    int32_t m_pitch = 0;
    std::shared_ptr<LUTProcessor> m_processor;
    // Each failure is logged once, not at every frame, until the LUT changes.
    bool m_applyFailureLogged = false;
    bool m_sizeFailureLogged = false;
};

bool LutFilter::LutInst::init(const TessarayFilterSettings* settings)
{
    const auto* lut = dynamic_cast<const LutFilterSettings*>(settings);
    if (!lut) {
        TSY_LOG("%s: invalid settings", name());
        return false;
    }
    m_settings = *lut;
    m_type = lutProcessingTypeFor(m_settings.pixelFormat);
    m_pitch = getPitch(m_settings.pixelFormat, m_settings.geometry.width);
    if (m_settings.lutPath.empty()) {
        TSY_LOG("%s: no file specified, will be disabled", name());
        return true;
    }
    if (!load()) {
        owner()->disable();
        return false;
    }
    return true;
}

bool LutFilter::LutInst::load()
{
    m_processor = CreateLut(m_settings.lutPath, kCubeLutFile, m_type, colourMatrixOfRaster(m_settings.geometry.height));
    m_applyFailureLogged = false;
    if (!m_processor) {
        TSY_LOG("%s: cannot create LUT processor from file %s", name(), m_settings.lutPath.c_str());
        return false;
    }
    TSY_LOG("%s: created LUT processor from file %s", name(), m_settings.lutPath.c_str());
    return true;
}

std::shared_ptr<TessarayFrame> LutFilter::LutInst::process(std::shared_ptr<TessarayFrame> frame)
{
    const std::shared_ptr<TessarayFrameBuffer> picture = frame->videoBuffer();
    if (!picture)
        return frame;
    const std::string current = filter().currentPath();
    if (current.empty()) {
        if (m_processor) {
            TSY_LOG("%s: no LUT file - disabling", name());
            m_settings.lutPath.clear();
            m_processor.reset();
        }
        return frame;
    }
    if (!m_processor || current != m_settings.lutPath) {
        TSY_LOG("%s: new LUT file %s - reinitializing..", name(), current.c_str());
        m_settings.lutPath = current;
        if (!load()) {
            m_settings.lutPath.clear(); // the next frame tries again
            return frame;
        }
    }
    std::shared_ptr<TessarayFrame> recoloured = recolour(frame, *picture);
    return recoloured ? recoloured : frame;
}

std::shared_ptr<TessarayFrame> LutFilter::LutInst::recolour(const std::shared_ptr<TessarayFrame>& frame,
                                                            const TessarayFrameBuffer& picture)
{
    const int32_t lines = m_settings.geometry.height;
    const uint64_t bytes = uint64_t(std::max(m_pitch, 0)) * std::max(lines, 0);
    if (picture.size() < bytes || !picture.data()) {
        if (!m_sizeFailureLogged)
            TSY_LOG("%s: a picture of %llu bytes is smaller than %d lines of %d bytes, passed on as it is", name(),
                    static_cast<unsigned long long>(picture.size()), lines, m_pitch);
        m_sizeFailureLogged = true;
        return nullptr;
    }
    m_sizeFailureLogged = false;
    void* block = m_settings.allocator && bytes ? m_settings.allocator->alloc(bytes) : nullptr;
    if (!block)
        return nullptr;
    auto output = std::make_shared<TessarayVideoFrameBuffer>(block, lines, m_pitch, nullptr, true, m_settings.allocator);
    const LutImage image{picture.data(), output->data(), m_settings.geometry.width, lines, m_pitch};
    if (!m_processor->apply(image, kLutStripes)) {
        if (!m_applyFailureLogged)
            TSY_LOG("%s: LUT processing failed!", name());
        m_applyFailureLogged = true;
        return nullptr; // the new block goes back to the allocator
    }
    output->copyMetadataFrom(picture);
    output->setUsedLength(output->size());
    auto recoloured = std::make_shared<TessarayFrame>(*frame);
    recoloured->setVideoBuffer(std::move(output));
    return recoloured;
}

LutFilter::LutFilter(std::string name)
    : TessarayThreadedFilter(kInstances, 1, std::move(name))
{
}

bool LutFilter::open(const TessarayFilterSettings* settings)
{
    if (state() != FilterState::Idle)
        return false;
    const auto* lut = dynamic_cast<const LutFilterSettings*>(settings);
    if (!lut) {
        setState(FilterState::Open);
        TSY_LOG("%s: invalid settings passed", logName());
        return false;
    }
    {
        std::lock_guard hold(m_pathLock);
        m_currentPath = lut->lutPath;
    }
    return TessarayThreadedFilter::open(settings);
}

bool LutFilter::command(const TessarayFilterCmd& cmd)
{
    if (cmd.code != FilterCmdCode::Update)
        return TessarayThreadedFilter::command(cmd);
    if (state() != FilterState::Running) {
        TSY_LOG("%s: received cmd %d when not running", logName(), cmd.code);
        return false;
    }
    const auto* update = dynamic_cast<const UpdateLutSettings*>(&cmd);
    if (!update) {
        TSY_LOG("%s: invalid LUT update settings", logName());
        return false;
    }
    std::lock_guard hold(m_pathLock);
    m_currentPath = update->enabled ? update->lutPath : std::string();
    return true;
}

std::string LutFilter::currentPath()
{
    std::lock_guard hold(m_pathLock);
    return m_currentPath;
}

std::unique_ptr<TessarayThreadedFilter::Inst> LutFilter::createInst(const TessarayFilterSettings* settings)
{
    if (!dynamic_cast<const LutFilterSettings*>(settings)) {
        TSY_LOG("%s: invalid settings passed", logName());
        return nullptr;
    }
    auto instance = std::make_unique<LutInst>(this);
    if (!instance->init(settings)) {
        TSY_LOG("%s: instance init failed! disabling", logName());
        disable();
    }
    return instance;
}
