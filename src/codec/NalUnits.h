#pragma once
// The two ways H.264 NAL units are laid out one after another: the Annex B byte stream, where a
// start code (00 00 01, or 00 00 00 01) opens each unit, and the movie sample form, where each
// unit follows its 4-byte big-endian length. These helpers find the units of either form and
// write the length form; lengths and start codes are checked against the bytes really there.

#include <cstddef>
#include <cstdint>
#include <vector>

struct NalUnit {
    const uint8_t* data; // the NAL header byte, then the payload
    size_t size;
    int type() const { return size > 0 ? data[0] & 0x1F : 0; }
};

constexpr int kNalTypeSps = 7;
constexpr int kNalTypePps = 8;

// The units of an Annex B stream, each without its start code and without the zero bytes that
// come before the next start code. Bytes before the first start code are not a unit.
std::vector<NalUnit> splitAnnexB(const uint8_t* data, size_t size);

// The units of length-prefixed data; false (with the units found so far) when a length points
// past the end or fewer than four bytes are left for a length.
bool splitLengthPrefixed(const uint8_t* data, size_t size, std::vector<NalUnit>& units);

// Appends the unit to `out` behind its 4-byte big-endian length.
void appendLengthPrefixed(std::vector<uint8_t>& out, const NalUnit& unit);

// Which units of a hardware engine's Annex B access unit go into its length-prefixed form.
enum class KeptUnits { All, SlicesAndSei };

// Rewrites an Annex B access unit into `out` (replaced) as length-prefixed units. When
// `headers` is empty on entry, the unit's sequence and picture parameter sets are appended to
// it the same way.
void annexBToLengthPrefixed(const uint8_t* data, size_t size, KeptUnits kept, std::vector<uint8_t>& out,
                            std::vector<uint8_t>& headers);
