#include "writers/dpx/DpxFrameFile.h"

#include "base/TessarayDbg.h"

#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "video/ByteIo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int32_t kLastRasterCode = 16;
constexpr TessarayWrapper kHeadRange = TsyWrapper::DPXHeadRange;

void putFloat(uint8_t* at, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    byteio::storeBe32(at, bits);
}

void putText(uint8_t* at, size_t room, const std::string& text)
{
    std::memcpy(at, text.data(), std::min(room, text.size()));
}

uint8_t bcd(int32_t value)
{
    return uint8_t((value / 10 % 10) << 4 | value % 10);
}

// Per resolution code 0 to 5: transfer characteristic, colorimetric specification and video
// signal standard (0: none).
struct RasterCodes {
    uint8_t transfer;
    uint8_t colorimetric;
    uint8_t signalStandard;
};
constexpr RasterCodes kRasterCodes[] = {{9, 7, 1}, {10, 7, 2}, {0, 0, 0}, {5, 6, 202}, {5, 6, 151}, {5, 6, 203}};

} // namespace

bool dpxDescribesPixelFormat(TessarayPixelFormat_t pixelFormat)
{
    return pixelFormat == TsyPixelFormat::RGB10 || pixelFormat == TsyPixelFormat::RGB12;
}

DpxFrameGeometry dpxFrameGeometry(const TessarayEncoderParams& params)
{
    DpxFrameGeometry geometry;
    if (params.resolution <= kLastRasterCode)
        getFrameGeometryForRate(params.frameRate, geometry.width, geometry.height, geometry.interlaced,
                                params.resolution);
    return geometry;
}

std::array<uint8_t, kDpxHeaderSize> buildDpxHeader(const TessarayEncoderParams& params, const DpxFrameGeometry& geometry,
                                                   uint64_t imageBytes, const TessarayTimecode* timecode,
                                                   const SystemTime& date)
{
    std::array<uint8_t, kDpxHeaderSize> header{};
    uint8_t* h = header.data();
    std::memcpy(h, "SDPX", 4);
    byteio::storeBe32(h + 4, kDpxHeaderSize);
    std::memcpy(h + 8, "V2.0", 4);
    byteio::storeBe32(h + 16, uint32_t(imageBytes + kDpxHeaderSize));
    byteio::storeBe32(h + 20, 1);
    byteio::storeBe32(h + 24, 1664);
    byteio::storeBe32(h + 28, 384);
    if (timecode) {
        char created[24] = {};
        std::snprintf(created, sizeof created, "%04i:%02i:%02i:%s", int(date.year), int(date.month), int(date.day),
                      timecode->toString({.forceTimecodeStyle = true}).c_str());
        putText(h + 136, sizeof created, created);
    }
    putText(h + 160, 100, "TESSARAY VJ 5.20.20164");
    putText(h + 260, 200, params.tapeName);
    byteio::storeBe32(h + 660, 0xFFFFFFFF);
    byteio::storeBe16(h + 770, 1);
    byteio::storeBe32(h + 772, uint32_t(geometry.width));
    byteio::storeBe32(h + 776, uint32_t(geometry.height));
    const bool headRange = params.wrapper == kHeadRange;
    if (dpxDescribesPixelFormat(params.pixelFormat)) {
        const bool ten = params.pixelFormat == TsyPixelFormat::RGB10;
        byteio::storeBe32(h + 784, headRange ? (ten ? 64 : 256) : 0);
        byteio::storeBe32(h + 792, headRange ? (ten ? 940 : 3760) : (ten ? 1023 : 4095));
        h[800] = ten ? 50 : 51;
        h[803] = ten ? 10 : 12;
        byteio::storeBe16(h + 804, ten ? 1 : 2);
    }
    if (params.resolution >= 0 && params.resolution < TessarayResolution_t(std::size(kRasterCodes))) {
        const RasterCodes& codes = kRasterCodes[params.resolution];
        h[801] = codes.transfer;
        h[802] = codes.colorimetric;
        h[1930] = codes.signalStandard;
    }
    byteio::storeBe32(h + 808, kDpxHeaderSize);
    byteio::storeBe32(h + 1628, 1);
    byteio::storeBe32(h + 1632, 1);
    const auto fps = float(frameRateToFps(params.frameRate, geometry.interlaced));
    putFloat(h + 1724, fps);
    if (timecode) {
        const int32_t frames =
            timecode->irig ? timecode->tcBase * timecode->milliseconds / 1000 : timecode->frames;
        h[1920] = bcd(timecode->hours);
        h[1921] = bcd(timecode->minutes);
        h[1922] = bcd(timecode->seconds);
        h[1923] = bcd(frames);
    }
    putFloat(h + 1940, fps);
    return header;
}

uint64_t dpxImageBytes(const TessarayEncoderParams& params, const DpxFrameGeometry& geometry,
                       const TessarayFrameBuffer& video)
{
    const uint64_t used = std::min(video.usedLength(), video.size());
    if (params.pixelFormat != TsyPixelFormat::RGB10)
        return used;
    const uint64_t raster = uint64_t(geometry.width) * uint64_t(geometry.height) * 4;
    return used < raster ? 0 : raster;
}

bool writeDpxFrameFile(const std::string& path, DpxFileWriter::Mode mode, const TessarayEncoderParams& params,
                       const TessarayFrameBuffer& video, const TessarayTimecode* timecode,
                       std::vector<uint8_t>& scratch)
{
    const DpxFrameGeometry geometry = dpxFrameGeometry(params);
    const uint64_t imageBytes = dpxImageBytes(params, geometry, video);
    if (imageBytes == 0 || imageBytes > UINT32_MAX) {
        TSY_LOG("DPX: the picture of '%s' does not fill its raster", path.c_str());
        return false;
    }
    const uint8_t* image = video.data();
    if (params.pixelFormat == TsyPixelFormat::RGB10) {
        scratch.resize(imageBytes);
        for (uint64_t i = 0; i < imageBytes; i += 4)
            byteio::storeBe32(scratch.data() + i, byteio::loadBe32(image + i) << 2);
        image = scratch.data();
    }
    const auto header = buildDpxHeader(params, geometry, imageBytes, timecode, systemTimeUtcNow());
    DpxFileWriter file;
    if (!file.open(path.c_str(), header.data(), mode)) {
        TSY_LOG("DPX: cannot write '%s'", path.c_str());
        return false;
    }
    return file.writeImage(image, uint32_t(imageBytes));
}
