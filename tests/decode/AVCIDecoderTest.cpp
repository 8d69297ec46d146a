/*
 * Checks the AVC-Intra decoder against FFmpeg's own decode of the same stream. Each test has the
 * ffmpeg tool code two frames and decode the second one to a planar file, then feeds the access
 * units to the decoder one at a time. The packed picture is unpacked to a flat list of samples and
 * compared with the planar reference arranged in the same order. The remaining cases feed it
 * padded, cut, foreign or bit-flipped units and look at the result code. The ffmpeg program with
 * libx264 must be on the machine.
 */
#include "decode/TessarayAVCIDecoder.h"

#include "../support/PictureSamples.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

constexpr int kHeight = 1080;

// `planes` holds two bytes a sample, low byte first: all luma, then all Cb, then all Cr.
struct AvciFixture {
    std::vector<std::vector<uint8_t>> units; // one access unit a frame
    std::vector<uint8_t> planes; // FFmpeg's decode of the last frame
};

// Two moving, noisy frames coded by libx264 in an AVC-Intra class, split into access units at
// their delimiters, and FFmpeg's own decode of the last one.
AvciFixture makeFixture(const TempFolder& folder, int avcIntraClass, const std::string& size,
                    const std::string& pixelFormat)
{
    const std::string coded = folder / "frames.264", planar = folder / "reference.yuv";
    // The comma in the select filter is escaped because a bare one would start a new filter. `n`
    // counts from 0, so `eq(n,1)` keeps the second frame.
    const int made = runQuietly(
        "ffmpeg -v error -y -f lavfi -i 'testsrc2=size=" + size + ":rate=25,noise=alls=20:allf=t' -frames:v 2 -pix_fmt "
        + pixelFormat + " -c:v libx264 -x264-params avcintra-class=" + std::to_string(avcIntraClass)
        + " -flags +ildct -f h264 " + shellQuote(coded) + " && ffmpeg -v error -y -i " + shellQuote(coded)
        + " -vf 'select=eq(n\\,1)' -frames:v 1 -f rawvideo -pix_fmt " + pixelFormat + " " + shellQuote(planar));
    // An ASSERT cannot be used in a function that returns a value, so the callers assert the
    // number of units instead.
    EXPECT_EQ(made, 0);
    AvciFixture fixture;
    const std::vector<uint8_t> stream = readFileBytes(coded);
    // A four-byte start code and the header of an access unit delimiter, NAL unit type 9.
    const std::array<uint8_t, 5> delimiter{0, 0, 0, 1, 9};
    auto at = std::search(stream.begin(), stream.end(), delimiter.begin(), delimiter.end());
    while (at != stream.end()) {
        // Searching from `at + 1` keeps the delimiter just found from matching again. The last
        // unit runs to the end of the stream.
        const auto next = std::search(at + 1, stream.end(), delimiter.begin(), delimiter.end());
        fixture.units.emplace_back(at, next);
        at = next;
    }
    fixture.planes = readFileBytes(planar);
    return fixture;
}

// What a class 50 picture (4:2:0, coded 3/4 wide) becomes: every three samples of a line
// followed by (s0 + s1 + 2 s2) / 4, chroma line k serving lines 2k and 2k + 1.
std::vector<uint16_t> stretchedSamples(const std::vector<uint8_t>& planes, int codedWidth, int height)
{
    auto sample = [&](size_t index) { return uint16_t(planes.at(2 * index) | planes.at(2 * index + 1) << 8); };
    auto stretched = [&](size_t first, int count) {
        std::vector<uint16_t> out;
        // `count` must be a multiple of 3, as the loop reads whole triples: 1440 luma samples
        // become 1920, 720 chroma samples become 960.
        for (int i = 0; i < count; i += 3) {
            const uint16_t s0 = sample(first + size_t(i)), s1 = sample(first + size_t(i) + 1),
                           s2 = sample(first + size_t(i) + 2);
            // Samples 100, 200, 300 give 100, 200, 300, 225.
            out.insert(out.end(), {s0, s1, s2, uint16_t((s0 + s1 + 2 * s2) / 4)});
        }
        return out;
    };
    // Each chroma plane has half the width and half the height, hence a quarter of the luma count.
    const size_t lumaCount = size_t(codedWidth) * size_t(height), chromaCount = lumaCount / 4;
    std::vector<uint16_t> samples;
    for (int y = 0; y < height; ++y) {
        const size_t chromaLine = size_t(y / 2) * size_t(codedWidth / 2);
        const auto luma = stretched(size_t(y) * size_t(codedWidth), codedWidth);
        const auto cb = stretched(lumaCount + chromaLine, codedWidth / 2);
        const auto cr = stretched(lumaCount + chromaCount + chromaLine, codedWidth / 2);
        // Chroma goes before luma, in the order Cb, Y, Cr, Y: x = 0 takes cb[0], x = 1 cr[0], x =
        // 2 cb[1].
        for (size_t x = 0; x < luma.size(); ++x)
            samples.insert(samples.end(), {x % 2 ? cr[x / 2] : cb[x / 2], luma[x]});
    }
    return samples;
}

// The decoder must be open. Samples come back even when decoding failed, so callers check `result`
// as well.
std::vector<uint16_t> decodeSamples(TessarayAVCIDecoder& decoder, const std::vector<uint8_t>& unit,
                                    TessarayResult& result)
{
    std::vector<uint8_t> picture(decoder.frameSize());
    result = decoder.decode(unit.data(), unit.size(), picture.data());
    return samplesOfV210(picture.data(), decoder.width(), decoder.height(), decoder.pitch());
}

} // namespace

TEST(TessarayAVCIDecoder, DecodesBothClassesAsFfmpegDoesAfterPacking)
{
    TempFolder folder;
    struct Case {
        int avcIntraClass;
        const char* size;
        const char* pixelFormat;
    };
    for (const Case& c : {Case{100, "1920x1080", "yuv422p10le"}, Case{50, "1440x1080", "yuv420p10le"}}) {
        SCOPED_TRACE(c.avcIntraClass);
        const AvciFixture fixture = makeFixture(folder, c.avcIntraClass, c.size, c.pixelFormat);
        ASSERT_EQ(fixture.units.size(), 2u);
        const std::vector<uint16_t> expected = c.avcIntraClass == 100
                                                   ? samplesOfPlanar422(fixture.planes, 1920, kHeight, true)
                                                   : stretchedSamples(fixture.planes, 1440, kHeight);
        // Class 50 also asks for 1920 wide although its stream is 1440 wide, so the decoder has to
        // widen it.
        TessarayAVCIDecoder decoder(1920, kHeight, TsyPixelFormat::YUV10, 0, false);
        ASSERT_EQ(decoder.open(), TSY_OK);
        TessarayResult result = TSY_E_FAIL;
        decodeSamples(decoder, fixture.units[0], result);
        EXPECT_EQ(result, TSY_OK);
        // One step of difference is allowed for each sample.
        EXPECT_LE(maxSampleDifference(decodeSamples(decoder, fixture.units[1], result), expected), 1);
        EXPECT_EQ(result, TSY_OK);
    }
}

// A frame above 600000 bytes (here one padded with filler data) is decoded like any other, never
// copied into the picture as it is.
TEST(TessarayAVCIDecoder, ALargeFrameIsDecodedNotCopied)
{
    TempFolder folder;
    const AvciFixture fixture = makeFixture(folder, 100, "1920x1080", "yuv422p10le");
    ASSERT_EQ(fixture.units.size(), 2u);
    std::vector<uint8_t> large = fixture.units[1];
    // NAL unit type 12 is filler data, which a decoder discards.
    large.insert(large.end(), {0, 0, 0, 1, 12});
    // Brings the unit to at least 600017 bytes; 0x80 then ends the filler with its stop bit.
    large.resize(std::max<size_t>(large.size(), 600001) + 16, 0xFF);
    large.push_back(0x80);
    TessarayAVCIDecoder decoder(1920, kHeight, TsyPixelFormat::YUV10, 0, false);
    ASSERT_EQ(decoder.open(), TSY_OK);
    TessarayResult result = TSY_E_FAIL;
    EXPECT_LE(maxSampleDifference(decodeSamples(decoder, large, result),
                                  samplesOfPlanar422(fixture.planes, 1920, kHeight, true)),
              1);
    EXPECT_EQ(result, TSY_OK);
}

TEST(TessarayAVCIDecoder, ADamagedOrMisfittingFrameFails)
{
    TempFolder folder;
    const AvciFixture fixture = makeFixture(folder, 100, "1920x1080", "yuv422p10le");
    ASSERT_EQ(fixture.units.size(), 2u);
    const std::vector<uint8_t>& unit = fixture.units[1];
    struct Case {
        const char* name;
        std::vector<uint8_t> unit;
        int32_t width, height;
    };
    const std::array<uint8_t, 3> startCode{0, 0, 1};
    // The last start code begins the last NAL unit, so cutting there leaves the earlier ones
    // whole.
    const auto lastUnit = std::find_end(unit.begin(), unit.end(), startCode.begin(), startCode.end());
    const std::vector<Case> cases{
        {"without its last slice", {unit.begin(), lastUnit}, 1920, kHeight},
        {"truncated", {unit.begin(), unit.begin() + ptrdiff_t(unit.size() / 2)}, 1920, kHeight},
        {"empty", {}, 1920, kHeight},
        {"not H.264", std::vector<uint8_t>(5000, 0x47), 1920, kHeight},
        {"another picture size", unit, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new decoder for each case, so that no earlier failure or frame can influence the
        // result.
        TessarayAVCIDecoder decoder(c.width, c.height, TsyPixelFormat::YUV10, 0, false);
        ASSERT_EQ(decoder.open(), TSY_OK);
        std::vector<uint8_t> picture(decoder.frameSize());
        EXPECT_EQ(decoder.decode(c.unit.data(), c.unit.size(), picture.data()), TSY_E_FAIL);
    }
    // Flipped bits that the coding cannot tell from data may go unnoticed, but never past the
    // picture.
    std::vector<uint8_t> flipped = unit;
    // Flips one bit at bytes 400, 4401, 8402 and so on, leaving the first 400 bytes intact.
    for (size_t at = 400; at < flipped.size(); at += 4001)
        flipped[at] ^= 0x10;
    TessarayAVCIDecoder decoder(1920, kHeight, TsyPixelFormat::YUV10, 0, false);
    ASSERT_EQ(decoder.open(), TSY_OK);
    std::vector<uint8_t> picture(decoder.frameSize());
    // The result is ignored because either outcome is acceptable. The buffer is exactly one frame
    // long, so a write past the picture would leave the allocation.
    decoder.decode(flipped.data(), flipped.size(), picture.data());

    // Eight-bit output is refused at open, and decoding after that must fail without touching the
    // null picture.
    TessarayAVCIDecoder eightBit(1920, kHeight, TsyPixelFormat::YUV8, 0, false);
    EXPECT_EQ(eightBit.open(), TSY_E_DECODER_PIXEL_FORMAT);
    EXPECT_EQ(eightBit.decode(unit.data(), unit.size(), nullptr), TSY_E_FAIL);
}
