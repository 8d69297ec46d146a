// Every SSE4.1 twin writes the same bytes as its scalar reference, on random input, for aligned
// and unaligned destinations, and writes nothing outside its lines.

#include "../support/SeededRandom.h"
#include "PackerTestSupport.h"
#include "prores/OutputPackers.h"
#include "prores/PackedRowConverter.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

// A pitch in bytes and the distance of the first line from a 16-byte boundary.
struct Destination {
    int32_t pitch;
    int misalign;
};

// Runs both packers on the same input and compares the complete storage, so a stray write by one
// of them into the gaps between lines or the surrounding guard bytes shows up as well. A failed
// assertion leaves just this helper, which is why the caller tests HasFatalFailure.
void expectTwinsAgree(const PackerPair& scalar, const PackerPair& sse, const TestMacroblock& mb, const TestAlpha& alpha,
                      int rows, const Destination& d, bool aligned)
{
    TestImage expected(d.pitch, 16, d.misalign), actual(d.pitch, 16, d.misalign);
    // The alpha plane is passed to every family, with or without alpha, so the loop needs no
    // special cases.
    scalar.any(expected.data(), mb.s, d.pitch, rows, alpha.bytes, TestAlpha::kPitch, 1);
    (aligned ? sse.aligned : sse.any)(actual.data(), mb.s, d.pitch, rows, alpha.bytes, TestAlpha::kPitch, 1);
    ASSERT_EQ(expected.storage(), actual.storage()) << "rows " << rows << " pitch " << d.pitch << " misalign "
                                                    << d.misalign << (aligned ? " aligned" : " any");
}

} // namespace

TEST(PackerTwins, EveryVectorPackerWritesTheBytesOfItsScalarReference)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom rng(20261217);
    // The widest macroblock is 16 pixels of 16 bytes = 256 bytes, so each pitch leaves guard bytes
    // after it. The first entry is fully aligned, as the general variant has to accept that too;
    // with 275 the alignment moves by 3 bytes on every line.
    const Destination unaligned[] = {{272, 0}, {275, 0}, {280, 7}, {283, 3}};
    // The aligned variant needs both address and pitch to be multiples of 16: 288 = 18 * 16.
    const Destination aligned = {288, 0};
    for (size_t f = 0; f < size_t(PackerFamily::Count); ++f) {
        for (int i = 0; i < kPackerScaleCount; ++i) {
            const PackerPair scalar = scalarPackers()[f][i], sse = ssePackers()[f][i];
            // A family may lack a scale, but then it must lack it in both tables; otherwise the
            // choice of implementation would change which requests are refused.
            ASSERT_EQ(scalar.any == nullptr, sse.any == nullptr) << "family " << f << " scale " << i;
            if (!scalar.any)
                continue;
            SCOPED_TRACE(testing::Message() << "family " << f << " scale " << i);
            ASSERT_NE(sse.aligned, nullptr);
            // A vertical shift shortens the macroblock: 16 lines at shift 0, 2 at shift 3.
            const int maxRows = 16 >> kPackerScales[i][1];
            for (int trial = 0; trial < 6; ++trial) {
                TestMacroblock mb;
                TestAlpha alpha;
                // Half the trials cover the whole 16-bit range to reach every clamp.
                if (trial % 2)
                    mb.randomise(rng, -32768, 32767);
                else
                    mb.randomise(rng, -5000, 5000);
                alpha.randomise(rng);
                // The first trial asks for no rows and must leave the destination untouched, the
                // second covers the full height, and the rest pick a height in between.
                const int rows = trial == 0 ? 0 : trial == 1 ? maxRows : std::uniform_int_distribution<int>(1, maxRows)(rng);
                for (const Destination& d : unaligned)
                    expectTwinsAgree(scalar, sse, mb, alpha, rows, d, false);
                expectTwinsAgree(scalar, sse, mb, alpha, rows, aligned, true);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

namespace {

using RgbMember = RgbRowConverter RowConverterSet::*;

// A row buffer of whole macroblocks (64 bytes per 16 pixels) of random words.
std::vector<uint8_t> randomRow(std::mt19937& rng, int32_t width, int lines, int32_t& rowPitch)
{
    // Rounded up to whole macroblocks, as the packers leave it: a width of 17 takes 2 macroblocks,
    // 128 bytes per line.
    rowPitch = (width + 15) / 16 * 64;
    std::vector<uint8_t> row(size_t(rowPitch) * lines);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint8_t& b : row)
        b = uint8_t(byte(rng));
    return row;
}

} // namespace

TEST(PackerTwins, EveryVectorRowConverterWritesTheBytesOfItsScalarReference)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    // Pointers to members let one loop call the same converter from both sets. packRowV210 takes
    // neither alpha nor matrix, so it is compared separately below.
    const RgbMember members[] = {
        &RowConverterSet::convertRow422ToArgb, &RowConverterSet::convertRow422AlphaToArgb,
        &RowConverterSet::convertRow422ToBgra, &RowConverterSet::convertRow422AlphaToBgra,
        &RowConverterSet::convertRow422ToN302, &RowConverterSet::convertRow422ToR10k,
        &RowConverterSet::convertRow422ToR210, &RowConverterSet::convertRow422ToB64a,
        &RowConverterSet::convertRow422AlphaToB64a,
    };
    const RowConverterSet& scalar = scalarRowConverters();
    const RowConverterSet& sse = sseRowConverters();
    SeededRandom rng(7);
    constexpr int kLines = 3;
    // A caller's rounding mode other than the default must not change anything.
    for (const int mode : {FE_TONEAREST, FE_UPWARD}) {
        std::fesetround(mode);
        // Small widths and those next to multiples of 6, 8 and 16 exercise the leftover pixels at
        // the end of a row, where a vector loop has to stop early.
        for (const int32_t width : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 17, 31, 47, 48, 50, 97}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " mode " << mode);
            int32_t rowPitch = 0;
            const std::vector<uint8_t> row = randomRow(rng, width, kLines, rowPitch);
            const std::vector<uint8_t> alpha = randomRow(rng, width, kLines, rowPitch);
            // The largest pixel in the list above, b64a, takes 8 bytes, which leaves 5 guard bytes
            // per line and gives successive lines different alignments.
            const int32_t dstPitch = width * 8 + 5;
            for (const int32_t matrix : {1, 6}) {
                for (const RgbMember m : members) {
                    TestImage expected(dstPitch, kLines, 3), actual(dstPitch, kLines, 3);
                    (scalar.*m)(row.data(), rowPitch, alpha.data(), rowPitch, expected.data(), dstPitch, width, kLines, matrix);
                    (sse.*m)(row.data(), rowPitch, alpha.data(), rowPitch, actual.data(), dstPitch, width, kLines, matrix);
                    // m is a reference into the array, so the subtraction yields its index.
                    ASSERT_EQ(expected.storage(), actual.storage()) << "member " << (&m - members) << " matrix " << matrix;
                }
            }
            TestImage expected(dstPitch, kLines, 1), actual(dstPitch, kLines, 1);
            scalar.packRowV210(row.data(), rowPitch, expected.data(), dstPitch, width, kLines);
            sse.packRowV210(row.data(), rowPitch, actual.data(), dstPitch, width, kLines);
            ASSERT_EQ(expected.storage(), actual.storage());
        }
        // The converters must hand the caller's rounding mode back unchanged.
        EXPECT_EQ(std::fegetround(), mode);
    }
    // The mode outlives the test, so the default is restored for whatever runs next on this
    // thread.
    std::fesetround(FE_TONEAREST);
}
