// ARRIRAW frames packed onto two links and back.

#include "VideoTestUtil.h"
#include "video/ArriRawLinks.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

// A raw stream of `count` 12-bit samples, all `value`.
std::vector<uint8_t> rawOf(int count, uint32_t value)
{
    std::vector<uint8_t> raw((size_t(count) * 12 + 31) / 32 * 4);
    uint8_t* p = raw.data();
    int bitsLeft = 32;
    for (int i = 0; i < count; ++i)
        put12(p, value, bitsLeft);
    return raw;
}

} // namespace

TEST(ArriRawLinks, GroupVectors)
{
    for (const auto& [sample, word] : {std::pair{0x000u, 0xE0080200u}, std::pair{0xFFFu, 0xDFF7FDFFu}}) {
        const auto raw = rawOf(18, sample);
        std::vector<uint8_t> a(16), b(16);
        packRawToLinks(raw.data(), a.data(), b.data(), 18, 1);
        for (int w = 0; w < 4; ++w) {
            EXPECT_EQ(le32(&a[4 * w]), word) << sample;
            EXPECT_EQ(le32(&b[4 * w]), word) << sample;
        }
    }
}

TEST(ArriRawLinks, SamplesRunMostSignificantBitFirstFromBit31Down)
{
    std::vector<uint8_t> raw(12, 0);
    uint8_t* p = raw.data();
    int bitsLeft = 32;
    for (uint32_t v : {0xABCu, 0x123u, 0x456u}) // the third sample crosses into the second word
        put12(p, v, bitsLeft);
    EXPECT_EQ(le32(&raw[0]), 0xABC12345u);
    EXPECT_EQ(le32(&raw[4]) >> 28, 0x6u);
    const uint8_t* q = raw.data();
    bitsLeft = 32;
    EXPECT_EQ(get12(q, bitsLeft), 0xABCu);
    EXPECT_EQ(get12(q, bitsLeft), 0x123u);
    EXPECT_EQ(get12(q, bitsLeft), 0x456u);
    EXPECT_EQ(bitsLeft, 28);
    uint32_t word = 0x12345678;
    put10(word, 0x0FF, 30); // a fresh word; bit 8 clear: stored with bit 9 set
    put10(word, 0x1FF, 10);
    EXPECT_EQ(word, 0xC0000000u | 0x2FFu << 20 | 0x1FFu);
}

TEST(ArriRawLinks, AWholeFrameComesBackUnchanged)
{
    const size_t bytes = size_t(kArriRawWidth) * kArriRawHeight * 12 / 8;
    ASSERT_EQ(bytes, 6998400u);
    const auto raw = randomBytes(bytes, 1);
    const size_t linkBytes = size_t(kArriRawHeight) * 160 * 16;
    std::vector<uint8_t> a(linkBytes), b(linkBytes), back(bytes);
    packRawToLinks(raw.data(), a.data(), b.data(), kArriRawWidth, kArriRawHeight);
    for (size_t i = 0; i < linkBytes; i += 4) // every value between 256 and 767, top bits set
        for (const auto* link : {&a, &b}) {
            const uint32_t w = le32(&(*link)[i]);
            ASSERT_EQ(w >> 30, 3u);
            for (int f = 0; f < 3; ++f)
                ASSERT_TRUE((w >> (10 * f) & 0x3FF) >= 256 && (w >> (10 * f) & 0x3FF) <= 767);
        }
    unpackLinksToRaw(a.data(), b.data(), back.data());
    EXPECT_EQ(back, raw);
}

TEST(ArriRawLinks, OneLinkUnpacksTheHalvesItCarries)
{
    // Two lines of 20 samples: each half of 10 samples takes two groups, the second one padded.
    const auto raw = randomBytes(60, 2); // 480 bits: 15 whole words
    std::vector<uint8_t> a(2 * 2 * 16), b(a.size());
    packRawToLinks(raw.data(), a.data(), b.data(), 20, 2);
    std::vector<uint8_t> halves(32); // 240 bits, rounded up to whole words
    unpackLinkToRaw(b.data(), halves.data(), 10, 2);
    // Line y's second half is samples 10-19 of the line.
    const uint8_t* p = raw.data();
    const uint8_t* q = halves.data();
    int inLeft = 32, outLeft = 32;
    for (int y = 0; y < 2; ++y)
        for (int s = 0; s < 20; ++s) {
            const uint32_t v = get12(p, inLeft);
            if (s >= 10) {
                ASSERT_EQ(get12(q, outLeft), v) << y << " " << s;
            }
        }
}
