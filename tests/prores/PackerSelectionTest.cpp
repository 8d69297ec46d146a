/*
 * Resolves destination requests to packers and checks the outcome against tables written by hand.
 * A request goes through selectOutputPackers, which fills a PackerSelection; chooseOutputPacker or
 * packClippedMacroblock then work from the pointers stored there. The scalar-only switch is shared
 * state outside the selection and is read while selecting, so it has to be set before each
 * selection and put back to false afterwards, or later tests would run with the wrong
 * implementation.
 */
#include "../support/SeededRandom.h"
#include "PackerTestSupport.h"
#include "prores/OutputPackers.h"
#include "prores/PackerSelection.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResPixelBuffer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ProResPixelFormat;
using F = PackerFamily;

namespace {

// The first five fields are the request, the others the expected selection. A refused request
// still states its format, direct flag and macroblock size, because those are filled in even when
// no packer is found.
struct SelectionCase {
    // 2 is 4:2:2 and 3 is 4:4:4; other values are refused.
    int32_t chroma;
    uint32_t format;
    // Scale shifts, horizontal and vertical: 0 keeps full size, and each step halves it.
    int32_t h, v;
    uint8_t alpha;
    // What the packer itself writes. It differs from the requested format when a row converter has
    // to finish the job, and writesDirect is then 0.
    uint32_t packFourcc;
    uint8_t writesDirect;
    // (16 >> h) pixels times the bytes per pixel of packFourcc: "2vuy" at h = 3 gives 2 * 2 = 4.
    // The vertical shift plays no part.
    int32_t bytesPerMacroblock;
    std::optional<PackerFamily> family; // none: the request is refused
};

} // namespace

TEST(PackerSelection, ChoosesTheProducedFormatAndThePairOfItsFamily)
{
    const SelectionCase cases[] = {
        {3, kV210, 0, 0, 0, kW216, 0, 64, F::Pack444ToW216},
        {2, kV210, 0, 0, 0, kW216, 0, 64, F::Pack422ToW216},
        {2, kB64a, 0, 0, 1, kV216, 0, 64, F::Pack422ToV216},
        {2, kB64a, 0, 0, 0, kV216, 0, 64, F::Pack422ToV216},
        {2, kBgra, 0, 0, 1, kV216, 0, 64, F::Pack422ToV216},
        {2, kV216, 0, 0, 0, kV216, 1, 64, F::Pack422ToV216},
        {3, kV216, 0, 0, 1, kV216, 1, 64, F::Pack444ToV216},
        {2, kW216, 0, 0, 0, kW216, 1, 64, F::Pack422ToW216},
        {2, k2vuy, 3, 3, 1, k2vuy, 1, 4, F::Pack422To2vuy},
        {2, k2vuy, 0, 0, 0, k2vuy, 1, 32, F::Pack422To2vuy},
        {2, kY408, 1, 1, 1, kY408, 1, 32, F::Pack422AlphaToY408},
        {2, kY408, 1, 1, 0, kY408, 1, 32, F::Pack422ToY408},
        {2, kR408, 2, 3, 7, kR408, 1, 16, F::Pack422AlphaToR408}, // any non-zero alpha counts as 1
        {2, kV408, 0, 0, 1, kV408, 1, 64, F::Pack422AlphaToV408},
        {2, kY416, 0, 0, 0, kY416, 1, 128, F::Pack422ToY416},
        {2, kR4fl, 0, 0, 1, kR4fl, 1, 256, F::Pack422AlphaToR4fl},
        {3, kR408, 2, 3, 1, kR408, 1, 16, F::Pack444AlphaToR408},
        {3, kArgb, 0, 0, 0, kArgb, 1, 64, F::Convert444ToArgb},
        {3, kB64a, 0, 0, 1, kB64a, 1, 128, F::Convert444AlphaToB64a},
        // Refused: "l302" from either stream (nothing would reach the destination from 4:2:2).
        {3, kL302, 0, 0, 0, kL302, 1, 64, std::nullopt},
        {2, kL302, 0, 0, 0, kV216, 0, 64, std::nullopt},
        // Refused: chroma formats other than 4:2:2 and 4:4:4, unknown formats.
        {1, k2vuy, 0, 0, 0, k2vuy, 1, 32, std::nullopt},
        {0, kV210, 0, 0, 0, kW216, 0, 64, std::nullopt},
        {2, proResFourcc("abcd"), 0, 0, 0, proResFourcc("abcd"), 1, 0, std::nullopt},
        // Refused: whole-macroblock formats at a reduced scale, and scales that do not exist.
        {2, kV210, 1, 1, 0, kW216, 0, 32, std::nullopt},
        {2, kY416, 0, 1, 0, kY416, 1, 128, std::nullopt},
        {3, kV216, 1, 0, 0, kV216, 1, 32, std::nullopt},
        {2, kR10k, 1, 1, 0, kV216, 0, 32, std::nullopt},
        {2, k2vuy, 1, 3, 0, k2vuy, 1, 16, std::nullopt},
        {2, k2vuy, 0, 2, 0, k2vuy, 1, 32, std::nullopt},
    };
    // The scalar run comes first; the SSE4.1 run is added when the processor supports it.
    for (const bool simd : packerImplementations()) {
        setProResScalarOnly(!simd);
        for (const SelectionCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "chroma " << c.chroma << " format " << std::hex << c.format << std::dec
                                            << " scale " << c.h << "," << c.v << " simd " << simd);
            // A null address and zero pitch are enough here, since alignment matters later, in
            // chooseOutputPacker.
            ProResPixelBuffer output{nullptr, 0, c.format, 1920, 1080};
            PackerSelection s;
            EXPECT_EQ(&selectOutputPackers(s, output, c.chroma, c.h, c.v, c.alpha), &s);
            EXPECT_EQ(s.output, &output);
            EXPECT_EQ(s.chromaFormat, c.chroma);
            EXPECT_EQ(s.hasAlphaPlane, c.alpha ? 1 : 0);
            EXPECT_EQ(s.packFourcc, c.packFourcc);
            EXPECT_EQ(s.writesDirect, c.writesDirect);
            EXPECT_EQ(s.bytesPerMacroblock, c.bytesPerMacroblock);
            // A refused request must give the same pointers as an empty pair, which callers can
            // test for.
            const PackerPair expected = c.family ? findOutputPackers(*c.family, c.h, c.v, simd) : PackerPair{};
            EXPECT_EQ(s.packAny, expected.any);
            EXPECT_EQ(s.packAligned, expected.aligned);
            // Two null pointers would pass the comparisons above, so the 4:2:2 families must also
            // prove that a packer exists.
            if (c.family && c.chroma == 2) {
                EXPECT_NE(s.packAny, nullptr) << "every 4:2:2 family is built";
            }
        }
    }
    setProResScalarOnly(false);
}

TEST(PackerSelection, ForcingScalarSelectsTheScalarReferences)
{
    ProResPixelBuffer output{nullptr, 0, k2vuy, 16, 16};
    PackerSelection s;
    setProResScalarOnly(true);
    selectOutputPackers(s, output, 2, 0, 0, 0);
    EXPECT_EQ(s.packAny, scalarPackers()[size_t(F::Pack422To2vuy)][0].any);
    setProResScalarOnly(false);
    // The selection keeps the pointer it was given, so flipping the switch has no effect until the
    // request is selected again.
    selectOutputPackers(s, output, 2, 0, 0, 0);
    EXPECT_EQ(s.packAny, (proResSimdAvailable() ? ssePackers() : scalarPackers())[size_t(F::Pack422To2vuy)][0].any);
}

TEST(PackerSelection, AlignedVariantOnlyWhenAddressPitchAndMacroblockWidthAreMultiplesOf16)
{
    ProResPixelBuffer output{nullptr, 0, k2vuy, 1920, 1080};
    // At a quarter of the width a macroblock is 4 pixels of 2 bytes, so every second one starts 8
    // bytes off a 16-byte boundary even in an aligned row.
    PackerSelection full, quarter;
    selectOutputPackers(full, output, 2, 0, 0, 0);
    selectOutputPackers(quarter, output, 2, 2, 2, 0);
    alignas(16) uint8_t row[32];
    EXPECT_EQ(chooseOutputPacker(full, row, 3840), full.packAligned);
    EXPECT_EQ(chooseOutputPacker(full, row, 3848), full.packAny); // a multiple of 8, not of 16
    EXPECT_EQ(chooseOutputPacker(full, row + 8, 3840), full.packAny);
    EXPECT_EQ(chooseOutputPacker(quarter, row, 3840), quarter.packAny); // 8 bytes per macroblock
}

TEST(PackerSelection, FormatTables)
{
    // For kV210 the 4 bytes are those of the intermediate kW216 pixel, as finished v210 holds 6
    // pixels in 16 bytes. An unknown format gives 0 for both values.
    const struct {
        uint32_t format;
        int32_t bytesPerPixel, precision;
    } rows[] = {{k2vuy, 2, 8},  {kY408, 4, 8},  {kV210, 4, 10}, {kW216, 4, 10}, {kV216, 4, 13},
                {kArgb, 4, 13}, {kB64a, 8, 13}, {kY416, 8, 13}, {kR4fl, 16, 13}, {proResFourcc("none"), 0, 0}};
    for (const auto& r : rows) {
        EXPECT_EQ(proResBytesPerPixel(r.format), r.bytesPerPixel) << std::hex << r.format;
        EXPECT_EQ(proResSamplePrecision(r.format), r.precision) << std::hex << r.format;
    }
}

// The last macroblock of a picture whose width is not a whole number of macroblocks: only its
// visible bytes reach the destination, which has no room for more.
TEST(PackerSelection, ClippedMacroblockWritesOnlyItsVisibleBytes)
{
    SeededRandom rng(3);
    TestMacroblock mb;
    mb.randomise(rng, -100, 100);
    ProResPixelBuffer output{nullptr, 0, k2vuy, 5, 16};
    PackerSelection s;
    selectOutputPackers(s, output, 2, 0, 0, 0);
    TestImage whole(32, 16), clipped(10, 16);
    s.packAny(whole.data(), mb.s, 32, 12, nullptr, 0, 1);
    packClippedMacroblock(s.packAny, 10, clipped.data(), mb.s, 10, 12, nullptr, 0, 1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(clipped.at(y, x), y < 12 ? whole.at(y, x) : 0xa5) << y << "," << x;
    }
    // One line past the image, still inside the guard area of its storage.
    EXPECT_EQ(clipped.at(16, 0), 0xa5);
}
