#include "filter/OverlayFilter.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "filter/AudioLevelsMeter.h"
#include "filter/BurnInTextElement.h"
#include "filter/MemoryFontManager.h"
#include "filter/TextOverlayList.h"
#include "utils/FastMemcpy.h"

#include <array>
#include <functional>
#include <mutex>

namespace {

// Keys of the texts a frame carries for its burn-ins.
enum OverlayTextKey : int32_t { EncoderName = 0, Status = 1, Timecode = 2, RemainingTimecode = 3, FileName = 4, Gps = 5 };

using OverlayTexts = std::map<int32_t, std::string>;

std::string overlayText(const OverlayTexts& texts, int32_t key)
{
    const auto found = texts.find(key);
    return found == texts.end() ? std::string() : found->second;
}

// The picture copied into a block of the allocator, both eyes of a stereo picture; null when
// the allocator has no block.
std::shared_ptr<TessarayVideoFrameBuffer> copyPicture(const TessarayVideoFrameBuffer& input,
                                                      const std::shared_ptr<TessarayAllocator>& allocator)
{
    const size_t bytes = size_t(input.size());
    void* left = allocator && bytes ? allocator->alloc(bytes) : nullptr;
    if (!left)
        return nullptr;
    fastMemcpy(left, input.data(), bytes);
    std::shared_ptr<TessarayVideoFrameBuffer> copy;
    if (input.isStereo() && input.rightEyeData()) {
        void* right = allocator->alloc(bytes);
        if (!right) {
            allocator->free(left);
            return nullptr;
        }
        fastMemcpy(right, input.rightEyeData(), bytes);
        copy = std::make_shared<TessarayStereoVideoFrameBuffer>(left, right, input.lines(), input.pitch(), nullptr,
                                                                nullptr, true, allocator);
    } else {
        copy = std::make_shared<TessarayVideoFrameBuffer>(left, input.lines(), input.pitch(), nullptr, true, allocator);
    }
    copy->copyMetadataFrom(input);
    copy->setUsedLength(copy->size());
    return copy;
}

} // namespace

class OverlayFilter::OverlayInst : public TessarayThreadedFilter::Inst {
public:
    using Inst::Inst;
    ~OverlayInst() override;

    bool init(const TessarayFilterSettings* settings) override;
    std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override;

private:
    using SizeReport = void (OverlayFilterCallback::*)(int32_t, int32_t);
    using LengthReport = void (OverlayFilterCallback::*)(int32_t);

    struct OverlayTextBlock {
        BaseBlockSettings* block; // inside the instance's layout
        std::function<std::string()> text;
        SizeReport report;
        TextOverlayElement* element = nullptr; // owned by the list
        int32_t width = 0;
        int32_t height = 0;
    };
    struct Meter {
        AudioLevelsBlockSettings* block;
        char title;
        LengthReport reportWidth;
        LengthReport reportHeight;
        std::unique_ptr<AudioLevelsMeter> meter;
    };

    const char* name() const { return owner()->name().c_str(); }
    OverlayFilter& filter() const { return static_cast<OverlayFilter&>(*owner()); }
    CharacterOutputSettings& layout() { return m_settings->layout; }
    QSize pictureSize() const { return {m_settings->geometry.width, m_settings->geometry.height}; }
    void registerBlocks();
    void placeElements();
    void updateTextBlocks();
    void drawMeters(TessarayFrameBuffer& picture, const TessarayAudioFrameBuffer* audio);
    void report(SizeReport operation, int32_t width, int32_t height) const;
    void report(LengthReport operation, int32_t length) const;

    std::unique_ptr<OverlayFilterSettings> m_settings;
    std::unique_ptr<MemoryFontManager> m_fonts;
    std::unique_ptr<TextOverlayList> m_list;
    std::vector<OverlayTextBlock> m_textBlocks;
    bool m_firstUpdate = true;
    std::array<Meter, 3> m_meters{};
    OverlayTexts m_overlayTexts;
};

OverlayFilter::OverlayInst::~OverlayInst()
{
    TSY_LOG("%s: deleting overlay text blocks & overlay mgr...", name());
    if (m_list) {
        for (OverlayTextBlock& block : m_textBlocks)
            m_list->removeElement(block.element);
    }
    m_textBlocks.clear();
    m_list.reset();
    TSY_LOG("%s: deleting overlay font mgr...", name());
    m_fonts.reset();
}

bool OverlayFilter::OverlayInst::init(const TessarayFilterSettings* settings)
{
    const auto* overlay = dynamic_cast<const OverlayFilterSettings*>(settings);
    if (!overlay) {
        TSY_LOG("%s: invalid settings", name());
        return false;
    }
    m_settings = std::make_unique<OverlayFilterSettings>(*overlay);
    m_list.reset();
    m_fonts = std::make_unique<MemoryFontManager>(m_settings->geometry.width, m_settings->geometry.height);
    if (m_fonts->init() < 0) {
        TSY_LOG("%s: %s: Cannot init output font mgr, char out diabled", name(), "OverlayFilter::OverlayInst::init");
        m_fonts.reset();
        return false;
    }
    TSY_LOG("%s: overlay font mgr created...", name());
    m_list = std::make_unique<TextOverlayList>(*m_fonts);
    m_textBlocks.clear();
    registerBlocks();
    for (OverlayTextBlock& block : m_textBlocks)
        block.element = createBurnInTextElement(*m_list, *block.block, pictureSize());
    m_firstUpdate = true;
    placeElements();

    CharacterOutputSettings& blocks = layout();
    m_meters = {{{blocks.audioLevelsMaster(), 'M', &OverlayFilterCallback::masterAudioLevelsWidthUpdated,
                  &OverlayFilterCallback::masterAudioLevelsHeightUpdated, nullptr},
                 {blocks.audioLevelsProxy(), 'P', &OverlayFilterCallback::proxyAudioLevelsWidthUpdated,
                  &OverlayFilterCallback::proxyAudioLevelsHeightUpdated, nullptr},
                 {blocks.audioLevelsPlayback(), 'F', &OverlayFilterCallback::playbackAudioLevelsWidthUpdated,
                  &OverlayFilterCallback::playbackAudioLevelsHeightUpdated, nullptr}}};
    for (Meter& meter : m_meters) {
        meter.meter = std::make_unique<AudioLevelsMeter>(
            m_settings->geometry.resolution, m_settings->pixelFormat, meter.title,
            picturePosition(m_settings->geometry.width, meter.block->x()),
            picturePosition(m_settings->geometry.height, meter.block->y()));
        meter.meter->setChannelCount(0);
        report(meter.reportHeight, meter.meter->height() * 2);
        report(meter.reportWidth, meter.meter->width() * 2);
    }
    TSY_LOG("%s: overlay mgr and text blocks created...", name());
    return true;
}

void OverlayFilter::OverlayInst::registerBlocks()
{
    CharacterOutputSettings& blocks = layout();
    const OverlayFilterSettings& flags = *m_settings;
    if (flags.fileNameBlock)
        m_textBlocks.push_back({blocks.fileName(),
                                [this] {
                                    return layout().fileName()->fileNameEnabled() ? overlayText(m_overlayTexts, FileName)
                                                                             : std::string();
                                },
                                &OverlayFilterCallback::fileNameSizeUpdated});
    if (flags.timecodeBlock)
        m_textBlocks.push_back({blocks.timecode(),
                                [this] {
                                    const TimecodeBlockSettings& block = *layout().timecode();
                                    const std::pair<bool, int32_t> parts[] = {{block.encNameEnabled(), EncoderName},
                                                                              {block.statusEnabled(), Status},
                                                                              {block.timecodeEnabled(), Timecode}};
                                    std::string text;
                                    bool first = true;
                                    for (const auto& [enabled, key] : parts) {
                                        if (!enabled)
                                            continue;
                                        if (!first)
                                            text += ' ';
                                        text += overlayText(m_overlayTexts, key);
                                        first = false;
                                    }
                                    return text;
                                },
                                &OverlayFilterCallback::charTimecodeSizeUpdated});
    if (flags.remTimecodeBlock)
        m_textBlocks.push_back({blocks.remTimecode(),
                                [this] {
                                    return layout().remTimecode()->remTimecodeEnabled()
                                               ? overlayText(m_overlayTexts, RemainingTimecode)
                                               : std::string();
                                },
                                &OverlayFilterCallback::charRemTimecodeSizeUpdated});
    if (flags.gpsBlock)
        m_textBlocks.push_back(
            {blocks.gps(),
             [this] { return layout().gps()->gpsEnabled() ? overlayText(m_overlayTexts, Gps) : std::string(); },
             &OverlayFilterCallback::gpsSizeUpdated});
    if (flags.userTextBlock)
        m_textBlocks.push_back(
            {blocks.userText(),
             [this] { return layout().userText()->textEnabled() ? layout().userText()->text().toStdString() : std::string(); },
             &OverlayFilterCallback::userTextSizeUpdated});
}

void OverlayFilter::OverlayInst::report(SizeReport operation, int32_t width, int32_t height) const
{
    if (m_settings->callback)
        (m_settings->callback->*operation)(width, height);
}

void OverlayFilter::OverlayInst::report(LengthReport operation, int32_t length) const
{
    if (m_settings->callback)
        (m_settings->callback->*operation)(length);
}

void OverlayFilter::OverlayInst::placeElements()
{
    // Position, colours, font size and minimum size from each block; only changes of layout
    // make an element measure again.
    for (OverlayTextBlock& block : m_textBlocks)
        updateBurnInTextElement(block.element, *block.block, pictureSize());
}

void OverlayFilter::OverlayInst::drawMeters(TessarayFrameBuffer& picture, const TessarayAudioFrameBuffer* audio)
{
    for (Meter& meter : m_meters) {
        const AudioLevelsBlockSettings& block = *meter.block;
        if (!block.audioLevelsEnabled())
            continue;
        if (meter.meter->channelCount() != block.channelCount())
            meter.meter->setChannelCount(block.channelCount());
        meter.meter->draw(picture, audio, block.textColor().rgba(), block.backColor().rgba(), block.routingData());
        meter.meter->setPosition(picturePosition(m_settings->geometry.width, block.x()),
                                 picturePosition(m_settings->geometry.height, block.y()));
        report(meter.reportWidth, meter.meter->width() * 2);
    }
}

void OverlayFilter::OverlayInst::updateTextBlocks()
{
    for (OverlayTextBlock& block : m_textBlocks) {
        block.element->setText(block.text());
        block.element->layout(*m_fonts);
        block.width = 2 * block.element->textWidth();
        block.height = 2 * block.element->textHeight();
        if (m_firstUpdate || block.block->height() < block.height || block.block->width() < block.width)
            report(block.report, block.width, block.height);
    }
    m_firstUpdate = false;
    placeElements();
}

std::shared_ptr<TessarayFrame> OverlayFilter::OverlayInst::process(std::shared_ptr<TessarayFrame> frame)
{
    const auto input = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
    if (!input || !input->data())
        return frame;
    filter().currentLayout(layout());
    std::shared_ptr<TessarayVideoFrameBuffer> picture = copyPicture(*input, m_settings->allocator);
    if (!picture)
        return frame;
    auto burnt = std::make_shared<TessarayFrame>(*frame);
    m_overlayTexts = frame->textLines();
    drawMeters(*picture, frame->audioBuffer().get());
    updateTextBlocks();
    m_list->draw(*picture, m_settings->pixelFormat);
    burnt->setVideoBuffer(std::move(picture));
    return burnt;
}

OverlayFilter::OverlayFilter(std::string name)
    : TessarayThreadedFilter(kInstances, 1, std::move(name))
{
}

bool OverlayFilter::open(const TessarayFilterSettings* settings)
{
    if (state() != FilterState::Idle)
        return false;
    const auto* overlay = dynamic_cast<const OverlayFilterSettings*>(settings);
    if (!overlay) {
        setState(FilterState::Open);
        TSY_LOG("%s: invalid settings, cannot open!", logName());
        return false;
    }
    {
        std::lock_guard hold(m_layoutLock);
        m_layout.assignFrom(overlay->layout);
    }
    return TessarayThreadedFilter::open(settings);
}

bool OverlayFilter::command(const TessarayFilterCmd& cmd)
{
    if (cmd.code != FilterCmdCode::Update)
        return TessarayThreadedFilter::command(cmd);
    if (state() != FilterState::Running) {
        TSY_LOG("%s: received cmd %d when not running", logName(), cmd.code);
        return false;
    }
    const auto* update = dynamic_cast<const UpdateOverlayOutputSettings*>(&cmd);
    if (!update) {
        TSY_LOG("%s: invalid output settings, will not update", logName());
        return false;
    }
    std::lock_guard hold(m_layoutLock);
    m_layout.copyFrom(update->layout);
    return true;
}

void OverlayFilter::currentLayout(CharacterOutputSettings& layout)
{
    std::lock_guard hold(m_layoutLock);
    layout.copyFrom(m_layout);
}

std::unique_ptr<TessarayThreadedFilter::Inst> OverlayFilter::createInst(const TessarayFilterSettings* settings)
{
    if (!dynamic_cast<const OverlayFilterSettings*>(settings)) {
        TSY_LOG("%s: invalid settings passed", logName());
        return nullptr;
    }
    auto instance = std::make_unique<OverlayInst>(this);
    if (!instance->init(settings)) {
        TSY_LOG("%s: instance init failed!", logName());
        return nullptr;
    }
    return instance;
}
