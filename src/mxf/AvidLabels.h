#pragma once
// Labels of Avid's own registry (06.0e.2b.34.04.01.01.<version>.0e.04...) and the AAF
// identifiers that OP-Atom files carry: essence containers, picture codings, the operational
// pattern of a clip's AAF file and the container and codecs of the descriptors. Avid's essence
// element keys are in MxfKeys.h.

#include "mxf/MxfColourLabels.h"
#include "mxf/MxfTypes.h"

namespace mxf {

// Essence containers: 06.0e.2b.34.04.01.01.01.0e.04.03.01.02.<b13>.<b14>.<b15>.
constexpr Ul avidContainerLabel(uint8_t b13, uint8_t b14, uint8_t b15)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0e, 0x04, 0x03, 0x01, 0x02, b13, b14, b15}};
}
// Motion-JPEG, the one essence a parser can read without an index.
constexpr Ul kAvidMjpegClipWrapped = avidContainerLabel(0x01, 0x00, 0x00);
constexpr Ul kAvidMpegLongGopClipWrapped = avidContainerLabel(0x03, 0x00, 0x00);
// DNxHD: two bytes by raster and compression.
constexpr Ul avidDnxhdClipWrapped(uint8_t b14, uint8_t b15) { return avidContainerLabel(0x06, b14, b15); }
// 10-bit uncompressed 4:2:2 (v210): the last byte by raster.
constexpr Ul avidUncompressed10BitClipWrapped(uint8_t b15) { return avidContainerLabel(0x07, 0x02, b15); }
// 10-bit RGB (r210).
constexpr Ul kAvidRgb10ClipWrapped = avidContainerLabel(0x08, 0x01, 0x00);

// Picture codings: 06.0e.2b.34.04.01.01.<version>.0e.04.02.01.02.<b13>.<b14>.<b15>.
constexpr Ul avidCodingLabel(uint8_t version, uint8_t b13, uint8_t b14, uint8_t b15)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, version, 0x0e, 0x04, 0x02, 0x01, 0x02, b13, b14, b15}};
}
// Motion-JPEG (JFIF): the two bytes of the compression.
constexpr Ul avidCodingJfif(uint8_t b14, uint8_t b15) { return avidCodingLabel(0x01, 0x01, b14, b15); }
constexpr Ul kAvidCodingDnxhd = avidCodingLabel(0x01, 0x04, 0x01, 0x00);
constexpr Ul kAvidCodingH264 = avidCodingLabel(0x03, 0x03, 0x01, 0x02);
// ProRes: `profile` 01 to 05, the toolkit's profiles 100 to 104.
constexpr Ul avidCodingProRes(uint8_t profile) { return avidCodingLabel(0x01, 0x11, profile, 0x00); }
// 10-bit uncompressed 525-line pictures, a coding under the container branch.
constexpr Ul kAvidCodingUncompressed10BitNtsc = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0e, 0x04, 0x03, 0x01, 0x01, 0x03, 0x01, 0x00}};

// The operational pattern of a clip's AAF file, which holds header metadata only.
constexpr Ul kAafOperationalPattern = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x03, 0x0e, 0x04, 0x02, 0x01, 0x10, 0x00, 0x00, 0x00}};
// The essence container every OP-Atom descriptor names.
constexpr Ul kAafKlvEssenceContainer = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0xff, 0x4b, 0x46, 0x41, 0x41, 0x00, 0x0d, 0x4d, 0x4f}};

// Codec identifiers of the descriptors (AAF identifiers, not SMPTE labels).
constexpr Ul kCdciCodec = {{0xa3, 0x59, 0x00, 0x90, 0x27, 0xdf, 0xca, 0x6a, 0x4e, 0x84, 0x04, 0x5e, 0x0f, 0x29, 0x11, 0xd4}};
constexpr Ul kCompressedPictureCodec = {{0xb3, 0xb7, 0x00, 0x06, 0x29, 0x43, 0x03, 0xfa, 0xad, 0x72, 0x12, 0xbb, 0x21, 0xf4, 0x11, 0xd5}};
constexpr Ul kJpegCodec = {{0xbf, 0xd6, 0x00, 0x10, 0x4b, 0xc9, 0x15, 0x6d, 0x18, 0x63, 0x4f, 0x8c, 0x3b, 0xab, 0x11, 0xd3}};
constexpr Ul kPcmCodec = {{0x9e, 0x9e, 0xa6, 0xdd, 0x1c, 0x70, 0xc8, 0x92, 0x90, 0xac, 0x17, 0xc8, 0xe3, 0xe2, 0x45, 0x96}};

} // namespace mxf
