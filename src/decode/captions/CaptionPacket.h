#pragma once
// Caption distribution packets (the packet that carries CEA-608 and CEA-708 caption data in
// ancillary data): the builders the writers and inputs use, the restamp of a captured packet
// into the fixed 202-byte per-frame sample, and the header reader of the caption decoder.
//
// Layout, big-endian: 96 69, length, rate code x 16 + 15, flags, counter (2), 72,
// E0 + cc_count, cc_count triplets, 74, counter (2), checksum. The checksum makes the sum of
// all bytes of the packet 0 modulo 256.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The fixed form: the packet, then after its checksum a 0x75 section whose length byte counts
// the zeros that fill the block to its end.
constexpr size_t kFixedCaptionPacketBytes = 202;
using FixedCaptionPacket = std::span<uint8_t, kFixedCaptionPacketBytes>;

struct CaptionPacketHeader {
    uint16_t identifier = 0;
    uint8_t length = 0;
    uint8_t frameRateCode = 0;
    uint8_t reserved = 0; // the four bits after the rate code
    bool timeCodePresent = false;
    bool ccDataPresent = false;
    bool svcInfoPresent = false;
    bool svcInfoStart = false;
    bool svcInfoChange = false;
    bool svcInfoComplete = false;
    bool captionServiceActive = false;
    bool reservedFlag = false;
    uint16_t sequenceCounter = 0;
};

// The packet's frame-rate code (1 = 23.976 ... 8 = 60) of a frame rate in time units; 0 for a
// rate that has none.
unsigned captionPacketRateCode(int32_t timeScale, int32_t frameDuration);

// A packet without captions: the rate's CEA-608 null triplets, then DTVCC padding. A rate code
// outside 1 to 8 gives no triplets.
std::vector<uint8_t> makeCaptionDistributionPacket(unsigned rateCode, uint16_t counter);

// A packet whose triplets are copied from ATSC user data ("GA94", type 3, flags and count,
// em_data, then triplets): as many as the rate carries, whatever count the user data declares.
// Empty for other user data, and for user data too short to hold those triplets.
std::vector<uint8_t> makeCaptionPacketFromUserData(std::span<const uint8_t> userData, unsigned rateCode,
                                                   uint16_t counter);

// The empty packet in the fixed form.
void makeFixedCaptionPacket(FixedCaptionPacket block, unsigned rateCode, uint16_t counter);

// Copies a captured packet into the fixed form with a new counter in header and footer and a
// new checksum. A packet whose footer (74 and its old counter) is missing is taken to end where
// its bytes do. False, with the block all zeros, for a packet shorter than its header and when
// the packet and the filler section do not fit in the block.
bool restampCaptionPacket(FixedCaptionPacket block, std::span<const uint8_t> packet, uint16_t counter);

// Rewrites the checksum after the footer that carries the header's counter; returns the
// footer's offset, or the packet's size (nothing written) when there is no whole footer.
size_t fixCaptionPacketChecksum(std::span<uint8_t> packet);

// Reads the 7-byte header at `cursor` and steps over it, valid or not: valid when the
// identifier is 0x9669 and the reserved bits are ones. False without reading when fewer than
// 7 bytes remain.
bool readCaptionPacketHeader(const uint8_t*& cursor, int& remaining, CaptionPacketHeader& header);
