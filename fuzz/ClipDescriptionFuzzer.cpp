// A DPX folder's description: the input is "DPX.XML" of a folder holding one small 10-bit frame.
// The description's tags are read as the readers read them, and the folder opens or not; an
// opened one reports what its description gave and reads its frame or refuses it cleanly.

#include "FuzzSupport.h"

#include "assetprobe/readers/ClipDescription.h"
#include "assetprobe/readers/TessarayLibDPXReader.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The 2048-byte header of a big-endian 10-bit DPX file whose picture (8 x 2) follows it.
std::vector<uint8_t> smallFrame()
{
    std::vector<uint8_t> file(2048 + 8 * 2 * 4);
    std::memcpy(file.data(), "SDPX", 4);
    file[4 + 2] = 0x08; // image offset 2048, big-endian
    file[803] = 10;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool folderMade = [] {
        std::filesystem::create_directories(fuzzFolder() + "/clip");
        const std::vector<uint8_t> frame = smallFrame();
        writeFuzzInput("clip/00000001.dpx", frame.data(), frame.size());
        return true;
    }();
    (void)folderMade;

    const ClipDescription description = readClipDescription(fuzzText(data, size));
    TessarayResolution_t resolution = -1;
    bool interlaced = false;
    if (description.signalStandard && signalStandardFormat(*description.signalStandard, resolution, interlaced))
        FUZZ_CHECK(resolution == 3 || resolution == 4 || resolution == 5);
    if (description.framesPerSecond)
        FUZZ_CHECK(describedFrameRate(*description.framesPerSecond, interlaced) <= 7);

    writeFuzzInput("clip/DPX.XML", data, size);
    TessarayLibDPXReader reader;
    if (!reader.open(fuzzFolder() + "/clip"))
        return 0;
    FUZZ_CHECK(description.duration && reader.getNumFrames() == uint32_t(*description.duration));
    FUZZ_CHECK(reader.getNumAudioChannels() == 0);
    TessarayFrameBuffer* video = nullptr;
    TessarayTimecode timecode;
    // The frame is far smaller than any raster the reader takes: it is refused.
    FUZZ_CHECK(!reader.readFrame(0, &video, nullptr, &timecode, false, false) && !video);
    FUZZ_CHECK(!reader.readFrame(reader.getNumFrames(), &video, nullptr, nullptr, false, false));
    return 0;
}
