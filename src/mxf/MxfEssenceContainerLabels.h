#pragma once
// Essence container labels of the generic container (SMPTE ST 379 and its mappings), all of the
// form 06.0e.2b.34.04.01.01.<version>.0d.01.03.01.02.<mapping>.<kind>.<wrapping>.

#include "mxf/MxfTypes.h"

namespace mxf {

constexpr Ul essenceContainerLabel(uint8_t version, uint8_t mapping, uint8_t kind, uint8_t wrapping)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, version, 0x0d, 0x01, 0x03, 0x01, 0x02, mapping, kind, wrapping}};
}

// Several essence containers in one file ("generic essence multiple mappings").
constexpr Ul kEcMultipleWrappings = essenceContainerLabel(0x03, 0x7f, 0x01, 0x00);

// Picture.
constexpr Ul kEcMpegEsFrameWrapped = essenceContainerLabel(0x02, 0x04, 0x60, 0x01);
constexpr Ul kEcAvcFrameWrapped = essenceContainerLabel(0x0a, 0x10, 0x60, 0x01);
constexpr Ul kEcAvcClipWrapped = essenceContainerLabel(0x0a, 0x10, 0x60, 0x02);
constexpr Ul kEcAvcNalClipWrapped = essenceContainerLabel(0x0a, 0x0f, 0x60, 0x02);
constexpr Ul kEcVc3FrameWrapped = essenceContainerLabel(0x0a, 0x11, 0x01, 0x00);
constexpr Ul kEcVc3ClipWrapped = essenceContainerLabel(0x0a, 0x11, 0x02, 0x00);
constexpr Ul kEcJpeg2000FrameWrapped = essenceContainerLabel(0x07, 0x0c, 0x01, 0x00);
constexpr Ul kEcProResFrameWrapped = essenceContainerLabel(0x0d, 0x1c, 0x01, 0x00);
constexpr Ul kEcProResClipWrapped = essenceContainerLabel(0x0d, 0x1c, 0x02, 0x00);
// D-10 (SMPTE 386M): kind = the rate and line form (01 625/50 at 50 Mb/s, 02 525/59.94 at
// 50 Mb/s, 03/04 at 40 Mb/s, 05/06 at 30 Mb/s); wrapping 01 frame, 02 clip, 7f unspecified.
constexpr Ul ecD10(uint8_t kind, uint8_t wrapping) { return essenceContainerLabel(0x01, 0x01, kind, wrapping); }
// DV (SMPTE 383M): kind = the DV form, wrapping 01 frame, 02 clip.
constexpr Ul ecDv(uint8_t kind, uint8_t wrapping) { return essenceContainerLabel(0x01, 0x02, kind, wrapping); }
// Uncompressed pictures (SMPTE 384M): kind and wrapping bytes by raster and layout.
constexpr Ul ecUncompressed(uint8_t kind, uint8_t wrapping) { return essenceContainerLabel(0x01, 0x05, kind, wrapping); }
// The (kind, wrapping) pairs of the uncompressed-picture containers that OP-Atom readers know:
// frame and clip wrapping of each SD, HD 1080 and 720 raster and line layout.
constexpr uint8_t kUncompressedPictureForms[36][2] = {
    {0x01, 0x01}, {0x01, 0x02}, {0x01, 0x05}, {0x01, 0x06}, {0x02, 0x02}, {0x02, 0x12}, {0x02, 0x21}, {0x02, 0x22},
    {0x02, 0x29}, {0x02, 0x2a}, {0x02, 0x31}, {0x02, 0x32}, {0x02, 0x39}, {0x02, 0x3a}, {0x02, 0x41}, {0x02, 0x42},
    {0x02, 0x49}, {0x02, 0x4a}, {0x02, 0x51}, {0x02, 0x52}, {0x02, 0x59}, {0x02, 0x5a}, {0x02, 0x61}, {0x02, 0x62},
    {0x03, 0x09}, {0x03, 0x0a}, {0x03, 0x11}, {0x03, 0x12}, {0x03, 0x15}, {0x03, 0x16}, {0x03, 0x19}, {0x03, 0x1a},
    {0x03, 0x21}, {0x03, 0x22}, {0x03, 0x25}, {0x03, 0x26},
};

// Sound.
constexpr Ul kEcBwfFrameWrapped = essenceContainerLabel(0x01, 0x06, 0x01, 0x00);
constexpr Ul kEcBwfClipWrapped = essenceContainerLabel(0x01, 0x06, 0x02, 0x00);
constexpr Ul kEcAes3FrameWrapped = essenceContainerLabel(0x01, 0x06, 0x03, 0x00);
constexpr Ul kEcAes3ClipWrapped = essenceContainerLabel(0x01, 0x06, 0x04, 0x00);

// Data (SMPTE ST 436).
constexpr Ul kEcVbiData = essenceContainerLabel(0x09, 0x0d, 0x00, 0x00);
constexpr Ul kEcAncData = essenceContainerLabel(0x09, 0x0e, 0x00, 0x00);

} // namespace mxf
