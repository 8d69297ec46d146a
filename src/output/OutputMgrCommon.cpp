/*
 * Gives both output managers the same answers on frame copies, block allocation and what record a
 * card can play. The functions keep no state between calls. The opening record and the refusal are
 * tied together: outputRefusal passes the record through cardRecord before it asks the output, so
 * the answer concerns the very record the output would be opened with. The remaining two are plain
 * comparisons and lookups on a settings record.
 */
#include "output/OutputMgrCommon.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "video/ConvertFrame.h"
#include "video/RgbToV210.h"

#include <cstring>

std::shared_ptr<TessarayMediaAllocator> makeOutputAllocator(size_t block, const std::string& name)
{
    auto allocator = std::make_shared<TessarayMediaAllocator>(block, 4096, 2);
    allocator->setName(name);
    return allocator;
}

std::shared_ptr<TessarayFrame> copyPushedFrame(const TessarayFrame& frame,
                                               const std::shared_ptr<TessarayMediaAllocator>& allocator)
{
    auto copy = std::make_shared<TessarayFrame>(frame);
    const auto audio = frame.audioBuffer();
    if (!audio || !audio->data())
        return copy;
    auto* block = static_cast<uint8_t*>(allocator->alloc(size_t(audio->size())));
    std::shared_ptr<TessarayAudioFrameBuffer> audioCopy;
    if (block) {
        std::memcpy(block, audio->data(), size_t(audio->size()));
        audioCopy = std::make_shared<TessarayAudioFrameBuffer>(block, audio->channelCount(), audio->sampleCount(),
                                                               audio->bytesPerSample(), nullptr, 0, true, allocator);
        audioCopy->setUsedLength(audio->usedLength());
    }
    // When the allocator gave no block this sets an empty pointer, so the copy goes on without
    // audio and does not keep pointing at the caller's buffer.
    copy->setAudioBuffer(std::move(audioCopy));
    return copy;
}

bool sameOutputProcessing(const TessarayOutputStreamerSettings& a, const TessarayOutputStreamerSettings& b)
{
    return a.resolution == b.resolution && a.frameRate == b.frameRate && a.pixelFormat == b.pixelFormat &&
           a.stereo3D == b.stereo3D && a.usePsF == b.usePsF && a.ancillaryOutput == b.ancillaryOutput &&
           a.upconvertMode == b.upconvertMode && a.option1 == b.option1 && a.option2 == b.option2;
}

int32_t outputThumbnailInterval(const TessarayOutputStreamerSettings& settings, int32_t other)
{
    // At about six thumbnails a second, an interval of 4 suits some 24 frames a second, 5 some 30
    // and 10 some 60. In the last group interlaced material gets 5 in place of 10.
    switch (settings.frameRate) {
    case 0:
    case 1:
        return 4;
    case 2:
    case 3:
    case 4:
        return 5;
    case 5:
    case 6:
    case 7:
        return settings.interlaced ? 5 : 10;
    default:
        return other;
    }
}

TessarayOutputStreamerSettings cardRecord(const TessarayOutputStreamer& output,
                                          const TessarayOutputStreamerSettings& record)
{
    constexpr int32_t kDeckLinkVendor = 2;
    // An RGB record the output accepts is left alone; conversion is tried after a refusal.
    if (output.vendor() != kDeckLinkVendor || !isRgbPixelFormat(record.pixelFormat) || output.refusal(record).empty())
        return record;
    TessarayOutputStreamerSettings converted = record;
    converted.pixelFormat = TsyPixelFormat::YUV10;
    // The row length depends on the pixel format, so the RGB value must not be carried over.
    converted.rowBytes = getPitch(converted.pixelFormat, converted.width);
    // If the converted record is refused too, the RGB one is returned, so that the reason given to
    // the user concerns the format that was asked for.
    return output.refusal(converted).empty() ? converted : record;
}

std::string outputRefusal(const TessarayOutputStreamer* output, const char* name,
                          const TessarayOutputStreamerSettings& material, const TessarayOutputStreamerSettings& record)
{
    if (!output)
        return {};
    const TessarayOutputStreamerSettings card = cardRecord(*output, record);
    // 4K material is scaled in its own format, then converted; an SD picture up-converted for
    // the card is not converted too.
    const bool scaled = record.resolution == material.resolution ||
                        (is4KResolution(material.resolution)
                                 ? canConvertFrame(material.pixelFormat, material.pixelFormat, material.resolution,
                                                   record.resolution, kDownscaleAspectMode)
                                 : card.pixelFormat == material.pixelFormat);
    // A missing conversion is reported before the output is asked at all.
    const std::string why = scaled ? output->refusal(card)
                                   : "no conversion of " + resolutionToString(material.resolution) + " " +
                                             pixelFormatToString(material.pixelFormat) + " pictures to the card's " +
                                             resolutionToString(record.resolution);
    // Callers test for an empty string, so the name is put in front of a real reason and not of an
    // empty one.
    return why.empty() ? why : std::string(name) + " output: " + why;
}
