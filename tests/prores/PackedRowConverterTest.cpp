// The packed-row converter through convertPackedRow: "v210" packing, RGB from "v216" rows of a
// 4:2:2 stream, and the chroma seams of "y416" and "r4fl".

#include "PackerTestSupport.h"
#include "prores/PackerSelection.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResPixelBuffer.h"

#include <gtest/gtest.h>

#include <cfenv>

using namespace ProResPixelFormat;

namespace {

// An intermediate row of `lines` lines of whole macroblocks (64 bytes per 16 pixels).
class Row {
public:
    // The width is rounded up to whole macroblocks, as the converter's input has them: widths 6
    // and 7 give a pitch of 64, width 32 gives 128. Pairs that are not set stay zero.
    Row(int32_t width, int lines) : pitch_((width + 15) / 16 * 64), bytes_(size_t(pitch_) * lines) {}
    // Writes one pixel pair as four words, low byte first, in the order Cb Y0 Cr Y1; pair 3 starts
    // at byte 24 of its line.
    void setPair(int line, int pair, int cb, int y0, int cr, int y1)
    {
        const int words[4] = {cb, y0, cr, y1};
        for (int i = 0; i < 4; ++i) {
            bytes_[size_t(line) * pitch_ + 8 * pair + 2 * i] = uint8_t(words[i]);
            bytes_[size_t(line) * pitch_ + 8 * pair + 2 * i + 1] = uint8_t(words[i] >> 8);
        }
    }
    const uint8_t* data() const { return bytes_.data(); }
    int32_t pitch() const { return pitch_; }

private:
    int32_t pitch_;
    std::vector<uint8_t> bytes_;
};

// A pixel in a common form, whatever the depth or byte order of its format, so that one
// expectation can serve several formats.
struct Argb {
    int a, r, g, b;
    bool operator==(const Argb&) const = default;
};

// Lets a failed comparison print the components.
std::ostream& operator<<(std::ostream& os, const Argb& p)
{
    return os << "(" << p.a << " " << p.r << " " << p.g << " " << p.b << ")";
}

// Reads a pixel in the layout of `format`; formats without alpha give a = -1.
Argb readPixel(uint32_t format, const TestImage& img, int line, int x)
{
    auto b = [&](int i, int k) { return int(img.at(line, i * k)); };
    auto be32 = [&](int i) { return uint32_t(b(4 * i, 1) << 24 | b(4 * i + 1, 1) << 16 | b(4 * i + 2, 1) << 8 | b(4 * i + 3, 1)); };
    auto le32 = [&](int i) { return uint32_t(b(4 * i + 3, 1) << 24 | b(4 * i + 2, 1) << 16 | b(4 * i + 1, 1) << 8 | b(4 * i, 1)); };
    auto be16 = [&](int i) { return b(i, 1) << 8 | b(i + 1, 1); };
    switch (format) {
    case kArgb: return {b(4 * x, 1), b(4 * x + 1, 1), b(4 * x + 2, 1), b(4 * x + 3, 1)};
    case kBgra: return {b(4 * x + 3, 1), b(4 * x + 2, 1), b(4 * x + 1, 1), b(4 * x, 1)};
    // Both formats hold red in the top ten bits and leave the two lowest bits zero; they differ
    // only in byte order. White is the word 0xfffffffc.
    case kN302:
    case kR10k: {
        const uint32_t w = format == kN302 ? le32(x) : be32(x);
        EXPECT_EQ(w & 3, 0u);
        return {-1, int(w >> 22), int(w >> 12 & 1023), int(w >> 2 & 1023)};
    }
    // Here the unused bits are the two highest, so the fields sit two bits lower than in the case
    // above: white is 0x3fffffff.
    case kR210: {
        const uint32_t w = be32(x);
        EXPECT_EQ(w >> 30, 0u);
        return {-1, int(w >> 20), int(w >> 10 & 1023), int(w & 1023)};
    }
    // The remaining format, b64a, has four 16-bit words A R G B, high byte first.
    default: return {be16(8 * x), be16(8 * x + 2), be16(8 * x + 4), be16(8 * x + 6)};
    }
}

// Runs selection and conversion in the order the converter needs: the selection is filled in from
// the output's format and the stream's chroma (2 for 4:2:2, 3 for 4:4:4) and then drives
// convertPackedRow.
void convert(uint32_t format, int32_t chroma, bool alphaPlane, const Row& row, const uint8_t* alpha, int32_t alphaPitch,
             TestImage& out, int32_t width, int lines, int32_t matrix = 1)
{
    ProResPixelBuffer output{out.data(), out.pitch(), format, width, lines};
    PackerSelection s;
    selectOutputPackers(s, output, chroma, 0, 0, alphaPlane);
    convertPackedRow(s, row.data(), row.pitch(), alpha, alphaPitch, out.data(), out.pitch(), width, lines, matrix);
}

const uint32_t kRgbFormats[] = {kArgb, kBgra, kN302, kR10k, kR210, kB64a};

// The code for full intensity, which is also the opaque alpha in the formats that have alpha.
int maxOf(uint32_t format) { return format == kB64a ? 65535 : format == kArgb || format == kBgra ? 255 : 1023; }

} // namespace

TEST(PackedRowConverter, VideoBlackAndWhiteGiveTheFormatsLimits)
{
    for (const bool simd : packerImplementations()) {
        // This switch outlives the test, so it is set before each round and put back at the end.
        // The checks are EXPECTs, which carry on after a failure, so the reset is still reached.
        setProResScalarOnly(!simd);
        for (const uint32_t format : kRgbFormats) {
            Row row(6, 2);
            for (int pair = 0; pair < 3; ++pair) {
                row.setPair(0, pair, 32768, 4096, 32768, 4096);
                row.setPair(1, pair, 32768, 60160, 32768, 60160);
            }
            TestImage out(48, 2);
            convert(format, 2, false, row, nullptr, 0, out, 6, 2);
            // Formats without alpha expect the -1 that readPixel reports for them.
            const int m = maxOf(format), a = format == kArgb || format == kBgra || format == kB64a ? m : -1;
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(readPixel(format, out, 0, x), (Argb{a, 0, 0, 0})) << std::hex << format << " " << x;
                EXPECT_EQ(readPixel(format, out, 1, x), (Argb{a, m, m, m})) << std::hex << format << " " << x;
            }
        }
    }
    setProResScalarOnly(false);
}

// One even pixel, Y 30000, Cb 20000, Cr 50000, by depth and matrix: the rounding of each
// float step as written, then to the nearest integer.
TEST(PackedRowConverter, RgbWorkedValuesForBothMatrices)
{
    // Matrix 1 has the BT.709 factors and 6 those of BT.601. Red for matrix 1: (30000 - 4096) /
    // 56064 + 1.5748 * (50000 - 32768) / 57344 = 0.93527, which is 238 of 255, 957 of 1023 and
    // 61293 of 65535.
    const struct {
        uint32_t format;
        int32_t matrix;
        int r, g, b;
    } cases[] = {
        {kArgb, 1, 238, 93, 12},         {kBgra, 6, 225, 83, 17},         {kN302, 1, 957, 371, 50},
        {kR10k, 6, 904, 332, 69},        {kR210, 1, 957, 371, 50},        {kB64a, 1, 61293, 23794, 3204},
        {kB64a, 6, 57890, 21238, 4423},
    };
    for (const bool simd : packerImplementations()) {
        setProResScalarOnly(!simd);
        for (const auto& c : cases) {
            Row row(8, 1);
            // All pairs are equal, so interpolation changes nothing and the value worked out for
            // an even pixel holds for all eight.
            for (int pair = 0; pair < 4; ++pair)
                row.setPair(0, pair, 20000, 30000, 50000, 30000);
            TestImage out(64, 1);
            convert(c.format, 2, false, row, nullptr, 0, out, 8, 1, c.matrix);
            for (int x = 0; x < 8; ++x) {
                const Argb p = readPixel(c.format, out, 0, x);
                // Alpha is set to 0 on both sides, because only some of these formats carry it.
                EXPECT_EQ((Argb{0, p.r, p.g, p.b}), (Argb{0, c.r, c.g, c.b})) << std::hex << c.format << " " << x;
            }
        }
    }
    setProResScalarOnly(false);
}

// The odd pixel's chroma is the mean of its pair's and the next pair's; the last odd pixel
// uses its own pair's; an odd width writes exactly its pixels; alpha comes from the plane.
TEST(PackedRowConverter, OddPixelsAndLineEnds)
{
    for (const bool simd : packerImplementations()) {
        setProResScalarOnly(!simd);
        for (const uint32_t format : {kArgb, kB64a}) {
            Row row(16, 2);
            for (int pair = 0; pair < 8; ++pair) {
                row.setPair(0, pair, pair % 2 ? 30000 : 20000, 30000, pair % 2 ? 40000 : 50000, 30000);
                row.setPair(1, pair, 25000, 30000, 45000, 30000); // the means of line 0's pairs
            }
            alignas(16) uint8_t alpha[2][32];
            for (int i = 0; i < 32; ++i)
                alpha[0][i] = alpha[1][i] = uint8_t(7 * i);
            TestImage out(16 * 8 + 3, 2);
            convert(format, 2, true, row, alpha[0], 32, out, 16, 2);
            for (int x = 1; x < 15; x += 2)
                EXPECT_EQ(readPixel(format, out, 0, x).r, readPixel(format, out, 1, 0).r) << x;
            // Luma is constant, so pixel 15 equals pixel 14 only if it uses its own pair's chroma
            // unmixed.
            const Argb last = readPixel(format, out, 0, 15), before = readPixel(format, out, 0, 14);
            EXPECT_EQ((Argb{0, last.r, last.g, last.b}), (Argb{0, before.r, before.g, before.b})) << "own pair's chroma";
            // kArgb takes one alpha byte per pixel, 7 * 5 = 35. kB64a takes two, low byte first,
            // 70 + 77 * 256 = 19782, which its output holds high byte first.
            EXPECT_EQ(readPixel(format, out, 0, 5).a, format == kB64a ? 7 * 10 | 7 * 11 << 8 : 7 * 5);

            TestImage odd(16 * 8 + 3, 1);
            // Width 5 ends in the middle of a pair, although the row holds valid data beyond it.
            // Pixel 4 must be written, and nothing from byte 20 or 40 onwards.
            convert(format, 2, false, row, nullptr, 0, odd, 5, 1);
            const int bytes = 5 * (format == kB64a ? 8 : 4);
            // A single byte of the pixel could happen to equal the fill, so two are checked
            // together.
            EXPECT_FALSE(odd.at(0, bytes - 1) == 0xa5 && odd.at(0, bytes - 2) == 0xa5) << "pixel 4 written";
            for (int i = bytes; i < odd.pitch(); ++i)
                EXPECT_EQ(odd.at(0, i), 0xa5) << i;
        }
    }
    setProResScalarOnly(false);
}

TEST(PackedRowConverter, CallersRoundingModeNeitherMattersNorChanges)
{
    Row row(16, 1);
    // Each component moves by its own step, which gives many different fractions, so a changed
    // rounding direction would be likely to show in some 16-bit result.
    for (int pair = 0; pair < 8; ++pair)
        row.setPair(0, pair, 20000 + 997 * pair, 30000 - 1501 * pair, 50000 - 2003 * pair, 31000 + 599 * pair);
    TestImage nearest(128, 1), downward(128, 1);
    convert(kB64a, 2, false, row, nullptr, 0, nearest, 16, 1);
    // The second conversion starts in a mode that would alter float results if the converter
    // simply used it.
    std::fesetround(FE_DOWNWARD);
    convert(kB64a, 2, false, row, nullptr, 0, downward, 16, 1);
    // The converter must hand back the mode it found, so this is checked before the test restores
    // the default for those that follow.
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(nearest.storage(), downward.storage());
}

TEST(PackedRowConverter, V210GroupsOfSixPixels)
{
    for (const bool simd : packerImplementations()) {
        setProResScalarOnly(!simd);
        Row row(7, 1);
        // Pixel pairs (Cb, Y0, Cr, Y1) with 10-bit codes; the words hold code << 6.
        const int codes[4][4] = {{100, 200, 300, 400}, {500, 600, 700, 800}, {900, 64, 940, 512}, {4, 1019, 333, 444}};
        for (int pair = 0; pair < 4; ++pair)
            row.setPair(0, pair, codes[pair][0] << 6, codes[pair][1] << 6, codes[pair][2] << 6, codes[pair][3] << 6);
        // Three 10-bit codes per word, the first in the lowest bits.
        auto word = [](int a, int b, int c) { return uint32_t(a | b << 10 | c << 20); };
        auto le32 = [](const TestImage& img, int i) {
            return uint32_t(img.at(0, 4 * i) | img.at(0, 4 * i + 1) << 8 | img.at(0, 4 * i + 2) << 16 | img.at(0, 4 * i + 3) << 24);
        };

        TestImage six(40, 1);
        convert(kV210, 2, false, row, nullptr, 0, six, 6, 1);
        // Six pixels fill four words in the running order Cb Y Cr Y, so the components shift from
        // word to word: the first word ends with the Cr of pair 0 and the second begins with its
        // Y1, 400.
        const uint32_t full[4] = {word(100, 200, 300), word(400, 500, 600), word(700, 800, 900), word(64, 940, 512)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(le32(six, i), full[i]) << i;
        // One group is exactly 16 bytes, so the byte after it keeps the fill.
        EXPECT_EQ(six.at(0, 16), 0xa5);

        // Width 7: a second group holds pixel 6 (with the Cr of its pair) and black.
        TestImage seven(40, 1);
        convert(kV210, 2, false, row, nullptr, 0, seven, 7, 1);
        // Pixel 7 lies outside the line: its luma 444 is replaced by the black code 64, and the
        // later pairs get 64 with neutral chroma 512.
        const uint32_t tail[4] = {word(4, 1019, 333), word(64, 512, 64), word(512, 64, 512), word(64, 512, 64)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(le32(seven, 4 + i), tail[i]) << i;
        EXPECT_EQ(seven.at(0, 32), 0xa5);

        // A pitch too small for the line: nothing is written.
        TestImage narrow(16, 1);
        // Seven pixels need two groups, 32 bytes, against a pitch of 16. Not even the first group,
        // which would fit, is written.
        convert(kV210, 2, false, row, nullptr, 0, narrow, 7, 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(narrow.at(0, i), 0xa5);
    }
    setProResScalarOnly(false);
}

// A 4:2:2 stream written straight to "y416" or "r4fl": each macroblock's last pixel gets the
// mean of its neighbours' chroma where the next macroblock is inside the line.
TEST(PackedRowConverter, ChromaSeamsOfDirectFormats)
{
    TestImage y416(32 * 8, 1), r4fl(32 * 16, 1);
    for (int x = 0; x < 32; ++x) {
        for (int i = 0; i < 4; ++i) {
            // Thousands tell the component and tens the pixel, so a value taken from the wrong
            // place can be recognised: 2140 is component 2 of pixel 14.
            const uint16_t w = uint16_t(1000 * i + 10 * x);
            std::memcpy(y416.line(0) + 8 * x + 2 * i, &w, 2);
            const float f = float(i) + 0.01f * float(x);
            std::memcpy(r4fl.line(0) + 16 * x + 4 * i, &f, 4);
        }
    }
    // The conversion changes these images in place, so expectations are worked out from copies
    // made beforehand.
    const TestImage y416Before = y416, r4flBefore = r4fl;
    // Pixels of the direct formats are already in the output; this row only fills the parameter.
    Row unused(32, 1);
    convert(kY416, 2, false, unused, nullptr, 0, y416, 32, 1);
    convert(kR4fl, 2, false, unused, nullptr, 0, r4fl, 32, 1);
    for (int x = 0; x < 32; ++x) {
        for (int i = 0; i < 4; ++i) {
            uint16_t expected = y416Before.word(0, 8 * x + 2 * i);
            float expectedFloat = r4flBefore.f32(0, 16 * x + 4 * i);
            // Only the chroma components 2 and 3 change, and only at pixel 15, where the first
            // macroblock meets the second: the mean of pixels 14 and 16.
            if (i >= 2 && x == 15) {
                expected = uint16_t((y416Before.word(0, 8 * 14 + 2 * i) + y416Before.word(0, 8 * 16 + 2 * i) + 1) >> 1);
                expectedFloat = (r4flBefore.f32(0, 16 * 14 + 4 * i) + r4flBefore.f32(0, 16 * 16 + 4 * i)) * 0.5f;
            }
            // At the end of the line the formats differ: y416 expects the chroma of pixel 30, so
            // 2300 for component 2, while r4fl expects its own value unchanged.
            if (i >= 2 && x == 31)
                expected = y416Before.word(0, 8 * 30 + 2 * i);
            EXPECT_EQ(y416.word(0, 8 * x + 2 * i), expected) << x << " " << i;
            EXPECT_EQ(r4fl.f32(0, 16 * x + 4 * i), expectedFloat) << x << " " << i;
        }
    }
    // A 4:4:4 stream has all its chroma: nothing changes.
    const TestImage again = y416;
    // Chroma 3 on the same image: with the seam step skipped, the result of the first pass must
    // stay as it is.
    convert(kY416, 3, false, unused, nullptr, 0, y416, 32, 1);
    EXPECT_EQ(y416.storage(), again.storage());
}

TEST(PackedRowConverter, EmptyRowsAndDirectFormatsWriteNothing)
{
    Row row(16, 1);
    // Zero width, zero lines and a negative width must each end without a write. The last case has
    // a valid size, but 2vuy is written directly and has no interpolated chroma to mend.
    for (const auto& [format, width, lines] : {std::tuple{kV210, 0, 1}, {kArgb, 16, 0}, {kB64a, -3, 1}, {k2vuy, 16, 1}}) {
        TestImage out(128, 1);
        const TestImage before = out;
        convert(format, 2, false, row, nullptr, 0, out, width, lines);
        EXPECT_EQ(out.storage(), before.storage()) << std::hex << format;
    }
}
