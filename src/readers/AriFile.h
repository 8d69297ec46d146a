#pragma once
// One ".ari" frame file: its header (all fields 32-bit little-endian) and its raw picture.
// Version 1 headers keep the raster at 16/20 and the image offset at 8, the picture running to
// the end of the file, with no timecode and 24 frames a second. Current headers keep the raster
// at 20/24, the image offset and length at 68/72, a BCD timecode at 424 and the rate at 432
// (thousandths of a frame a second, bit 31 the drop-frame flag).
//
// The picture comes out as two planes, each line's first half in plane A and its second half
// in plane B, as the dual-link conversion lays them out (ArriRawLinks.h).

#include "utils/InputFile.h"
#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

class AriFile {
public:
    static constexpr size_t kHeaderSize = 2036;

    // `conversion` is a raw-data buffer of `conversionSize` bytes lent by the owner; it bounds
    // the rasters this file accepts.
    AriFile(uint8_t* conversion, uint32_t conversionSize) : m_conversion(conversion), m_conversionSize(conversionSize) {}
    AriFile(const AriFile&) = delete;
    AriFile& operator=(const AriFile&) = delete;

    // Opens the file and reads its header. False for an empty path, a file already open, a
    // file without the "ARRI" magic or a whole header, and a raster or image range that the
    // file or the conversion buffer cannot hold; the file is then closed.
    bool open(const std::string& path);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.file != nullptr; }

    // The frame's two planes into `planes` (pictureBytes() bytes): plane A at the start, plane
    // B at half. Image data shorter than the raster leaves the rest of the picture black.
    bool readImage(uint8_t* planes);

    TessarayFramerate_t frameRate() const { return m_frameRate; }
    TessarayResolution_t resolution() const { return m_resolution; }
    TessarayPixelFormat_t pixelFormat() const { return TsyPixelFormat::ARRIRAW; }
    const TessarayTimecode& timecode() const { return m_timecode; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    // The bytes of the two planes together.
    uint32_t pictureBytes() const;

private:
    bool readHeader(uint64_t fileSize);
    uint32_t planeBytes(uint32_t samplesPerLine) const;

    uint8_t* m_conversion;
    uint32_t m_conversionSize;
    InputFile m_file;
    uint8_t m_header[kHeaderSize] = {};
    TessarayFramerate_t m_frameRate = -1;
    TessarayResolution_t m_resolution = -1;
    TessarayTimecode m_timecode;
    uint32_t m_width = 2880;
    uint32_t m_height = 2160;
    uint64_t m_imageOffset = 0;
    uint64_t m_imageLength = 0;
};
