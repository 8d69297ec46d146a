#pragma once
// Data definitions of tracks and components: the SMPTE labels and the AAF legacy identifiers
// that files from AAF-based applications carry, with the tests readers make on either form.

#include "mxf/MxfTypes.h"

namespace mxf {

constexpr Ul smpteDataDefinition(uint8_t b11, uint8_t b12)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x01, 0x03, 0x02, b11, b12, 0x00, 0x00, 0x00}};
}

constexpr Ul kDataDefTimecode12m = smpteDataDefinition(0x01, 0x01);
constexpr Ul kDataDefTimecode12mActiveUserBits = smpteDataDefinition(0x01, 0x02);
constexpr Ul kDataDefTimecode309m = smpteDataDefinition(0x01, 0x03);
constexpr Ul kDataDefDescriptiveMetadata = smpteDataDefinition(0x01, 0x10);
constexpr Ul kDataDefPicture = smpteDataDefinition(0x02, 0x01);
constexpr Ul kDataDefSound = smpteDataDefinition(0x02, 0x02);
constexpr Ul kDataDefData = smpteDataDefinition(0x02, 0x03);

// AAF legacy forms.
constexpr Ul kLegacyDataDefPicture = {{0x80, 0x7d, 0x00, 0x60, 0x08, 0x14, 0x3e, 0x6f, 0x6f, 0x3c, 0x8c, 0xe1, 0x6c, 0xef, 0x11, 0xd2}};
constexpr Ul kLegacyDataDefSound = {{0x80, 0x7d, 0x00, 0x60, 0x08, 0x14, 0x3e, 0x6f, 0x78, 0xe1, 0xeb, 0xe1, 0x6c, 0xef, 0x11, 0xd2}};
constexpr Ul kLegacyDataDefTimecode = {{0x80, 0x7f, 0x00, 0x60, 0x08, 0x14, 0x3e, 0x6f, 0x7f, 0x27, 0x5e, 0x81, 0x77, 0xe5, 0x11, 0xd2}};

enum class DataKind { Picture, Sound, Timecode, Data, DescriptiveMetadata, Other };

// The kind of a data definition in either form (any registry version of the SMPTE labels).
DataKind dataKindOf(const Ul& dataDefinition);
// The SMPTE label for a legacy one; other labels come back as they are.
Ul toSmpteDataDefinition(const Ul& dataDefinition);

} // namespace mxf
