// ANC data elements back into the packets pictures carry: what the system's writer packs comes
// back unchanged, and elements whose counts and sizes run past their end give the whole packets
// before the damage.

#include "readers/AncPacketsFromSt436.h"
#include "writers/op1a/AncPacketsSt436.h"

#include <gtest/gtest.h>

namespace {

// A caption packet on line 9 and an empty packet on line 300 (second field).
const std::vector<uint8_t> kPackets = {0x61, 0x01, 0x00, 0x09, 0x05, 0x96, 0x69, 0x10, 0x20, 0x30,
                                       0x41, 0x05, 0x01, 0x2c, 0x00};
constexpr size_t kFirstPacketBytes = 10;

TEST(AncPacketsFromSt436, WhatTheWriterPacksComesBack)
{
    const std::vector<uint8_t> element = packAncPacketsSt436(kPackets.data(), kPackets.size());
    EXPECT_EQ(unpackAncPacketsSt436(element, 4096), kPackets);
    EXPECT_TRUE(unpackAncPacketsSt436(packAncPacketsSt436(nullptr, 0), 4096).empty());
}

TEST(AncPacketsFromSt436, DamagedElementsGiveTheWholePacketsBeforeTheDamage)
{
    const std::vector<uint8_t> element = packAncPacketsSt436(kPackets.data(), kPackets.size());
    // The first packet's wrapped form: count (2), header (14), payload rounded to words (8).
    const size_t secondPacket = 2 + 14 + 8;
    struct Case {
        const char* name;
        std::vector<uint8_t> element;
        size_t limit;
        size_t packedBytes;
    };
    auto withByte = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> changed = element;
        changed[at] = value;
        return changed;
    };
    const Case cases[] = {
        {"cutInTheSecondPacket", std::vector<uint8_t>(element.begin(), element.begin() + secondPacket + 10), 4096,
         kFirstPacketBytes},
        {"countBeyondThePackets", withByte(1, 0x09), 4096, kPackets.size()},
        {"arrayPastTheEnd", withByte(secondPacket + 6, 0x7f), 4096, kFirstPacketBytes},
        {"dataCountPastTheArray", withByte(2 + 14 + 2, 0xff), 4096, 0},
        {"limitReached", element, kFirstPacketBytes + 4, kFirstPacketBytes},
        {"oneByte", {0x01}, 4096, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> packed = unpackAncPacketsSt436(c.element, c.limit);
        EXPECT_EQ(packed, std::vector<uint8_t>(kPackets.begin(), kPackets.begin() + ptrdiff_t(c.packedBytes))) << c.name;
    }
}

} // namespace
