#include "AtomTestSupport.h"

#include "base/FourCC.h"
#include "writers/mov/SoundDescriptions.h"

#include <gtest/gtest.h>

namespace {

TrakParams pcm(const char (&format)[5], int32_t channels, int32_t bits, bool littleEndian, int32_t label = 0)
{
    TrakParams p;
    p.fourCC = fourCC(format);
    p.channels = channels;
    p.bitsPerSample = bits;
    p.sampleRate = 48000;
    p.littleEndian = littleEndian;
    p.channelLabel = label;
    return p;
}

// A 27-byte ES_Descriptor of AAC LC, 48 kHz, stereo.
const uint8_t kEsDescriptor[27] = {0x03, 0x19, 0x00, 0x00, 0x00, 0x04, 0x11, 0x40, 0x15, 0x00, 0x00, 0x00, 0x00, 0x01,
                                   0xF4, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x05, 0x02, 0x11, 0x90, 0x06, 0x01, 0x02};

TrakParams aac(int32_t version, int32_t channels = 2)
{
    TrakParams p;
    p.fourCC = fourCC("mp4a");
    p.channels = channels;
    p.bitsPerSample = 16;
    p.sampleRate = 48000;
    p.samplesPerFrame = 1024;
    p.decoderConfig = kEsDescriptor;
    p.decoderConfigLength = sizeof kEsDescriptor;
    p.soundDescriptionVersion = version;
    return p;
}

struct PcmCase {
    const char* name;
    TrakParams params;
    uint32_t size;
    std::vector<uint32_t> versionOneFields; // samples per packet, bytes per packet, per frame, per sample
    uint16_t enda;
    std::vector<std::string> children;
};

TEST(Soun, PcmLayouts)
{
    const PcmCase cases[] = {
        {"stereo 16-bit little-endian", pcm("sowt", 2, 16, true), 90, {1, 2, 4, 2}, 1, {"wave"}},
        {"stereo 16-bit big-endian", pcm("twos", 2, 16, false), 90, {1, 2, 4, 2}, 0, {"wave"}},
        {"stereo 24-bit", pcm("in24", 2, 24, true), 90, {1, 3, 6, 2}, 1, {"wave"}},
        {"mono 24-bit", pcm("in24", 1, 24, true, 42), 134, {1, 3, 3, 2}, 1, {"wave", "chan"}},
    };
    for (const PcmCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = makeSoun(c.params);
        const auto b = bytesOf(*entry);
        ASSERT_EQ(b.size(), c.size);
        EXPECT_EQ(entry->getSize(), c.size);
        EXPECT_EQ(words(b, 0, 6), (std::vector<uint32_t>{c.size, c.params.fourCC, 0, 1, 0x00010000, 0}));
        EXPECT_EQ(be16(b, 24), c.params.channels);
        EXPECT_EQ(be16(b, 26), c.params.bitsPerSample);
        EXPECT_EQ(words(b, 28, 2), (std::vector<uint32_t>{0, 0xBB800000}));
        EXPECT_EQ(words(b, 36, 4), c.versionOneFields);
        EXPECT_EQ(atomTypes(b, 52, b.size()), c.children);
        // wave: frma with the format, enda with the byte order, the terminator.
        EXPECT_EQ(words(b, 52, 5), (std::vector<uint32_t>{38, fourCC("wave"), 12, fourCC("frma"), c.params.fourCC}));
        EXPECT_EQ(words(b, 72, 2), (std::vector<uint32_t>{10, fourCC("enda")}));
        EXPECT_EQ(be16(b, 80), c.enda);
        EXPECT_EQ(words(b, 82, 2), (std::vector<uint32_t>{8, 0}));
    }
}

TEST(Soun, MonoChannelLayoutCarriesTheLabel)
{
    for (int32_t label : {42, 0x10000 + 3}) {
        const auto b = bytesOf(*makeSoun(pcm("sowt", 1, 16, true, label)));
        EXPECT_EQ(words(b, 90, 11),
                  (std::vector<uint32_t>{44, fourCC("chan"), 0, 0, 0, 1, uint32_t(label), 0, 0, 0, 0}));
    }
}

TEST(AacSoun, QuickTimeLayout)
{
    const auto b = bytesOf(*makeAACSoun(aac(1)));
    ASSERT_EQ(b.size(), 155u);
    EXPECT_EQ(words(b, 0, 6), (std::vector<uint32_t>{155, fourCC("mp4a"), 0, 1, 0x00010000, 0}));
    EXPECT_EQ(words(b, 24, 7), (std::vector<uint32_t>{0x00020010, 0xFFFE0000, 0xBB800000, 1024, 1, 2, 2}));
    EXPECT_EQ(words(b, 52, 6), (std::vector<uint32_t>{24, fourCC("chan"), 1, 0x00650002, 0, 0}));
    EXPECT_EQ(words(b, 76, 2), (std::vector<uint32_t>{79, fourCC("wave")}));
    EXPECT_EQ(atomTypes(b, 84, b.size()), (std::vector<std::string>{"frma", "mp4a", "esds", std::string(4, '\0')}));
    EXPECT_EQ(words(b, 84, 6), (std::vector<uint32_t>{12, fourCC("frma"), fourCC("mp4a"), 12, fourCC("mp4a"), 0}));
    EXPECT_EQ(words(b, 108, 3), (std::vector<uint32_t>{39, fourCC("esds"), 0}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 120, b.begin() + 147),
              std::vector<uint8_t>(std::begin(kEsDescriptor), std::end(kEsDescriptor)));
    EXPECT_EQ(words(b, 147, 2), (std::vector<uint32_t>{8, 0}));
}

TEST(AacSoun, Mp4Layout)
{
    const auto b = bytesOf(*makeAACSoun(aac(0)));
    ASSERT_EQ(b.size(), 75u);
    EXPECT_EQ(words(b, 0, 9), (std::vector<uint32_t>{75, fourCC("mp4a"), 0, 1, 0, 0, 0x00020010,
                                                     0xFFFE0000, 0xBB800000}));
    EXPECT_EQ(words(b, 36, 3), (std::vector<uint32_t>{39, fourCC("esds"), 0}));
}

TEST(AacSoun, EmptyDescriptorShrinksTheEntry)
{
    TrakParams p = aac(0);
    p.decoderConfigLength = 0;
    EXPECT_EQ(makeAACSoun(p)->getSize(), 48u);
    EXPECT_EQ(makeEsds(kEsDescriptor, 0)->getSize(), 12u);
    p.soundDescriptionVersion = 1;
    EXPECT_EQ(makeAACSoun(p)->getSize(), 128u);
}

TEST(AacSoun, ChannelLayoutFollowsTheChannelCount)
{
    EXPECT_EQ(be32(bytesOf(*makeChan(2)), 12), 0x00650002u);
    EXPECT_EQ(be32(bytesOf(*makeChan(6)), 12), 0x007C0006u);
    EXPECT_EQ(be32(bytesOf(*makeAACSoun(aac(1, 6))), 52 + 12), 0x007C0006u);
}

TEST(SoundAtoms, Terminator)
{
    EXPECT_EQ(bytesOf(*makeTerminator()), (std::vector<uint8_t>{0, 0, 0, 8, 0, 0, 0, 0}));
}

} // namespace
