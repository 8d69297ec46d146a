#include "prores/InverseTransform.h"
#include "prores/PackerSelection.h"
#include "prores/ProResPictureContext.h"
#include "prores/ProResTables.h"
#include "prores/SliceDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// What the packer was handed: the decoded macroblock and how often it was called.
int g_packs = 0;
int16_t g_samples[8 * 64];

void recordingPacker(uint8_t*, const int16_t* blocks, int32_t, int32_t, const void*, uint32_t, int32_t)
{
    ++g_packs;
    std::memcpy(g_samples, blocks, sizeof g_samples);
}

// One 16 x 16 picture of 4:2:2 decoded at full size, 10-bit samples.
struct OneMacroblock {
    PackerSelection packers;
    ProResPictureContext picture;
    uint8_t destination[32 * 16] = {};

    OneMacroblock()
    {
        packers.writesDirect = 1;
        packers.bytesPerMacroblock = 32;
        picture.width = picture.outputWidth = picture.height = 16;
        picture.lumaMatrix = picture.chromaMatrix = kProResDefaultMatrix;
        picture.precision = 10;
        picture.inverseTransform = idct8x8;
        picture.packers = &packers;
        picture.scan = kProResProgressiveScan;
        picture.scanPositions = 64;
    }

    // Decodes the slice; returns the packer calls it made.
    int decode(const std::vector<uint8_t>& slice)
    {
        DecoderSliceJob job;
        job.data = slice.data();
        job.size = int32_t(slice.size());
        job.widthMb = 1;
        job.lines = 16;
        job.packer = recordingPacker;
        job.destination = destination;
        job.pitch = 32;
        job.picture = &picture;
        SliceDecoderContext context;
        g_packs = 0;
        decodeSlice(context, job);
        return g_packs;
    }
};

// A slice of one macroblock with DC 15 in every block (first DC codeword 30, then differences
// of 0) and no AC: an 8-byte header (first byte 0x7F), then Y', Cb and Cr of 2 bytes each.
std::vector<uint8_t> flatSlice(uint8_t quantisationIndex)
{
    // Y': 1 11110 | 1000 | 1 | 1 -> 1111 1010 0011; Cb and Cr: 1 11110 | 1000 -> 1111 1010 00.
    return {0x7F, quantisationIndex, 0, 2, 0, 2, 0, 0, 0xFA, 0x30, 0xFA, 0x00, 0xFA, 0x00};
}

std::vector<int16_t> decodedSamples(OneMacroblock& mb, const std::vector<uint8_t>& slice)
{
    EXPECT_EQ(1, mb.decode(slice));
    return std::vector<int16_t>(g_samples, g_samples + 8 * 64);
}

} // namespace

TEST(SliceDecoder, FlatSliceWithEightByteHeader)
{
    OneMacroblock mb;
    // Index 224: scale 4 x 224 - 384 = 512; D = 15 x 4 x 512 = 30720, sample D / 32 = 960.
    const std::vector<int16_t> samples = decodedSamples(mb, flatSlice(224));
    for (int i = 0; i < 8 * 64; ++i)
        EXPECT_NEAR(960, samples[size_t(i)], 1) << i;
}

TEST(SliceDecoder, QuantisationIndexIsClamped)
{
    OneMacroblock mb;
    EXPECT_EQ(decodedSamples(mb, flatSlice(1)), decodedSamples(mb, flatSlice(0)));
    EXPECT_EQ(decodedSamples(mb, flatSlice(224)), decodedSamples(mb, flatSlice(250)));
    EXPECT_NE(decodedSamples(mb, flatSlice(224)), decodedSamples(mb, flatSlice(200)));
}

TEST(SliceDecoder, SlicesThatDoNotAddUpDecodeNothing)
{
    OneMacroblock mb;
    std::vector<uint8_t> slice = flatSlice(100);
    EXPECT_EQ(0, mb.decode(std::vector<uint8_t>(slice.begin(), slice.begin() + 8))); // size = header size
    slice[3] = 5; // Y' and Cb claim more than the slice holds: Cr would be negative
    EXPECT_EQ(0, mb.decode(slice));
    slice = flatSlice(100);
    slice[0] = 0x00; // header size 0
    EXPECT_EQ(0, mb.decode(slice));
    EXPECT_EQ(0, mb.decode(std::vector<uint8_t>(slice.begin(), slice.begin() + 5)));
    // With alpha in the stream, Cr has its own size and alpha takes the rest; a Cr size beyond
    // the slice is refused.
    mb.picture.streamHasAlpha = true;
    slice = flatSlice(100);
    slice[7] = 3;
    EXPECT_EQ(0, mb.decode(slice));
    slice[7] = 2;
    EXPECT_EQ(1, mb.decode(slice));
}
