#pragma once
// Picture essence coding labels (PictureEssenceCoding of picture descriptors), all but the
// uncompressed ones of the form 06.0e.2b.34.04.01.01.<version>.04.01.02.02.<b12>.<b13>.<b14>.<b15>.
// Families whose last bytes depend on the format are built by the functions below. Avid's own
// codings are in AvidLabels.h.

#include "mxf/MxfTypes.h"

namespace mxf {

constexpr Ul pictureCodingLabel(uint8_t version, uint8_t b12, uint8_t b13, uint8_t b14, uint8_t b15)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, version, 0x04, 0x01, 0x02, 0x02, b12, b13, b14, b15}};
}

// MPEG-2 long GOP: 4:2:2 profile at high level, main profile at high level and at main level.
constexpr Ul kCodingMpeg2422pHlLongGop = pictureCodingLabel(0x03, 0x01, 0x04, 0x03, 0x00);
constexpr Ul kCodingMpeg2MpHlLongGop = pictureCodingLabel(0x03, 0x01, 0x03, 0x03, 0x00);
constexpr Ul kCodingMpeg2MpMlLongGop = pictureCodingLabel(0x03, 0x01, 0x01, 0x11, 0x00);
// D-10 (MPEG-2 4:2:2 profile at main level, intra): `rate` 01 (50 Mb/s 625), 02 (50 Mb/s 525),
// 03/04 (40 Mb/s), 05/06 (30 Mb/s).
constexpr Ul codingD10(uint8_t rate) { return pictureCodingLabel(0x01, 0x01, 0x02, 0x01, rate); }
// AVC-Intra: the class and format bytes that follow 01.32.
constexpr Ul codingAvcIntra(uint8_t b14, uint8_t b15) { return pictureCodingLabel(0x0a, 0x01, 0x32, b14, b15); }
// DV-based: the format byte that follows 02.02.
constexpr Ul codingDv(uint8_t format) { return pictureCodingLabel(0x01, 0x02, 0x02, format, 0x00); }
// VC-3 (DNxHD/DNxHR, SMPTE ST 2019-4): the compression byte and the registry version.
constexpr Ul codingVc3(uint8_t version, uint8_t compression) { return pictureCodingLabel(version, 0x71, compression, 0x00, 0x00); }
// JPEG 2000: the older generic label and the one with an unspecified profile.
constexpr Ul kCodingJpeg2000 = pictureCodingLabel(0x07, 0x03, 0x01, 0x01, 0x00);
constexpr Ul kCodingJpeg2000Unspecified = pictureCodingLabel(0x0a, 0x03, 0x01, 0x01, 0x7f);
// ProRes (SMPTE RDD 44): `profile` 01 Proxy, 02 LT, 03 422, 04 HQ, 05 4444, 06 4444 XQ.
constexpr Ul codingProRes(uint8_t profile) { return pictureCodingLabel(0x0d, 0x03, 0x06, profile, 0x00); }

// Uncompressed 4:2:2 pictures, 8-bit and 10-bit: the uncompressed branch 04.01.02.01 in place
// of the compressed 04.01.02.02.
constexpr Ul kCodingUncompressed422_8Bit = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x0a, 0x04, 0x01, 0x02, 0x01, 0x01, 0x02, 0x01, 0x01}};
constexpr Ul kCodingUncompressed422_10Bit = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x0a, 0x04, 0x01, 0x02, 0x01, 0x01, 0x02, 0x02, 0x01}};

} // namespace mxf
