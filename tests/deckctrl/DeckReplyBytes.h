#pragma once
// The byte strings the deck-control tests compare replies with.

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline const Bytes kAck = {0x10, 0x01};
inline const Bytes kNak = {0x11, 0x12, 0x01};
inline const Bytes kChecksumNak = {0x11, 0x12, 0x04};
