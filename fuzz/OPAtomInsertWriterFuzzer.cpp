// The OP-Atom insert writer on an arbitrary AAF: the clip read, then the first frames
// overwritten with a picture of the clip's frame size and sound. Whatever the AAF holds, every
// media file it leads to lies in the AAF's folder and keeps its size.

#include "FuzzSupport.h"

#include "writers/insert/TessarayOPAtomInsertWriter.h"

#include <filesystem>

namespace {

constexpr uint32_t kFramesWritten = 3;
constexpr uint32_t kChannels = 2;
constexpr uint32_t kSamples = 48;
// Larger frames are not written: the fuzzer looks for faults, not for big copies.
constexpr uint32_t kMaxFrameSize = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("clip.aaf", data, size);
    TessarayOPAtomInsertWriter writer;
    TessarayEncoderParams params;
    params.codec = TsyCodec::DNxHD;
    params.frameRate = TsyRate::Fps25;
    params.numAudioChannels = kChannels;
    if (!writer.open(path, params))
        return 0;
    const OPAtomInsertClip& clip = writer.clip();
    const std::filesystem::path folder = std::filesystem::canonical(fuzzFolder());
    FUZZ_CHECK(std::filesystem::path(clip.video.path).parent_path() == folder);
    std::vector<std::pair<std::string, uintmax_t>> sizes{{clip.video.path, std::filesystem::file_size(clip.video.path)}};
    for (const OPAtomInsertMedia& sound : clip.audio) {
        FUZZ_CHECK(std::filesystem::path(sound.path).parent_path() == folder);
        sizes.emplace_back(sound.path, std::filesystem::file_size(sound.path));
    }
    if (clip.frameSize > kMaxFrameSize)
        return 0;

    std::vector<uint8_t> picture(clip.frameSize, 0x11);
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
    for (const auto& [file, fileSize] : sizes)
        FUZZ_CHECK(std::filesystem::file_size(file) == fileSize);
    return 0;
}
