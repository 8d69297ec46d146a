#pragma once
// Ancillary packets of a frame (DID, SDID, line, data count, user data each) as the value of an
// SMPTE ST 436 ANC data element: 8-bit luma payloads, wrapped per packet with its line number.

#include <cstddef>
#include <cstdint>
#include <vector>

// The element value for `length` bytes of packets at `block`. Packets are read while at least
// their five header bytes and their user data lie inside the block; a cut packet ends the run.
// No block (or an empty one) gives four zero bytes: a packet count of 0.
std::vector<uint8_t> packAncPacketsSt436(const uint8_t* block, size_t length);
