#include "video/DpxClipHeader.h"

#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "video/BcdTimecode.h"
#include "video/ByteIo.h"
#include "video/DpxFileReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

using namespace byteio;

namespace {

constexpr size_t kCreationTime = 136, kCreationTimeLength = 24;
constexpr size_t kPixelsPerLine = 772, kLinesPerElement = 776;
constexpr size_t kReferenceLowCode = 784, kBitSize = 803;
constexpr size_t kFilmFrameRate = 1724;
constexpr size_t kTimecode = 1920, kInterlace = 1928, kSignalStandard = 1930, kFrameRate = 1940;
// The rate of a sequence whose headers state none (FFmpeg's end before the film header): the one
// FFmpeg and the other tools that read such a sequence play it at.
constexpr float kUnstatedFps = 25.0f;

// Resolution and scan of the signal standards the writer names; the others go by the raster.
struct StandardRow {
    uint8_t standard;
    TessarayResolution_t resolution;
    bool interlaced;
};
constexpr StandardRow kStandards[] = {
    {1, TsyResolution::NTSC, true},     {2, TsyResolution::PAL, true},        {151, TsyResolution::HD1080i, true},
    {202, TsyResolution::HD720p, false}, {203, TsyResolution::HD1080p, false},
};

bool hasDropFrameText(const uint8_t* header)
{
    const char* text = reinterpret_cast<const char*>(header + kCreationTime);
    const char* end = std::find(text, text + kCreationTimeLength, '\0');
    return std::find(text, end, ';') != end;
}

// A rate field states a rate when it holds a positive number: 0, the standard's undefined value
// (all bits set) and a field beyond the header's end (read as 0) do not.
bool statesRate(float fps)
{
    return std::isfinite(fps) && fps > 0.0f;
}

bool refuse(std::string* refusal, std::string why)
{
    if (refusal)
        *refusal = std::move(why);
    return false;
}

} // namespace

bool isBigEndianDpx(const uint8_t* header)
{
    return std::memcmp(header, "SDPX", 4) == 0;
}

bool readDpxClipFormat(const uint8_t* source, DpxClipFormat& format, std::string* refusal)
{
    uint8_t header[kDpxHeaderSize];
    std::memcpy(header, source, sizeof header);
    const bool bigEndian = isBigEndianDpx(header);
    const uint32_t imageOffset = bigEndian ? loadBe32(header + 4) : loadLe32(header + 4);
    if (imageOffset < kDpxHeaderSize)
        std::memset(header + imageOffset, 0, kDpxHeaderSize - imageOffset);
    const auto field32 = [&](size_t at) { return bigEndian ? loadBe32(header + at) : loadLe32(header + at); };

    format = DpxClipFormat();
    switch (header[kBitSize]) {
    case 10:
        format.pixelFormat = TsyPixelFormat::RGB10;
        break;
    case 12:
        if (!bigEndian)
            return refuse(refusal, "its 12-bit pictures are little-endian, and only big-endian ones are read");
        format.pixelFormat = TsyPixelFormat::RGB12;
        break;
    case 16:
        // Narrowed to 10 or 12 bits the picture would not be the one stored.
        return refuse(refusal, "its pictures are 16-bit RGB, which no pixel format of this system carries");
    default:
        return refuse(refusal, "its pictures are " + std::to_string(header[kBitSize]) +
                                   "-bit, and only 10- and 12-bit RGB are read");
    }
    format.fullRange = field32(kReferenceLowCode) == 0;

    const uint8_t standard = header[kSignalStandard];
    const StandardRow* row = std::find_if(std::begin(kStandards), std::end(kStandards),
                                          [&](const StandardRow& r) { return r.standard == standard; });
    if (row != std::end(kStandards)) {
        format.resolution = row->resolution;
        format.interlaced = row->interlaced;
    } else {
        format.interlaced = header[kInterlace] == 1;
        const auto width = int32_t(std::min<uint32_t>(field32(kPixelsPerLine), INT32_MAX));
        const auto height = int32_t(std::min<uint32_t>(field32(kLinesPerElement), INT32_MAX));
        format.resolution = getResolutionCode(width, height, format.interlaced);
        if (format.resolution < 0)
            format.resolution = getResolutionCode(1920, 1080, format.interlaced);
    }

    // The television header's rate, else the film header's.
    const float television = std::bit_cast<float>(field32(kFrameRate));
    const float film = std::bit_cast<float>(field32(kFilmFrameRate));
    const float fps = statesRate(television) ? television : statesRate(film) ? film : kUnstatedFps;
    format.frameRate = fpsToFrameRateCode(fps, format.interlaced);
    format.dropFrame = hasDropFrameText(header);
    const int32_t base = getTimecodeBase(format.frameRate, format.interlaced);
    format.startTimecode = bcdTimecode(field32(kTimecode), base, format.dropFrame);

    getFrameGeometryForRate(format.frameRate, format.width, format.height, format.interlaced, format.resolution);
    const uint32_t bytesPerPixel = format.pixelFormat == TsyPixelFormat::RGB10 ? 4 : 8;
    format.pictureBytes = uint32_t(format.width) * uint32_t(format.height) * bytesPerPixel;
    return true;
}
