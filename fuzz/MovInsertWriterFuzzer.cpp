// The movie insert writer on an arbitrary file, with the settings the movie reader finds in it
// (so that the file, not a settings mismatch, decides): the first frames overwritten with a
// small picture and sound (for XDCAM an uncompressed picture of the movie's raster, which the
// writer codes again with the recorded pictures of its GOP). Whatever the file holds, its size
// never changes.

#include "FuzzSupport.h"

#include "readers/TessarayMOVReader.h"
#include "utils/FrameGeometry.h"
#include "writers/insert/TessarayMOVInsertWriter.h"

#include <filesystem>

namespace {

constexpr uint32_t kFramesWritten = 4;
constexpr uint32_t kChannels = 2;
constexpr uint32_t kSamples = 48;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mov", data, size);
    TessarayEncoderParams params;
    {
        TessarayMOVReader reader(true);
        if (!reader.open(path))
            return 0;
        bool interlaced = false;
        reader.getCodecInfo(params.codec, params.quality);
        reader.getVideoFormat(params.resolution, params.frameRate, params.pixelFormat, interlaced);
    }
    params.wrapper = TsyWrapper::MOV;
    params.numAudioChannels = kChannels;
    TessarayMOVInsertWriter writer;
    if (!writer.open(path, params))
        return 0;
    std::vector<uint8_t> picture(16, 0x11);
    if (params.codec == TsyCodec::XDCAM) {
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, params.resolution);
        if (width > 0 && height > 0)
            picture.assign(size_t(width) * 2 * size_t(height), 0x80);
    }
    std::vector<uint8_t> sound(size_t{kSamples} * kChannels * 3, 0x22);
    for (uint32_t frame = 0; frame < kFramesWritten; ++frame) {
        auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        video->setUsedLength(picture.size());
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kChannels, kSamples, 3, nullptr, 0, false,
                                                                nullptr);
        int32_t bytes = 0;
        writer.writeFrame(frame, video, audio, {}, bytes);
    }
    writer.close();
    FUZZ_CHECK(std::filesystem::file_size(path) == size);
    return 0;
}
