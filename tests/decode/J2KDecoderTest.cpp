/*
 * Codes synthetic 4:2:2 pictures with the ffmpeg command line, hands the bytes to the decoder and
 * compares its samples with ffmpeg's own decode. makeFixture supplies both sides, and samplesOf
 * unpacks the decoder's picture into the same sample order, so the two vectors can be compared
 * index by index. The second test takes a two-field 10-bit fixture and bends it into input that
 * has to be refused, then into input that may decode or fail.
 */
#include "decode/TessarayJ2KDecoder.h"

#include "../support/PictureSamples.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 720;

struct J2kFixture {
    std::vector<uint8_t> frame; // what a reader hands the decoder
    std::vector<uint16_t> reference; // FFmpeg's own decode, lines in picture order
};

// A moving, noisy picture coded by FFmpeg's OpenJPEG encoder as one codestream, or as two field
// codestreams of half the lines one after the other; the reference is FFmpeg's native decode of
// the same codestreams, the fields woven back together.
J2kFixture makeFixture(const TempFolder& folder, int height, bool tenBit, int fields)
{
    const std::string pixelFormat = tenBit ? "yuv422p10le" : "yuv422p";
    // A codestream holds the lines of one field, so 576 lines in two fields become two 720x288
    // pictures.
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(height / fields);
    const std::string coded = folder / "frame.j2k", planar = folder / "reference.yuv";
    // The && runs the decode only after a successful encode, so one exit status covers both
    // commands.
    const int made = runQuietly("ffmpeg -v error -y -f lavfi -i 'testsrc2=size=" + size
                                + ":rate=25,noise=alls=20:allf=t' -frames:v " + std::to_string(fields)
                                + " -pix_fmt " + pixelFormat + " -c:v libopenjpeg -format j2k -f rawvideo "
                                + shellQuote(coded) + " && ffmpeg -v error -y -c:v jpeg2000 -f j2k_pipe -i "
                                + shellQuote(coded) + " -f rawvideo -pix_fmt " + pixelFormat + " " + shellQuote(planar));
    EXPECT_EQ(made, 0);
    J2kFixture fixture{readFileBytes(coded), {}};
    const std::vector<uint8_t> planes = readFileBytes(planar);
    // The decoded fields lie one after the other at equal size: 720x288 in 10 bits is 829440 bytes
    // each.
    const size_t fieldBytes = planes.size() / size_t(fields);
    std::vector<std::vector<uint16_t>> fieldSamples;
    for (int f = 0; f < fields; ++f)
        fieldSamples.push_back(samplesOfPlanar422(
            {planes.begin() + ptrdiff_t(f * fieldBytes), planes.begin() + ptrdiff_t((f + 1) * fieldBytes)}, kWidth,
            height / fields, tenBit));
    const size_t lineSamples = 2 * kWidth;
    for (int line = 0; line < height; ++line) {
        const auto& source = fieldSamples[size_t(line % fields)];
        const auto begin = source.begin() + ptrdiff_t(size_t(line / fields) * lineSamples);
        fixture.reference.insert(fixture.reference.end(), begin, begin + ptrdiff_t(lineSamples));
    }
    return fixture;
}

std::vector<uint16_t> samplesOf(const TessarayJ2KDecoder& decoder, const std::vector<uint8_t>& picture)
{
    return decoder.pixelFormat() == TsyPixelFormat::YUV10
               ? samplesOfV210(picture.data(), decoder.width(), decoder.height(), decoder.pitch())
               : samplesOf2vuy(picture.data(), decoder.width(), decoder.height(), decoder.pitch());
}

} // namespace

TEST(TessarayJ2KDecoder, DecodesFfmpegCodestreamsAsFfmpegDoes)
{
    struct Case {
        const char* name;
        bool tenBit;
        int fields;
    };
    for (const Case& c : {Case{"8-bit frame", false, 1}, Case{"10-bit frame", true, 1},
                          Case{"10-bit fields", true, 2}, Case{"8-bit fields", false, 2}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const int height = 576;
        const J2kFixture fixture = makeFixture(folder, height, c.tenBit, c.fields);
        TessarayJ2KDecoder decoder(kWidth, height, c.tenBit ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8);
        std::vector<uint8_t> picture(decoder.frameSize());
        ASSERT_EQ(decoder.open(), TSY_OK);
        ASSERT_EQ(decoder.decode(fixture.frame.data(), fixture.frame.size(), picture.data()), TSY_OK);
        // One code value of difference passes: 512 against 513 is accepted, 512 against 514 is
        // not.
        EXPECT_LE(maxSampleDifference(samplesOf(decoder, picture), fixture.reference), 1);
    }
}

TEST(TessarayJ2KDecoder, ADamagedOrMisfittingFrameFails)
{
    TempFolder folder;
    const J2kFixture fixture = makeFixture(folder, 576, true, 2);
    const std::vector<uint8_t>& frame = fixture.frame;
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
        int32_t height;
    };
    std::vector<uint8_t> threeFields = frame;
    // The appended bytes begin with the first field's codestream header, so a third codestream
    // starts behind the two that the picture has room for.
    threeFields.insert(threeFields.end(), frame.begin(), frame.begin() + ptrdiff_t(frame.size() / 2));
    std::vector<uint8_t> notACodestream(4000, 0);
    std::copy_n("\xFF\xD8\xFF\xE0", 4, notACodestream.begin());
    // A height of 486 in two fields needs 243 lines a codestream, while these carry 288.
    std::vector<Case> cases{
        {"truncated", {frame.begin(), frame.begin() + ptrdiff_t(frame.size() / 4)}, 576},
        {"fields for another height", frame, 486},
        {"three codestreams", threeFields, 576},
        {"not a codestream", notACodestream, 576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayJ2KDecoder decoder(kWidth, c.height, TsyPixelFormat::YUV10);
        std::vector<uint8_t> picture(decoder.frameSize());
        EXPECT_EQ(decoder.decode(c.frame.data(), c.frame.size(), picture.data()), TSY_E_DECODER_DECODE);
    }
    // Flipped bits inside the coded data may go unnoticed, but never past the picture.
    std::vector<uint8_t> flipped = frame;
    // Starting at 200 leaves the beginning of the first codestream as coded; 0x24 inverts bits 2
    // and 5 of every 97th byte from there.
    for (size_t at = 200; at < flipped.size(); at += 97)
        flipped[at] ^= 0x24;
    TessarayJ2KDecoder decoder(kWidth, 576, TsyPixelFormat::YUV10);
    std::vector<uint8_t> picture(decoder.frameSize());
    // The result is ignored because either outcome is allowed. The buffer is exactly frameSize()
    // bytes, so a write past the picture would leave the allocation, which a memory checker can
    // report.
    decoder.decode(flipped.data(), flipped.size(), picture.data());
}
