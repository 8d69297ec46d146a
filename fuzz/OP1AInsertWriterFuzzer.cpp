// The OP1a insert writer on an arbitrary file: the layout read, then the first frames
// overwritten with a small picture, sound and ANC packets. Whatever the file holds, its size
// never changes and every package the layout gives lies inside it.

#include "FuzzSupport.h"

#include "writers/insert/TessarayOP1AInsertWriter.h"

#include <filesystem>

namespace {

constexpr uint32_t kFramesWritten = 4;
constexpr uint32_t kChannels = 2;
constexpr uint32_t kSamples = 48;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mxf", data, size);
    TessarayOP1AInsertWriter writer;
    TessarayEncoderParams params;
    params.numAudioChannels = kChannels;
    if (!writer.open(path, params))
        return 0;
    const OP1AInsertLayout& layout = writer.layout();
    FUZZ_CHECK(layout.frameCount > 0);
    for (uint32_t frame = 0; frame < std::min(layout.frameCount, kFramesWritten); ++frame) {
        const int64_t package = layout.packagePosition(frame);
        FUZZ_CHECK(package >= 0 && uint64_t(package) + layout.editUnitByteCount <= size);
    }

    std::vector<uint8_t> picture(64, 0x11);
    std::vector<uint8_t> sound(size_t{kSamples} * kChannels * 3, 0x22);
    FrameBufferMetadata metadata;
    metadata.ancillaryData.reset(new uint8_t[8]{0x61, 0x01, 0x00, 0x09, 0x03, 1, 2, 3});
    metadata.ancillaryLength = 8;
    for (uint32_t frame = 0; frame < kFramesWritten; ++frame) {
        auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        video->setUsedLength(picture.size());
        video->setMetadata(metadata);
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kChannels, kSamples, 3, nullptr, 0, false,
                                                                nullptr);
        int32_t bytes = 0;
        writer.writeFrame(frame, video, audio, {}, bytes);
    }
    writer.close();
    FUZZ_CHECK(std::filesystem::file_size(path) == size);
    return 0;
}
