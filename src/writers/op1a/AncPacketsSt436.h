#pragma once
// Ancillary packets of a frame (DID, SDID, line, data count, user data each) as the value of an
// SMPTE ST 436 ANC data element: 8-bit luma payloads, wrapped per packet with its line number.
// And a frame's raw VBI lines as the value of an ST 436 VBI data element.

#include <cstddef>
#include <cstdint>
#include <vector>

// The element value for `length` bytes of packets at `block`. Packets are read while at least
// their five header bytes and their user data lie inside the block; a cut packet ends the run.
// No block (or an empty one) gives four zero bytes: a packet count of 0.
std::vector<uint8_t> packAncPacketsSt436(const uint8_t* block, size_t length);

// The element value for `length` bytes of VBI line records at `block`. A record is one unused
// byte, the high byte of its sample count, its line number (big-endian), the low byte of the
// sample count, then the 8-bit luma samples; records are read while a whole header and its
// samples lie inside the block. No block (or an empty one) gives four zero bytes.
std::vector<uint8_t> packVbiLinesSt436(const uint8_t* block, size_t length);
