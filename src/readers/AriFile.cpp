#include "readers/AriFile.h"

#include "utils/FrameRate.h"
#include "video/ArriRawLinks.h"
#include "video/BcdTimecode.h"
#include "video/ByteIo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace byteio;

namespace {

constexpr uint32_t kMagic = 0x49525241; // "ARRI"
constexpr size_t kFixedHeader = 16, kVersionOneHeader = 528;
constexpr uint32_t kSamplesPerGroup = 9, kGroupBytes = 16;
// No camera records more lines; a taller raster is a damaged header, however few samples a
// line it claims.
constexpr uint32_t kMostLines = 4320;

// The rate codes by whole frames a second.
struct RateRow {
    uint32_t fps;
    TessarayFramerate_t code;
};
constexpr RateRow kRates[] = {{23, TsyRate::Fps23_98}, {24, TsyRate::Fps24},    {25, TsyRate::Fps25},
                              {29, TsyRate::Fps29_97}, {30, TsyRate::Fps30},    {50, TsyRate::Fps50},
                              {59, TsyRate::Fps59_94}, {60, TsyRate::Fps60}};

TessarayFramerate_t rateCode(uint32_t wholeFps)
{
    for (const RateRow& row : kRates)
        if (row.fps == wholeFps)
            return row.code;
    return -1;
}

// The bytes of a raster's raw stream: 12-bit samples in whole 32-bit words.
uint64_t rawBytes(uint32_t width, uint32_t height)
{
    return (uint64_t(width) * height * 12 + 31) / 32 * 4;
}

bool isFullHeightWidth(uint32_t width)
{
    return width == 1440 || width == 1920 || width == 2880 || width == 3840;
}

} // namespace

bool AriFile::open(const std::string& path)
{
    if (path.empty() || isOpen() || !m_file.open(path))
        return false;
    if (!readHeader(uint64_t(m_file.size))) {
        close();
        return false;
    }
    return true;
}

bool AriFile::readHeader(uint64_t fileSize)
{
    std::memset(m_header, 0, sizeof m_header);
    if (std::fread(m_header, 1, kFixedHeader, m_file.file) != kFixedHeader || loadLe32(m_header) != kMagic)
        return false;
    const bool versionOne = loadLe32(m_header + 12) == 1;
    const size_t rest = (versionOne ? kVersionOneHeader : kHeaderSize) - kFixedHeader;
    if (std::fread(m_header + kFixedHeader, 1, rest, m_file.file) != rest)
        return false;

    uint32_t fps;
    bool dropFrame = false;
    uint32_t timecodeWord = 0;
    if (versionOne) {
        m_width = loadLe32(m_header + 16);
        m_height = loadLe32(m_header + 20);
        m_imageOffset = loadLe32(m_header + 8);
        m_imageLength = fileSize - std::min(m_imageOffset, fileSize);
        fps = 24;
    } else {
        m_width = loadLe32(m_header + 20);
        m_height = loadLe32(m_header + 24);
        m_imageOffset = loadLe32(m_header + 68);
        m_imageLength = loadLe32(m_header + 72);
        timecodeWord = loadLe32(m_header + 424);
        const uint32_t rate = loadLe32(m_header + 432);
        fps = (rate & 0x7FFFFFFF) / 1000;
        dropFrame = rate >> 31;
    }
    // The raster must fit the conversion buffer, and the image must lie in the file (a length
    // past its end is cut there).
    if (m_width < 2 || m_height < 1 || m_height > kMostLines || rawBytes(m_width, m_height) > m_conversionSize ||
        m_imageOffset > fileSize)
        return false;
    m_imageLength = std::min(m_imageLength, fileSize - m_imageOffset);

    m_resolution = isFullHeightWidth(m_width) ? TsyResolution::HD1080p : -1;
    m_frameRate = rateCode(fps);
    m_timecode = bcdTimecode(timecodeWord, getTimecodeBase(m_frameRate, false), dropFrame);
    return true;
}

uint32_t AriFile::planeBytes(uint32_t samplesPerLine) const
{
    return (samplesPerLine + kSamplesPerGroup - 1) / kSamplesPerGroup * kGroupBytes * m_height;
}

uint32_t AriFile::pictureBytes() const
{
    // Plane B carries the larger half of an odd line; both planes get its size.
    return 2 * planeBytes(m_width - m_width / 2);
}

bool AriFile::readImage(uint8_t* planes)
{
    if (!isOpen() || !planes || fseeko(m_file.file, off_t(m_imageOffset), SEEK_SET) != 0)
        return false;
    const size_t raw = size_t(rawBytes(m_width, m_height));
    const size_t wanted = size_t(std::min<uint64_t>(m_imageLength, m_conversionSize));
    const size_t got = std::fread(m_conversion, 1, wanted, m_file.file);
    if (got < raw)
        std::memset(m_conversion + got, 0, raw - got);
    const uint32_t half = pictureBytes() / 2, planeA = planeBytes(m_width / 2);
    std::memset(planes + planeA, 0, half - planeA);
    packRawToLinks(m_conversion, planes, planes + half, int(m_width), int(m_height));
    return true;
}
