/*
 * Checks the functions that build, restamp and read caption distribution packets by comparing
 * exact byte offsets and values. The tests share one layout: a seven-byte header, optional
 * sections, three bytes per caption triplet, then a four-byte footer that repeats the header's
 * counter and ends in a checksum. Packets made by the builder serve as input or reference for the
 * fixed-size, checksum and user data tests, so a change to the builder's layout shows up in
 * several tests at once.
 */
#include "decode/captions/CaptionPacket.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The cast keeps the sum modulo 256. A packet whose checksum byte is right adds up to 0 here, so
// no test has to compute the checksum itself.
uint8_t byteSum(const uint8_t* bytes, size_t count)
{
    return uint8_t(std::accumulate(bytes, bytes + count, 0u));
}

// The offset of the footer of a packet built for `ccCount` triplets.
size_t footerAt(unsigned ccCount)
{
    // Seven header bytes and the two bytes that open the caption section come before the triplets.
    // With 20 triplets the footer is at 69 and the packet is 73 bytes long.
    return 9 + 3 * ccCount;
}

} // namespace

TEST(CaptionPacket, EmptyPacketHoldsTheRatesTriplets)
{
    struct Row {
        unsigned rate;
        unsigned ccCount;
        unsigned nullPairs;
    };
    // The triplet counts keep about 600 triplets a second, such as 24 at 25 frames. Codes 0 and 9
    // name no rate and still give a whole packet of 13 bytes with an empty caption section.
    for (const Row row : {Row{1, 25, 2}, Row{3, 24, 2}, Row{4, 20, 2}, Row{6, 12, 1}, Row{7, 10, 1}, Row{8, 10, 1},
                          Row{0, 0, 0}, Row{9, 0, 0}}) {
        const Bytes packet = makeCaptionDistributionPacket(row.rate, 0x1234);
        const size_t footer = footerAt(row.ccCount);
        ASSERT_EQ(packet.size(), footer + 4) << row.rate;
        EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 9),
                  (Bytes{0x96, 0x69, uint8_t(footer + 4), uint8_t(row.rate << 4 | 0x0F), 0x43, 0x12, 0x34, 0x72,
                         uint8_t(0xE0 | row.ccCount)}))
            << row.rate;
        for (unsigned i = 0; i < row.ccCount; ++i) {
            // The leading triplets are 608 null pairs, 0xFC for field 1 and 0xFD for field 2,
            // whose 0x80 bytes are zeros with odd parity. The rest are padding marked as not
            // valid.
            const Bytes expected = i < row.nullPairs ? Bytes{uint8_t(0xFC | i), 0x80, 0x80} : Bytes{0xFA, 0, 0};
            EXPECT_EQ(Bytes(packet.begin() + 9 + 3 * i, packet.begin() + 12 + 3 * i), expected) << row.rate << " " << i;
        }
        EXPECT_EQ(Bytes(packet.begin() + long(footer), packet.begin() + long(footer) + 3), (Bytes{0x74, 0x12, 0x34}));
        EXPECT_EQ(byteSum(packet.data(), packet.size()), 0) << row.rate;
    }
}

TEST(CaptionPacket, RateCodesOfFrameRates)
{
    EXPECT_EQ(captionPacketRateCode(24000, 1001), 1u);
    EXPECT_EQ(captionPacketRateCode(25, 1), 0u); // only the rates in time units of 1/1000 s
    EXPECT_EQ(captionPacketRateCode(25000, 1000), 3u);
    EXPECT_EQ(captionPacketRateCode(30000, 1001), 4u);
    EXPECT_EQ(captionPacketRateCode(60000, 1000), 8u);
    EXPECT_EQ(captionPacketRateCode(48000, 1000), 0u);
}

TEST(CaptionPacket, FixedFormIsTheEmptyPacketWithAFillerSection)
{
    std::array<uint8_t, kFixedCaptionPacketBytes> block;
    // Filling with a nonzero byte first makes the zero check at the end prove that the function
    // writes the whole tail itself.
    block.fill(0xEE);
    makeFixedCaptionPacket(block, 4, 7);
    const Bytes packet = makeCaptionDistributionPacket(4, 7);
    const size_t footer = footerAt(20);
    EXPECT_EQ(block[2], 202);
    // The length byte differs between the two forms, 202 against 73, and so does the checksum that
    // covers it. The comparison therefore starts after the length and stops before the checksum.
    EXPECT_TRUE(std::equal(packet.begin() + 3, packet.end() - 1, block.begin() + 3));
    EXPECT_EQ(byteSum(block.data(), footer + 4), 0);
    EXPECT_EQ(block[footer + 4], 0x75);
    // The filler's length makes the total come out at 202: 73 bytes of packet, 2 of filler heading
    // and 127 of zeros. The checksum covers only the first 73 bytes.
    EXPECT_EQ(block[footer + 5], 196 - footer);
    EXPECT_TRUE(std::all_of(block.begin() + long(footer) + 6, block.end(), [](uint8_t b) { return b == 0; }));
}

TEST(CaptionPacket, RestampWritesTheNewCounterAndChecksum)
{
    // A captured packet with a time code section that holds 74 12 34 (the old counter): the
    // footer search starts after it.
    Bytes captured = {0x96, 0x69, 0, 0x4F, 0xC3, 0x12, 0x34, 0x71, 0x74, 0x12, 0x34, 0x00, 0x72, 0xE1,
                      0xFC, 0x94, 0x2C, 0x74, 0x12, 0x34, 0x00};
    captured[2] = uint8_t(captured.size());
    std::array<uint8_t, kFixedCaptionPacketBytes> block;
    ASSERT_TRUE(restampCaptionPacket(block, captured, 0xABCD));
    // Header 7, time code section 5, caption section heading 2 and one triplet 3 make 17.
    const size_t footer = 17;
    EXPECT_EQ(block[2], 202);
    EXPECT_EQ(block[5], 0xAB);
    EXPECT_EQ(block[6], 0xCD);
    EXPECT_EQ(block[9], 0x12); // the time code bytes stay
    EXPECT_EQ(Bytes(block.begin() + footer, block.begin() + footer + 3), (Bytes{0x74, 0xAB, 0xCD}));
    EXPECT_EQ(byteSum(block.data(), footer + 4), 0);
    EXPECT_EQ(block[footer + 4], 0x75);
    EXPECT_EQ(block[footer + 5], 196 - footer);

    // Without a footer the packet is taken to end with its bytes.
    const Bytes cut(captured.begin(), captured.begin() + 15);
    ASSERT_TRUE(restampCaptionPacket(block, cut, 1));
    // The 15 bytes are followed by a four-byte footer space: 15 stays zero, 16 and 17 take the
    // counter, 18 the checksum, and the filler starts at 19.
    EXPECT_EQ(block[15], 0); // no 74 written
    EXPECT_EQ(Bytes(block.begin() + 16, block.begin() + 18), (Bytes{0, 1}));
    EXPECT_EQ(byteSum(block.data(), 19), 0);
    EXPECT_EQ(block[19], 0x75);
}

TEST(CaptionPacket, RestampRefusesAPacketWithoutAHeaderOrRoomForTheFiller)
{
    std::array<uint8_t, kFixedCaptionPacketBytes> block;
    // Sizes 2 and 6 are shorter than the header. From 197 on, the bytes plus footer space and
    // filler heading, 6 in all, exceed 202.
    for (const size_t size : {size_t(2), size_t(6), size_t(197), size_t(202), size_t(203), size_t(400)}) {
        Bytes packet(size, 0x55);
        packet[0] = 0x96;
        EXPECT_FALSE(restampCaptionPacket(block, packet, 2)) << size;
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0; })) << size;
    }
    // 196 is the largest size that fits, with a filler of length 0. These bytes do not start with
    // 96 69 either, so restamping does not depend on the identifier.
    EXPECT_TRUE(restampCaptionPacket(block, Bytes(196, 0x55), 2));
}

TEST(CaptionPacket, ChecksumIsRewrittenAfterTheHeadersCounter)
{
    Bytes packet = makeCaptionDistributionPacket(7, 0x0102);
    packet[10] ^= 0xFF;
    // The result is the footer's offset, here 39. When no footer is found it is the packet's size
    // instead, as the last check shows.
    EXPECT_EQ(fixCaptionPacketChecksum(packet), footerAt(10));
    EXPECT_EQ(byteSum(packet.data(), packet.size()), 0);
    packet[6] = 0x03; // the footer no longer repeats the header's counter
    EXPECT_EQ(fixCaptionPacketChecksum(packet), packet.size());
}

TEST(CaptionPacket, UserDataGivesItsTripletsOrNothing)
{
    Bytes userData = {'G', 'A', '9', '4', 0x03, 0xD4, 0xFF};
    for (uint8_t i = 0; i < 10; ++i)
        userData.insert(userData.end(), {0xFC, uint8_t(0x41 + i), 0x80});
    // The user data declares 20 triplets and holds 10: enough for rate 7, not for rate 4.
    const Bytes packet = makeCaptionPacketFromUserData(userData, 7, 3);
    ASSERT_EQ(packet.size(), footerAt(10) + 4);
    EXPECT_TRUE(std::equal(userData.begin() + 7, userData.end(), packet.begin() + 9));
    EXPECT_EQ(byteSum(packet.data(), packet.size()), 0);
    EXPECT_TRUE(makeCaptionPacketFromUserData(userData, 4, 3).empty());

    Bytes otherType = userData;
    otherType[4] = 0x06;
    EXPECT_TRUE(makeCaptionPacketFromUserData(otherType, 7, 3).empty());
    EXPECT_TRUE(makeCaptionPacketFromUserData(Bytes{'G', 'A'}, 7, 3).empty());
}

TEST(CaptionPacket, HeaderReaderChecksIdentifierAndReservedBits)
{
    struct Row {
        Bytes header;
        bool valid;
    };
    const Row rows[] = {
        {{0x96, 0x69, 73, 0x4F, 0x43, 0x00, 0x05}, true},
        {{0x96, 0x68, 73, 0x4F, 0x43, 0x00, 0x05}, false}, // identifier
        {{0x96, 0x69, 73, 0x4E, 0x43, 0x00, 0x05}, false}, // reserved bits after the rate code
        {{0x96, 0x69, 73, 0x4F, 0x42, 0x00, 0x05}, false}, // reserved flag
    };
    for (const Row& row : rows) {
        const uint8_t* cursor = row.header.data();
        int remaining = 10;
        CaptionPacketHeader header;
        EXPECT_EQ(readCaptionPacketHeader(cursor, remaining, header), row.valid);
        // A header that is refused for its contents is still consumed, all seven bytes of it.
        EXPECT_EQ(cursor, row.header.data() + 7);
        EXPECT_EQ(remaining, 3);
    }
    const Bytes header = {0x96, 0x69, 73, 0x4F, 0xC3, 0x12, 0x34};
    const uint8_t* cursor = header.data();
    int remaining = 7;
    CaptionPacketHeader fields;
    ASSERT_TRUE(readCaptionPacketHeader(cursor, remaining, fields));
    EXPECT_EQ(fields.length, 73);
    EXPECT_EQ(fields.frameRateCode, 4);
    // 0xC3 sets the top two bits, for time code and caption data, and the low two, for the active
    // service and the reserved flag. The four service information bits between them are zero.
    EXPECT_TRUE(fields.timeCodePresent && fields.ccDataPresent && fields.captionServiceActive);
    EXPECT_FALSE(fields.svcInfoPresent || fields.svcInfoStart || fields.svcInfoChange || fields.svcInfoComplete);
    EXPECT_EQ(fields.sequenceCounter, 0x1234);

    remaining = 6;
    cursor = header.data();
    // One byte too few is refused before anything is consumed, unlike a complete header with wrong
    // contents.
    EXPECT_FALSE(readCaptionPacketHeader(cursor, remaining, fields));
    EXPECT_EQ(cursor, header.data());
}
