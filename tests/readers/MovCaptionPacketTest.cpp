// Caption packets built from a movie's caption samples: one packet on line 9 for a sample of
// usual size, several packets back to back when the data is longer than one packet's
// one-byte data count can say, and nothing when the packets would not fit in the block.

#include "readers/qt_reader/MovCaptionPacket.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A caption sample: the 8-byte caption atom header, then `dataBytes` bytes counting up.
Bytes captionSample(size_t dataBytes)
{
    Bytes sample(8 + dataBytes);
    sample[3] = uint8_t(sample.size());
    std::iota(sample.begin() + 8, sample.end(), uint8_t(1));
    return sample;
}

struct Packet {
    uint8_t did, sdid;
    int line;
    Bytes data;
};

// The packets of a packed stream, walked by their data counts.
std::vector<Packet> walk(const Bytes& block, size_t length)
{
    std::vector<Packet> packets;
    for (size_t at = 0; at + 5 <= length;) {
        const size_t count = block[at + 4];
        EXPECT_LE(at + 5 + count, length);
        packets.push_back({block[at], block[at + 1], block[at + 2] << 8 | block[at + 3],
                           Bytes(block.begin() + at + 5, block.begin() + at + 5 + count)});
        at += 5 + count;
    }
    return packets;
}

TEST(MovCaptionPacketTest, OneSampleGivesOnePacketOnLine9)
{
    struct Row {
        TessarayResolution_t resolution;
        uint8_t sdid;
    };
    for (const Row& row : {Row{TsyResolution::NTSC, 2}, Row{TsyResolution::PAL, 2}, Row{TsyResolution::NTSCp, 2},
                           Row{TsyResolution::PALp, 2}, Row{TsyResolution::HD1080i, 1}, Row{TsyResolution::UHD, 1}}) {
        Bytes block(kMovCaptionBlockBytes);
        const Bytes sample = captionSample(32);
        ASSERT_EQ(packMovCaptionSample(sample, row.resolution, block), 37u) << row.resolution;
        const auto packets = walk(block, 37);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].did, 0x61);
        EXPECT_EQ(packets[0].sdid, row.sdid);
        EXPECT_EQ(packets[0].line, 9);
        EXPECT_EQ(packets[0].data, Bytes(sample.begin() + 8, sample.end()));
    }
}

TEST(MovCaptionPacketTest, SamplesWithoutCaptionDataGiveNoPacket)
{
    Bytes block(kMovCaptionBlockBytes);
    for (const size_t size : {0u, 1u, 8u})
        EXPECT_EQ(packMovCaptionSample(Bytes(size), TsyResolution::HD1080i, block), 0u) << size;
    EXPECT_EQ(packMovCaptionSample(captionSample(1), TsyResolution::HD1080i, block), 6u);
}

TEST(MovCaptionPacketTest, LongCaptionIsSplitIntoPacketsThatEachCountTheirData)
{
    Bytes block(kMovCaptionBlockBytes, 0xEE);
    const Bytes sample = captionSample(600);
    ASSERT_EQ(packMovCaptionSample(sample, TsyResolution::HD1080i, block), 600u + 3 * 5);
    const auto packets = walk(block, 615);
    ASSERT_EQ(packets.size(), 3u);
    Bytes data;
    for (const Packet& packet : packets) {
        EXPECT_EQ(packet.did, 0x61);
        EXPECT_EQ(packet.line, 9);
        data.insert(data.end(), packet.data.begin(), packet.data.end());
    }
    EXPECT_EQ(packets[0].data.size(), 255u);
    EXPECT_EQ(data, Bytes(sample.begin() + 8, sample.end()));
}

TEST(MovCaptionPacketTest, CaptionThatDoesNotFitTheBlockIsRefusedWhole)
{
    // 4016 data bytes need 16 packets: exactly 4096 bytes. One more byte needs a 17th.
    Bytes block(kMovCaptionBlockBytes + 16, 0xEE);
    const auto inBlock = std::span(block).first(kMovCaptionBlockBytes);
    EXPECT_EQ(packMovCaptionSample(captionSample(4016), TsyResolution::HD1080i, inBlock), kMovCaptionBlockBytes);
    std::fill(block.begin(), block.end(), 0xEE);
    EXPECT_EQ(packMovCaptionSample(captionSample(4017), TsyResolution::HD1080i, inBlock), 0u);
    EXPECT_EQ(packMovCaptionSample(captionSample(20000), TsyResolution::HD1080i, inBlock), 0u);
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0xEE; }));
}

} // namespace
