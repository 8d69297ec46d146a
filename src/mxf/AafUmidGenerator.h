#pragma once
// UMIDs in the form the Avid OP-Atom files carry: a basic UMID whose material number holds a
// strictly increasing millisecond tick and a random value in bytes 16 to 23 and fixed bytes 24
// to 31. The machine's hardware address is mixed in afterwards (combineWithHardwareAddress).

#include "mxf/MxfTypes.h"

#include <array>
#include <cstdint>
#include <functional>

namespace mxf {

// Bytes 0 to 11: the basic UMID label with "no defined method" for material and instance
// numbers, since this material number follows no registered method.
constexpr uint8_t kAafUmidLabel[12] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0f, 0x00};
// Bytes 24 to 31 of every UMID this generator makes.
constexpr uint8_t kAafUmidFixedTail[8] = {0x06, 0x0e, 0x2b, 0x34, 0x7f, 0x7f, 0x2a, 0x80};

// Not thread-safe: the one process-wide instance lives inside UmidService, used by its worker only.
class AafUmidGenerator {
public:
    using MillisecondClock = std::function<uint64_t()>; // milliseconds since 1970
    using RandomSource = std::function<uint16_t()>;

    // The system clock and a randomly seeded source.
    AafUmidGenerator();
    AafUmidGenerator(MillisecondClock clock, RandomSource random);

    // Bytes 16 to 21: the tick, big-endian, 48 bits; it is the clock's value, or the previous
    // tick plus one when the clock has not advanced (or went back), so that no two UMIDs of one
    // generator share a tick. Bytes 22 and 23: a random value.
    Umid next();

private:
    MillisecondClock clock_;
    RandomSource random_;
    uint64_t lastTick_ = 0;
};

// Eight bytes of hardware address: a 6-byte MAC address and two zero bytes, or all zero.
using HardwareAddress = std::array<uint8_t, 8>;

// UMID byte 16 + i is XORed with address byte 7 - i (i = 0..7): a MAC address lands reversed
// in bytes 18 to 23 and bytes 16 and 17 stay as they were.
void combineWithHardwareAddress(Umid& umid, const HardwareAddress& address);

} // namespace mxf
