#pragma once
// One DPX frame file as this system writes it: the 2048-byte header (a big-endian file header,
// one image element of 10-bit (filled, method A) or 12-bit RGB, and the film and television
// headers with the rate and the frame's timecode; fields without a value for the raster or
// pixel format stay zero), then the picture.

#include "buffers/TessarayFrameBuffer.h"
#include "encode/TessarayEncoderParams.h"
#include "utils/SystemTime.h"
#include "utils/TessarayTimecode.h"

#include "video/DpxFileReader.h"
#include "video/DpxFileWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DpxFrameGeometry {
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
};

// Whether a DPX image element can describe pictures of the pixel format: 10-bit (filled,
// method A) and 12-bit RGB. Any other picture would have a file that no reader decodes.
bool dpxDescribesPixelFormat(TessarayPixelFormat_t pixelFormat);

// The raster of the recording's resolution code at its rate; all zero for codes above 16.
DpxFrameGeometry dpxFrameGeometry(const TessarayEncoderParams& params);

// `imageBytes` is the picture's size; `timecode` null writes neither creation time nor time
// code. `date` gives year, month and day of the creation time.
std::array<uint8_t, kDpxHeaderSize> buildDpxHeader(const TessarayEncoderParams& params, const DpxFrameGeometry& geometry,
                                                   uint64_t imageBytes, const TessarayTimecode* timecode,
                                                   const SystemTime& date);

// The bytes of the picture's image data: a 10-bit RGB picture of the encoder (big-endian
// words, the three samples in the low 30 bits) becomes, in `scratch`, the raster's words with
// the samples in the top 30 bits; other pictures are written as they are. Zero for a 10-bit
// picture smaller than the raster.
uint64_t dpxImageBytes(const TessarayEncoderParams& params, const DpxFrameGeometry& geometry,
                       const TessarayFrameBuffer& video);

// Writes the frame file (header and image data) as `mode` says; false, with the reason
// logged, when the picture is smaller than its raster or a byte did not reach the file.
bool writeDpxFrameFile(const std::string& path, DpxFileWriter::Mode mode, const TessarayEncoderParams& params,
                       const TessarayFrameBuffer& video, const TessarayTimecode* timecode,
                       std::vector<uint8_t>& scratch);
