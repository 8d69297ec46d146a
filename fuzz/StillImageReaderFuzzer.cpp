// A file opened by the reader of JPEG and PNG stills, in the pixel format the first byte
// chooses. A still that opens is one of the broadcast sizes, and its one frame fills the pitch
// of that size for every line.

#include "FuzzSupport.h"

#include "readers/TessarayGDIReader.h"
#include "utils/FrameGeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The four formats the reader makes, and one it turns into 10-bit RGB.
    static constexpr TessarayPixelFormat_t kFormats[] = {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10,
                                                         TsyPixelFormat::RGB10, TsyPixelFormat::RGB12,
                                                         TsyPixelFormat::YUV10Unpacked};
    const TessarayPixelFormat_t format = kFormats[data[0] % 5];
    const std::string path = writeFuzzInput("still", data + 1, size - 1);
    TessarayGDIReader reader(format);
    if (!reader.open(path)) {
        FUZZ_CHECK(reader.getNumFrames() == 0);
        return 0;
    }
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, reader.getResolution());
    FUZZ_CHECK(width > 0 && height > 0 && reader.getNumFrames() == 1);
    TessarayFrameBuffer* video = nullptr;
    FUZZ_CHECK(reader.readFrame(0, &video, nullptr, nullptr, false, false));
    FUZZ_CHECK(video->size() == uint64_t(getPitch(format, width)) * uint64_t(height));
    reader.releaseVideoFrame(video);
    return 0;
}
