// The converter's pairs on small pictures with known results.

#include "CscTestUtil.h"
#include "VideoTestUtil.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

// R210 word of one pixel.
uint32_t r210(uint32_t r, uint32_t g, uint32_t b) { return r << 20 | g << 10 | b; }

std::vector<uint8_t> r210Line(const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> line(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        writeBe32(line.data() + 4 * i, words[i]);
    return line;
}

} // namespace

TEST(TessarayCSC, RgbToV210FollowsTheBt601IntegerWeights)
{
    // White gives (220 x 1023 + 128) >> 8 = 879, plus 64 is 943, slightly above the nominal 940,
    // because the integer weights 66, 129 and 25 sum to 220. Red alone gives 264 + 64 = 328.
    const struct {
        uint32_t r, g, b, y, cb, cr;
    } rows[] = {{0, 0, 0, 64, 512, 512}, {1023, 1023, 1023, 943, 512, 512}, {1023, 0, 0, 328, 360, 960}};
    for (const auto& row : rows) {
        const auto src = r210Line(std::vector<uint32_t>(6, r210(row.r, row.g, row.b)));
        const auto dst = convertPicture(R210, V210, 6, 1, src, 24, 128, 128);
        EXPECT_EQ(v210Get(dst.data(), 0), row.cb);
        EXPECT_EQ(v210Get(dst.data(), 1), row.y);
        EXPECT_EQ(v210Get(dst.data(), 2), row.cr);
        EXPECT_EQ(v210Get(dst.data(), 3), row.y);
        for (int w = 0; w < 4; ++w) // RGB-made v210 words carry both top bits
            EXPECT_EQ(le32(dst.data() + 4 * w) >> 30, 3u);
    }
}

TEST(TessarayCSC, RgbToUyvy8TakesChromaFromTheFirstPixelOfAPair)
{
    const std::vector<uint8_t> bgra = {0, 0, 255, 0, 255, 0, 0, 0}; // red, then blue
    // 90 and 240 are the Cb and Cr of red alone; averaging with blue would put Cb at 165. The
    // lumas stay separate, 82 for red and 41 for blue.
    const auto dst = convertPicture(Bgra8, Uyvy8, 2, 1, bgra, 8, 4, 4);
    EXPECT_EQ(dst, (std::vector<uint8_t>{90, 82, 240, 41}));
}

TEST(TessarayCSC, Bgra8ToV210FillsBothGroupsOfATwelvePixelLine)
{
    std::vector<uint8_t> bgra(12 * 4);
    for (int x = 0; x < 12; ++x)
        bgra[4 * x + 1] = static_cast<uint8_t>(20 * x); // green ramp
    const auto dst = convertPicture(Bgra8, V210, 12, 1, bgra, 48, 128, 128);
    // For x = 2: 129 x 160 + 128 = 20768, shifted to 81, plus 64 is 145. Weighting in 8 bits and
    // multiplying by 4 afterwards could not give that value.
    for (int x = 0; x < 12; ++x) // Y = ((129 G x 4 + 128) >> 8) + 64 at 10-bit precision
        EXPECT_EQ(v210Get(dst.data(), 2 * x + 1), uint32_t((129 * 80 * x + 128) >> 8) + 64) << x;
}

TEST(TessarayCSC, YcbcrToRgbKeepsTheLumaScale)
{
    // V210 black to BGRA: 16, 16, 16 and opaque alpha.
    std::vector<uint8_t> v210(128);
    for (int s = 0; s < 12; ++s)
        v210Put(v210.data(), s, s % 2 ? 64 : 512);
    // 64 / 4 = 16: the video range is carried over as it is, not stretched so that black becomes
    // 0.
    EXPECT_EQ(convertPicture(V210, Bgra8, 6, 1, v210, 128, 24, 24),
              (std::vector<uint8_t>{16, 16, 16, 255, 16, 16, 16, 255, 16, 16, 16, 255, 16, 16, 16, 255, 16, 16, 16,
                                    255, 16, 16, 16, 255}));
    // Uyvy16 full-scale and zero luma with neutral chroma to R210.
    for (const auto& [y, expected] : {std::pair{0xFFC0u, 1023u}, std::pair{0u, 0u}}) {
        // Two pixels as Cb, Y, Cr, Y in 16-bit little-endian words, with 0x8000 as neutral chroma.
        // 0xFFC0 >> 6 = 1023, so luma reaches R, G and B unscaled at both ends.
        std::vector<uint8_t> uyvy16(8);
        putLe16(&uyvy16[0], 0x8000), putLe16(&uyvy16[2], y), putLe16(&uyvy16[4], 0x8000), putLe16(&uyvy16[6], y);
        const auto dst = convertPicture(Uyvy16, R210, 2, 1, uyvy16, 8, 8, 8);
        EXPECT_EQ(be32(dst.data()), r210(expected, expected, expected));
        EXPECT_EQ(be32(dst.data() + 4), r210(expected, expected, expected));
    }
}

TEST(TessarayCSC, V210ToRgbConvertsEveryPixelOfALineAlike)
{
    // Pixels 12-19 of a 20-pixel line come out as the same samples do at the start of a line.
    const auto src = randomV210(20, 1, 7);
    std::vector<uint8_t> tail(128);
    // Pixel 12 starts at sample 24, the first of the third group, so the eight pixels move to the
    // start of a line without changing their place inside a group.
    for (int s = 0; s < 16; ++s)
        v210Put(tail.data(), s, v210Get(src.data(), 24 + s));
    for (CscFormat to : {R210, Argb16, Rgb12, Argb16Be}) {
        const int bpp = to == R210 ? 4 : 8;
        const auto whole = convertPicture(V210, to, 20, 1, src, 128, 20 * bpp, 20 * bpp);
        const auto start = convertPicture(V210, to, 8, 1, tail, 128, 8 * bpp, 8 * bpp);
        EXPECT_TRUE(std::equal(start.begin(), start.end(), whole.begin() + 12 * bpp)) << to;
        // Pixels 18 and 19 are the two left over after three whole groups. They must differ from
        // 12 and 13, so a tail made by repeating the group before it does not pass.
        EXPECT_NE(std::vector<uint8_t>(whole.begin() + 18 * bpp, whole.end()),
                  std::vector<uint8_t>(whole.begin() + 12 * bpp, whole.begin() + 14 * bpp));
    }
}

TEST(TessarayCSC, LinesEndingInsideAV210GroupAreConvertedAndTheGroupFilledWithBlack)
{
    // A 10-pixel Argb16 line: pixels 0-9 converted, pixels 10 and 11 of the second group black.
    std::vector<uint8_t> argb(10 * 8, 0xFF);
    const auto dst = convertPicture(Argb16, V210, 10, 1, argb, 80, 128, 128);
    // White is 235 x 4 = 940 for this pair, while R210 white in the first test gives 943.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(v210Get(dst.data(), 2 * x + 1), 235u * 4) << x;
    // Samples 20 and 21 are Cb and Y of pixel 10, and sample 23 is the Y of pixel 11; 512 and 64
    // are black in ten bits.
    EXPECT_EQ(v210Get(dst.data(), 20), 512u);
    EXPECT_EQ(v210Get(dst.data(), 21), 64u);
    EXPECT_EQ(v210Get(dst.data(), 23), 64u);
    EXPECT_EQ(dst[32], 0xA5); // nothing beyond the group
}

TEST(TessarayCSC, Uyvy8ToNv12KeepsTheChromaOfEvenLines)
{
    const auto src = randomBytes(32 * 4, 3);
    const auto dst = convertPicture(Uyvy8, Nv12, 16, 4, src, 32, 16, 16 * 6);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(dst[16 * y + x], src[32 * y + 2 * x + 1]);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(dst[64 + 16 * k + i], src[32 * 2 * k + 2 * i]);
}

TEST(TessarayCSC, V210ToNv12UsesTheDestinationPitchInBothPlanes)
{
    for (int width : {12, 48, 1280}) {
        // The 32 extra bytes per line expose a pitch mistaken for the width, and let the padding
        // be checked for stray writes.
        const int pitch = width + 32, height = 4;
        const auto src = randomV210(width, height, 11);
        const auto dst = convertPicture(V210, Nv12, width, height, src, v210Pitch(width), pitch, size_t(pitch) * 6);
        const uint8_t* chroma = dst.data() + pitch * height;
        for (int y = 0; y < height; ++y) {
            const uint8_t* line = src.data() + y * v210Pitch(width);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(dst[size_t(pitch) * y + x], v210Get(line, 2 * x + 1) >> 2) << width << " " << x;
            for (int x = width; x < pitch; ++x)
                ASSERT_EQ(dst[size_t(pitch) * y + x], 0xA5);
            if (y % 2 == 0) {
                // For i = 5 the sample is 5 / 2 * 4 + 1 * 2 = 10, the Cr shared by pixels 4 and 5.
                for (int i = 0; i < width; ++i) // Cb, Cr of the pair that holds pixel i
                    ASSERT_EQ(chroma[pitch * (y / 2) + i], v210Get(line, i / 2 * 4 + i % 2 * 2) >> 2);
            }
        }
    }
}

TEST(TessarayCSC, RepackedYcbcrKeepsTheHighBits)
{
    // A 16-pixel line: all 16 pixels are converted (not only whole six-pixel steps).
    const auto src = randomV210(16, 1, 5);
    const auto uyvy8 = convertPicture(V210, Uyvy8, 16, 1, src, 128, 32, 40);
    const auto uyvy16 = convertPicture(V210, Uyvy16, 16, 1, src, 128, 64, 64);
    // The 8-bit result drops the two low bits without rounding. The 16-bit one moves the sample to
    // the top of the word, so 1023 becomes 0xFFC0.
    for (int s = 0; s < 32; ++s) {
        EXPECT_EQ(uyvy8[s], v210Get(src.data(), s) >> 2);
        EXPECT_EQ(le16(&uyvy16[2 * s]), v210Get(src.data(), s) << 6);
    }
    EXPECT_EQ(uyvy8[32], 0xA5);
}

TEST(TessarayCSC, Uyvy8ToPlanar16SplitsThePlanes)
{
    const int width = 20, height = 2, pitch = 2 * width;
    const auto src = randomBytes(size_t(width) * 2 * height, 9);
    const auto dst = convertPicture(Uyvy8, Yuv422Planar16, width, height, src, 2 * width, pitch, size_t(pitch) * height * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The planes follow one another: with pitch 40 and 2 lines, luma takes bytes 0 to 79,
            // Cb starts at 80 and Cr at 120, both with 20-byte lines. An even x is also the byte
            // offset of its chroma sample, being x / 2 samples of two bytes.
            const uint8_t* pair = &src[size_t(2 * width) * y + x / 2 * 4];
            EXPECT_EQ(le16(&dst[size_t(pitch) * y + 2 * x]), pair[1 + 2 * (x % 2)] << 8);
            if (x % 2 == 0) {
                EXPECT_EQ(le16(&dst[size_t(pitch) * height + size_t(pitch / 2) * y + x]), pair[0] << 8);
                EXPECT_EQ(le16(&dst[size_t(pitch) * height * 3 / 2 + size_t(pitch / 2) * y + x]), pair[2] << 8);
            }
        }
}

TEST(TessarayCSC, RgbRepackingTable)
{
    auto le16s = [](std::initializer_list<uint16_t> v) {
        std::vector<uint8_t> b;
        for (uint16_t x : v)
            b.push_back(uint8_t(x)), b.push_back(uint8_t(x >> 8));
        return b;
    };
    // Dpx12Packed: R 0xFC5 in bits 0-11, G 0x0C9 in 12-23, B 0x43A split over two words; the
    // other seven pixels of the group are zero.
    std::vector<uint8_t> dpx12(36);
    // The words are big-endian. The low 8 bits of B (0x3A) fill the top of the first word, and its
    // high 4 bits (0x4) open the next.
    writeBe32(&dpx12[0], 0xFC5 | 0x0C9 << 12 | (0x43Au & 0xFF) << 24);
    writeBe32(&dpx12[4], 0x43A >> 8);
    // Narrowing cuts low bits: 0x003F in Argb16 becomes 0 in R210. Widening shifts up without
    // filling: 255 in Bgra8 becomes 1020 in R210, not 1023. In the Rgb15BottomUp row 0x8001
    // doubles and wraps to 0x0002, while 0x8000 gives 0xFFFE. The two top bits of an R210 word are
    // ignored on reading.
    const struct {
        const char* name;
        CscFormat from, to;
        int width;
        std::vector<uint8_t> src, expected;
    } rows[] = {
        {"R210 all ones to Rgb10Le", R210, Rgb10Le, 1, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFC, 0xFF, 0xFF, 0xFF}},
        {"R210 all ones to Dpx10", R210, Dpx10, 1, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFC}},
        {"Rgb10Le all ones to R210", Rgb10Le, R210, 1, {0xFF, 0xFF, 0xFF, 0xFF}, {0x3F, 0xFF, 0xFF, 0xFF}},
        {"Dpx10 to R210", Dpx10, R210, 1, {0x80, 0x10, 0x04, 0x04}, {0x20, 0x04, 0x01, 0x01}},
        {"Bgra8 to R210", Bgra8, R210, 4, {1, 2, 3, 9, 255, 0, 0, 9, 0, 255, 0, 9, 0, 0, 255, 9},
         {0x00, 0xC0, 0x20, 0x04, 0x00, 0x00, 0x03, 0xFC, 0x00, 0x0F, 0xF0, 0x00, 0x3F, 0xC0, 0x00, 0x00}},
        {"Bgra8 to Rgb12 keeps alpha", Bgra8, Rgb12, 1, {1, 2, 3, 4}, le16s({0x400, 0x300, 0x200, 0x100})},
        {"R210 to Bgra8 writes alpha 0", R210, Bgra8, 1, {0x3F, 0xF0, 0x04, 0x07}, {1, 0, 255, 0}},
        {"R210 to Argb16", R210, Argb16, 1, {0x3F, 0xF0, 0x04, 0x07}, le16s({0, 0xFFC0, 0x0040, 0x01C0})},
        {"Argb16 to R210", Argb16, R210, 1, le16s({0x1234, 0xFFFF, 0x8040, 0x003F}), {0x3F, 0xF8, 0x04, 0x00}},
        {"Argb16 to Argb16Be", Argb16, Argb16Be, 1, le16s({0x1234, 1, 2, 3}), {0x12, 0x34, 0, 1, 0, 2, 0, 3}},
        {"Argb16Be to Rgb12", Argb16Be, Rgb12, 1, {0x12, 0x34, 0, 1, 0, 2, 0, 3}, le16s({0x1234, 1, 2, 3})},
        {"Rgb15BottomUp doubles", Rgb15BottomUp, Argb16, 1, le16s({0x4000, 0x7FFF, 0x8000, 0x8001}),
         le16s({0x8000, 0xFFFE, 0xFFFE, 0x0002})},
        {"Dpx10 to Argb16Be", Dpx10, Argb16Be, 1, {0xFF, 0xC0, 0x00, 0x04}, {0, 0, 0xFF, 0xC0, 0, 0, 0, 0x40}},
        {"Argb16Be to Dpx10", Argb16Be, Dpx10, 1, {0, 0, 0xFF, 0xC0, 0, 0, 0, 0x40}, {0xFF, 0xC0, 0x00, 0x04}},
        {"Dpx12Packed to Argb16", Dpx12Packed, Argb16, 1, dpx12, le16s({0xFFFF, 0xFC50, 0x0C90, 0x43A0})},
        {"Dpx12Packed to Dpx10", Dpx12Packed, Dpx10, 1, dpx12, {0xFC, 0x43, 0x24, 0x38}},
        {"Argb16 to Bgra8 (picture snapshots)", Argb16, Bgra8, 1, le16s({0xFFFF, 0x1200, 0x3400, 0x5600}),
         {0x56, 0x34, 0x12, 0xFF}},
    };
    for (const auto& row : rows) {
        const int dstBpp = int(row.expected.size()) / row.width;
        // The whole source counts as one line, so its size is also its pitch. The four extra
        // destination bytes catch writes past the expected ones.
        const auto dst = convertPicture(row.from, row.to, row.width, 1, row.src, int(row.src.size()),
                                        int(row.expected.size()), row.expected.size() + 4);
        EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + long(row.expected.size())), row.expected)
            << row.name;
        EXPECT_EQ(dst[row.expected.size()], 0xA5) << row.name << " wrote beyond " << dstBpp << " x " << row.width;
    }
}

TEST(TessarayCSC, Rgb15BottomUpIsReadFromTheLastLine)
{
    std::vector<uint8_t> src(2 * 8, 0);
    // Each line is one 8-byte pixel, so byte 8 + 2 is on the second line. The value comes out on
    // the first line, doubled to 0x2000, and the second output line gets the zero from the top.
    putLe16(&src[8 + 2], 0x1000); // R of the bottom line
    const auto dst = convertPicture(Rgb15BottomUp, Rgb12, 1, 2, src, 8, 8, 16);
    EXPECT_EQ(le16(&dst[2]), 0x2000);
    EXPECT_EQ(le16(&dst[10]), 0);
}

TEST(TessarayCSC, Uyvy8ToTwoPlusEightClearsTheRemainderPlane)
{
    const auto src = randomBytes(24 * 2, 13);
    // The first 12 bytes leave two bits for each of the 48 samples. An 8-bit source has no such
    // low bits, so they are zero and its bytes follow unchanged.
    const auto dst = convertPicture(Uyvy8, TwoPlusEight, 12, 2, src, 24, 24, 12 + 48);
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + 12), std::vector<uint8_t>(12, 0));
    EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 12, dst.end()), src);
}

TEST(TessarayCSC, PairsWithoutAConversionLeaveTheDestinationAlone)
{
    const auto src = randomBytes(4096, 17);
    // Support depends on direction and exact layout: Uyvy8 to Nv12 converts but Nv12 to Uyvy8 does
    // not, Argb16 reaches V210 but Rgb12 does not, and equal layouts are not treated as a copy.
    const struct {
        CscFormat from, to;
    } rows[] = {{R210, Nv12}, {Argb16, Nv12}, {TwoPlusEight, Bgra8}, {Dpx10, Bgra8}, {V210, V210},
                {Uyvy8, Uyvy8}, {Rgb12, V210}, {Nv12, Uyvy8}, {Uyvy8, Dpx12Packed}};
    for (const auto& row : rows) {
        EXPECT_FALSE(TessarayCSC::isSupportedPair(row.from, row.to)) << row.from << "->" << row.to;
        const auto dst = convertPicture(row.from, row.to, 12, 4, src, 128, 128, 1024);
        EXPECT_EQ(dst, std::vector<uint8_t>(1024, 0xA5)) << row.from << "->" << row.to;
    }
    EXPECT_FALSE(TessarayCSC::isSupportedPair(4, Uyvy8)); // code 4 is no layout
    EXPECT_FALSE(TessarayCSC::isSupportedPair(-1, 99));
}

TEST(TessarayCSC, HeightZeroAndMissingBuffersWriteNothing)
{
    const auto src = randomBytes(4096, 19);
    for (CscFormat to : {Uyvy8, R210, Bgra8, Uyvy16, Nv12}) {
        EXPECT_EQ(convertPicture(V210, to, 48, 0, src, 128, 256, 512), std::vector<uint8_t>(512, 0xA5));
        // One converter meets both missing ends in turn: first no destination, then a destination
        // with a null source.
        TessarayCSC csc(48, 2, false, V210, to);
        csc.convert(src.data(), 128); // no destination set: nothing happens
        std::vector<uint8_t> dst(512, 0xA5);
        csc.setDestination(dst.data(), 256);
        csc.convert(nullptr, 128);
        EXPECT_EQ(dst, std::vector<uint8_t>(512, 0xA5));
    }
}

TEST(TessarayCSC, SetDestinationOnNv12ChangesOnlyThePitch)
{
    // Left uninitialised because only the addresses are compared; nothing is converted here.
    uint8_t luma[4], chroma[4], other[4];
    TessarayCSC csc(2, 2, false, Uyvy8, Nv12);
    csc.setDestinationPlanes(luma, chroma, 16);
    // One pointer cannot describe two planes, so the planes stay and only the pitch of 32 is
    // taken. The single-plane V210 converter below does take the pointer.
    csc.setDestination(other, 32);
    EXPECT_EQ(csc.plane(0), luma);
    EXPECT_EQ(csc.plane(1), chroma);
    EXPECT_EQ(csc.plane(2), nullptr);
    EXPECT_EQ(csc.destinationPitch(), 32);
    TessarayCSC toV210(2, 2, false, Uyvy8, V210);
    toV210.setDestination(other, 128);
    EXPECT_EQ(toV210.plane(0), other);
    EXPECT_EQ(toV210.plane(1), nullptr);
}

TEST(TessarayCSC, TheInterlacedFlagNeverChangesTheOutput)
{
    const auto src = randomBytes(8 * 1024, 23);
    for (auto [from, to] : {std::pair{V210, Uyvy8}, std::pair{R210, V210}, std::pair{Uyvy8, Nv12},
                            std::pair{Uyvy16, Argb16}, std::pair{Bgra8, Uyvy8}}) {
        // Both buffers start as zeros, so bytes the converter leaves alone compare equal too.
        std::vector<uint8_t> a(8 * 1024), b(8 * 1024);
        for (auto [flag, dst] : {std::pair{false, &a}, std::pair{true, &b}}) {
            TessarayCSC csc(24, 4, flag, from, to);
            // Four luma lines of 256 bytes end at byte 1024, well before the chroma at 4096.
            if (to == Nv12)
                csc.setDestinationPlanes(dst->data(), dst->data() + 4096, 256);
            else
                csc.setDestination(dst->data(), 256);
            csc.convert(src.data(), 256);
        }
        EXPECT_EQ(a, b) << from << "->" << to;
    }
}
