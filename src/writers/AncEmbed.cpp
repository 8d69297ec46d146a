/*
 * Adds packets to a picture row by unpacking its luma samples, stepping over the packets already
 * there, writing the new one and packing the row again. embedAncPackets() walks the record list,
 * turns each line number into a row and calls embedAncPacket() for it.
 */
#include "writers/AncEmbed.h"

#include "decode/captions/V210Luma.h"

#include <bit>
#include <cstddef>
#include <vector>

namespace {

constexpr int32_t kRecordHead = 5; // DID, SDID, line (2), data count
constexpr size_t kPacketOverhead = 7; // flag (3), DID, SDID, data count, checksum
constexpr uint8_t kTimecodeId = 0x60;

bool flagAt(const std::vector<uint16_t>& luma, size_t i)
{
    return i + 2 < luma.size() && luma[i] == 0x000 && luma[i + 1] == 0x3FF && luma[i + 2] == 0x3FF;
}

} // namespace

uint16_t ancWord(uint8_t byte)
{
    // Byte 0x60 has two bits set, so parity is 0 and the word is 0x260; 0x61 has three and gives
    // 0x161.
    const uint16_t parity = std::popcount(byte) & 1;
    return uint16_t(byte | parity << 8 | (parity ^ 1) << 9);
}

uint16_t ancChecksum(const uint8_t* data, uint8_t count, uint8_t did, uint8_t sdid)
{
    uint32_t sum = ancWord(did) + ancWord(sdid) + ancWord(count);
    for (uint8_t i = 0; i < count; ++i)
        sum += ancWord(data[i]);
    sum &= 0x1FF;
    return uint16_t(sum | ((~sum >> 8) & 1) << 9);
}

bool embedAncPacket(const AncEmbedTarget& target, const uint8_t* data, uint8_t count, uint8_t did, uint8_t sdid,
                    int32_t row)
{
    if (row < 0 || row >= target.rows || !target.data)
        return false;
    if (target.format == AncEmbedTarget::kFormat8Bit)
        return true;
    if (target.format != AncEmbedTarget::kFormatV210)
        return false;
    if (did == kTimecodeId && sdid == kTimecodeId)
        return true;
    uint8_t* line = target.data + int64_t{target.pitch} * row;
    std::vector<uint16_t> luma;
    unpackV210Luma(line, target.pitch, luma);
    size_t i = 0;
    // flagAt() vouches only for three words, so the count word needs its own bounds test. A packet
    // of 4 data bytes moves i by 11.
    while (flagAt(luma, i) && i + 5 < luma.size())
        i += kPacketOverhead + (luma[i + 5] & 0xFF);
    if (i + kPacketOverhead + count > luma.size())
        return false;
    for (uint16_t word : {uint16_t(0x000), uint16_t(0x3FF), uint16_t(0x3FF), ancWord(did), ancWord(sdid), ancWord(count)})
        luma[i++] = word;
    for (uint8_t k = 0; k < count; ++k)
        luma[i++] = ancWord(data[k]);
    luma[i] = ancChecksum(data, count, did, sdid);
    packV210Luma(luma, line, target.pitch);
    return true;
}

bool embedAncPackets(const AncEmbedTarget& target, const uint8_t* packets, int32_t length)
{
    bool ok = true;
    for (int32_t at = 0; packets && at + kRecordHead <= length;) {
        const uint8_t* record = packets + at;
        const uint8_t count = record[4];
        if (at + kRecordHead + count > length)
            break;
        if (count > 0) {
            const int32_t line = record[2] << 8 | record[3];
            const bool second = line > target.splitLine;
            // Lines above the area have no row.
            const int32_t inField = line - (second ? target.splitLine : 0) - target.firstLine;
            const int32_t row = inField < 0 ? -1 : (inField << target.shift) + (second ? 1 : 0);
            // The call stands before `&& ok`, so it still runs after an earlier failure.
            ok = embedAncPacket(target, record + kRecordHead, count, record[0], record[1], row) && ok;
        }
        at += kRecordHead + count;
    }
    return ok;
}
