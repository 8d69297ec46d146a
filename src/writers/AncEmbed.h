#pragma once
// Writes a frame's ancillary packets (the packed form of AncData.h: DID, SDID, line number of
// two bytes, data count, data) into the vertical blanking rows of an outgoing v210 picture, as
// SMPTE 291 packets in the luma samples of their lines: the ancillary data flag 000 3FF 3FF,
// DID, SDID and data count, the data, and the checksum, each byte as a 10-bit word with even
// parity in bit 8 and its inverse in bit 9. Packets already in a row are kept; new ones follow
// them. Time code packets (DID and SDID 0x60) are left out: the output makes its own.

#include <cstdint>

struct AncEmbedTarget {
    static constexpr int32_t kFormat8Bit = 1; // accepted, nothing written
    static constexpr int32_t kFormatV210 = 3;

    uint8_t* data = nullptr; // row 0
    int32_t size = 0;        // bytes of the area
    int32_t format = kFormatV210;
    int32_t rows = 0;
    int32_t pitch = 0;      // bytes a row, whole 16-byte groups
    int32_t firstLine = 0;  // line number of row 0
    int32_t shift = 0;      // 1 when the rows of the two fields alternate
    int32_t splitLine = 0;  // last line of the first field
};

// True when every packet was written (or accepted). A packet whose line has no row in the
// area, or that does not fit in its row after the packets there, fails and leaves the row as
// it was; the others are still written. A record cut short by the end of the list is ignored.
bool embedAncPackets(const AncEmbedTarget& target, const uint8_t* packets, int32_t length);
bool embedAncPacket(const AncEmbedTarget& target, const uint8_t* data, uint8_t count, uint8_t did, uint8_t sdid,
                    int32_t row);
// The 10-bit word of a byte, and the checksum word of a packet.
uint16_t ancWord(uint8_t byte);
uint16_t ancChecksum(const uint8_t* data, uint8_t count, uint8_t did, uint8_t sdid);
