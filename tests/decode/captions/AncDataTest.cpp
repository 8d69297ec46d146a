/*
 * Tests the collection of ancillary packets from v210 lines and the handling of the packed byte
 * stream that results. Helpers build packets as 10-bit luma words, lay them into lines and run the
 * scanner, whose output is compared with records of DID, SDID, two line-number bytes, a data count
 * and the data. The remaining tests work directly on such records: they write, replace and read
 * time packets and look up caption packets.
 */
#include "JoinedVectors.h"

#include "decode/captions/AncData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<uint16_t>;

// A 10-bit ancillary word of a byte: b8 makes the parity of b0-b8 even, b9 is not b8.
uint16_t ancWord(uint8_t byte)
{
    // 0x61 has three bits set, so b8 is 1 and the word is 0x161; 0x03 has two, so b9 is set
    // instead and gives 0x203.
    const uint16_t b8 = std::popcount(byte) % 2;
    return uint16_t(byte | b8 << 8 | (b8 ^ 1) << 9);
}

// The checksum word: the nine-bit sum of b0-b8 of DID, SDID, data count and data, b9 not b8.
uint16_t ancChecksum(const Samples& words)
{
    unsigned sum = 0;
    for (uint16_t word : words)
        sum += word & 0x1FF;
    sum &= 0x1FF;
    return uint16_t(sum | (~sum >> 8 & 1) << 9);
}

// The luma samples of one packet: flag, DID, SDID, data count, data, checksum.
Samples ancPacket(uint8_t did, uint8_t sdid, const Bytes& data)
{
    // The count is a single byte, so data may hold at most 255 bytes.
    Samples words = {ancWord(did), ancWord(sdid), ancWord(uint8_t(data.size()))};
    for (uint8_t byte : data)
        words.push_back(ancWord(byte));
    // Taken before the flag words are put in front, as the sum does not cover them.
    const uint16_t checksum = ancChecksum(words);
    Samples samples = {0x000, 0x3FF, 0x3FF};
    samples.insert(samples.end(), words.begin(), words.end());
    samples.push_back(checksum);
    return samples;
}

constexpr int kGroups = 8; // 48 pixels a line

// A v210 line whose luma is `luma` and then black.
Bytes v210Line(const Samples& luma, int groups = kGroups)
{
    Bytes line(size_t(groups) * 16);
    for (int g = 0; g < groups; ++g) {
        uint32_t y[6];
        for (int i = 0; i < 6; ++i) {
            const size_t at = size_t(g) * 6 + size_t(i);
            // Luma beyond the line's 48 samples is dropped, which lets a test cut a packet short.
            y[i] = at < luma.size() ? luma[at] : 0x40;
        }
        const uint32_t c = 0x200;
        // Each group of 16 bytes carries six luma samples between neutral chroma: y[0] in bits 10
        // to 19 of the first word, y[1] and y[2] in the low and high ends of the second. Copying
        // the words as bytes assumes a little-endian machine.
        const uint32_t words[4] = {c | y[0] << 10 | c << 20, y[1] | c << 10 | y[2] << 20, c | y[3] << 10 | c << 20,
                                   y[4] | c << 10 | y[5] << 20};
        std::memcpy(&line[size_t(g) * 16], words, 16);
    }
    return line;
}

// The test rows fill this by position, so the order of the members matters.
struct Scan {
    std::vector<Samples> lines;
    int32_t firstLine = 1;
    int32_t fieldShift = 0;
    int32_t secondFieldOffset = 0;
    bool forceCaptionLine = false;
    int32_t capacity = 4096;
    int32_t lineFormat = AncData::kFormatV210;
};

Bytes scan(const Scan& s)
{
    Bytes lines;
    for (const Samples& luma : s.lines) {
        const Bytes line = v210Line(luma);
        lines.insert(lines.end(), line.begin(), line.end());
    }
    Bytes block(size_t(s.capacity));
    AncData data;
    data.buffer = block.data();
    data.capacity = s.capacity;
    data.lineFormat = s.lineFormat;
    data.lineCount = int32_t(s.lines.size());
    data.lineBytes = kGroups * 16;
    data.firstLine = s.firstLine;
    data.fieldShift = s.fieldShift;
    data.secondFieldOffset = s.secondFieldOffset;
    const int32_t length = data.parseFromLines(lines.data(), s.forceCaptionLine);
    // A line format other than v210 must report 0 bytes; otherwise the returned length has to
    // agree with the member.
    EXPECT_EQ(length, s.lineFormat == AncData::kFormatV210 ? data.length : 0);
    block.resize(size_t(length));
    return block;
}

const Samples kCaption = ancPacket(0x61, 0x01, {0x96, 0x69, 0xAB});
const Samples kOther = ancPacket(0x41, 0x05, {0x01, 0x02});

Bytes packed(uint8_t did, uint8_t sdid, int line, const Bytes& data)
{
    // Sized once and filled: g++ 12 at -O3 takes the data appended to the five header bytes for
    // a read past their end.
    Bytes bytes(5 + data.size());
    // The line number is stored high byte first: 570 is 0x02, 0x3A.
    const uint8_t header[] = {did, sdid, uint8_t(line >> 8), uint8_t(line), uint8_t(data.size())};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    std::copy(data.begin(), data.end(), bytes.begin() + 5);
    return bytes;
}

const Bytes kCaptionPacked = {0x96, 0x69, 0xAB};
const Bytes kOtherPacked = {0x01, 0x02};

} // namespace

TEST(AncData, WordsCarryParityAndTheChecksumSumsThem)
{
    struct Row {
        uint8_t byte;
        uint16_t word;
    };
    for (const Row row : {Row{0x00, 0x200}, Row{0x01, 0x101}, Row{0x03, 0x203}, Row{0x61, 0x161}, Row{0x96, 0x296},
                          Row{0xAB, 0x1AB}, Row{0xFF, 0x2FF}})
        EXPECT_EQ(ancWord(row.byte), row.word) << int(row.byte);
    // The low nine bits add up to 0x50F, of which 0x10F is kept; its b8 is set, so b9 stays clear.
    EXPECT_EQ(ancChecksum({0x161, 0x101, 0x203, 0x296, 0x269, 0x1AB}), 0x10F);
    EXPECT_EQ(ancChecksum({0x200, 0x200, 0x200}), 0x200);
}

TEST(AncData, PacketsAreCollectedFromTheLinesThatStartWithThem)
{
    struct Row {
        const char* name;
        Scan scan;
        Bytes expected;
    };
    const Row rows[] = {
        {"packet at the line's start", {{{}, {}, kCaption}}, packed(0x61, 0x01, 3, kCaptionPacked)},
        {"forced caption line", {{{}, {}, kCaption}, 1, 0, 0, true}, packed(0x61, 0x01, 18, kCaptionPacked)},
        {"flag later in the line", {{Samples{0x40} + kCaption}}, {}},
        {"back to back", {{kCaption + kOther}}, packed(0x61, 0x01, 1, kCaptionPacked) + packed(0x41, 0x05, 1, kOtherPacked)},
        {"a gap ends the line", {{kCaption + Samples{0x40} + kOther, kOther}},
         packed(0x61, 0x01, 1, kCaptionPacked) + packed(0x41, 0x05, 2, kOtherPacked)},
        {"fields interleaved", {{kOther, kOther, kOther, kOther}, 7, 1, 563},
         packed(0x41, 0x05, 7, kOtherPacked) + packed(0x41, 0x05, 570, kOtherPacked) +
             packed(0x41, 0x05, 8, kOtherPacked) + packed(0x41, 0x05, 571, kOtherPacked)},
        {"data cut by the line's end", {{ancPacket(0x60, 0x60, Bytes(60, 7)), kOther}}, packed(0x41, 0x05, 2, kOtherPacked)},
        {"a full buffer ends the scan", {{kCaption, kOther, kCaption}, 1, 0, 0, false, 16},
         packed(0x61, 0x01, 1, kCaptionPacked) + packed(0x41, 0x05, 2, kOtherPacked)},
        {"8-bit lines", {{kCaption}, 1, 0, 0, false, 4096, 1}, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(scan(row.scan), row.expected) << row.name;
}

TEST(AncData, TimePacketCrcIsTheAugmentedCcittCrc)
{
    const std::string check = "123456789";
    EXPECT_EQ(timePacketCrc(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xE5CC);
}

TEST(AncData, TimePacketIsWrittenReplacedAndRead)
{
    Bytes block(64, 0xEE);
    AncData data;
    data.buffer = block.data();
    data.capacity = int32_t(block.size());
    data.lineNumber = 9;
    ASSERT_EQ(data.setTimePacket(0, 23, 59, 59, 999, 366), kTimePacketBytes);
    // The count 0x11 is 17, which with the five header bytes makes 22. The time is written as
    // decimal digits, two a byte: 999 becomes 0x09 0x99 and day 366 becomes 0x03 0x66.
    const Bytes expected = {0x51, 0x03, 0x00, 0x09, 0x11, 0x12, 0x0D, 0x23, 0x59, 0x59, 0x09,
                            0x99, 0x03, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2E, 0xCE};
    EXPECT_EQ(Bytes(block.begin(), block.begin() + kTimePacketBytes), expected);
    const AncTime time = readTimePacket(block.data(), data.length);
    EXPECT_EQ(time.hours, 23);
    EXPECT_EQ(time.minutes, 59);
    EXPECT_EQ(time.seconds, 59);
    EXPECT_EQ(time.milliseconds, 999);
    EXPECT_EQ(time.dayOfYear, 366);

    // Behind another packet, with one more after it: replaced in place, the stream cut after it.
    const Bytes before = packed(0x41, 0x05, 9, kOtherPacked);
    const Bytes stream = before + Bytes(block.begin(), block.begin() + kTimePacketBytes) + before;
    std::copy(stream.begin(), stream.end(), block.begin());
    const auto end = int32_t(stream.size());
    // The stream is 7 + 22 + 7 = 36 bytes long, but the call returns 7 + 22 = 29: the record
    // behind the time packet is given up.
    ASSERT_EQ(data.setTimePacket(end, 1, 2, 3, 45, 6), int32_t(before.size()) + kTimePacketBytes);
    const AncTime replaced = readTimePacket(block.data(), end);
    EXPECT_EQ(replaced.hours * 10000 + replaced.minutes * 100 + replaced.seconds, 10203);
    EXPECT_EQ(replaced.milliseconds, 45);
    EXPECT_EQ(replaced.dayOfYear, 6);

    // No room for the packet after the stream: nothing written.
    Bytes small(30, 0xEE);
    AncData full;
    full.buffer = small.data();
    full.capacity = int32_t(small.size());
    // A packet at offset 10 would end at 32, beyond the 30 bytes available.
    EXPECT_EQ(full.setTimePacket(10, 1, 2, 3, 4, 5), 0);
    EXPECT_EQ(small[10], 0xEE);
}

TEST(AncData, TimePacketCutShortReadsAsZeros)
{
    Bytes block(32);
    AncData data;
    data.buffer = block.data();
    data.capacity = int32_t(block.size());
    data.setTimePacket(0, 12, 34, 56, 789, 100);
    // Fourteen bytes reach just past the second day-of-year byte, the least that still yields a
    // time; with thirteen the day is incomplete and the whole result is zero.
    EXPECT_EQ(readTimePacket(block.data(), 14).hours, 12);
    const AncTime cut = readTimePacket(block.data(), 13);
    EXPECT_EQ(cut.hours + cut.minutes + cut.seconds + cut.milliseconds + cut.dayOfYear, 0);
    EXPECT_EQ(readTimePacket(nullptr, 0).hours, 0);
}

TEST(AncData, CaptionPacketLookups)
{
    const Bytes other = packed(0x41, 0x05, 9, kOtherPacked);
    const Bytes notCaption = packed(0x61, 0x03, 9, kOtherPacked);
    struct Row {
        const char* name;
        Bytes stream;
        bool found;
        int32_t offset;
        int32_t count;
    };
    // The offset points at the data, behind the five header bytes: two 7-byte records and a header
    // give 7 + 7 + 5 = 19. A DID of 0x61 is not enough, since SDID 0x03 is passed over. A record
    // that claims 200 bytes with 3 present is not reported either.
    const Row rows[] = {
        {"caption distribution packet", other + notCaption + packed(0x61, 0x01, 9, kCaptionPacked), true, 19, 3},
        {"608 data", packed(0x61, 0x02, 21, {0x94, 0x2C}) + other, true, 5, 2},
        {"DID 0x80", other + packed(0x80, 0x00, 9, {1}), true, 12, 1},
        {"none", other + notCaption, false, 0, 0},
        {"count beyond the stream", other + Bytes{0x61, 0x01, 0, 9, 200, 1, 2, 3}, false, 0, 0},
        {"too short", Bytes{0x61, 0x01, 0, 9}, false, 0, 0},
    };
    for (const Row& row : rows) {
        AncPacketSpan found;
        EXPECT_EQ(findCaptionPacket(row.stream.data(), int32_t(row.stream.size()), found), row.found) << row.name;
        if (row.found) {
            EXPECT_EQ(found.offset, row.offset) << row.name;
            EXPECT_EQ(found.count, row.count) << row.name;
        }
    }
    AncPacketSpan f0;
    const Bytes withF0 = other + packed(0xF0, 0x01, 9, {1, 2, 3, 4});
    ASSERT_TRUE(findPacketWithDidF0(withF0.data(), int32_t(withF0.size()), f0));
    // Here the span starts at the packet's own first byte, right after the 7-byte record, and not
    // at its data as in the caption lookup.
    EXPECT_EQ(f0.offset, 7);
    EXPECT_EQ(f0.count, 7);
}
