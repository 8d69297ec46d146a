// DVCPRO frames decoded through the media toolkit: the descriptions the decoder hands it, its
// slots, and pictures compared with ffmpeg's own decode.

#include "decode/TessarayAMTDVDecoder.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// One raster with the values its descriptions must contain. uncompressedFormat is looked up inside
// the format element and root directly under the document's root, both in the uncompressed
// description; compressionType belongs to the compressed one.
struct DescriptionCase {
    int32_t width, height;
    // A code, not a number of frames per second: 6 is expected to read as 29.97 at 1080 lines but
    // as 59.94 at 720.
    TessarayFramerate_t rate;
    TessarayPixelFormat_t format;
    uint64_t frameSize;
    const char* compressionType;
    std::vector<std::pair<const char*, const char*>> uncompressedFormat;
    std::vector<std::pair<const char*, const char*>> root;
};

TEST(TessarayAMTDVDecoder, DescriptionsFollowTheDecodersRaster)
{
    // storedHeight counts the lines of one field for the interlaced rasters, 1080 / 2 = 540 and
    // 576 / 2 = 288, and the whole frame for progressive 720. The 480-line raster expects 243,
    // half of 486, which is more than its coded lines.
    const DescriptionCase cases[] = {
        {1920, 1080, 6, TsyPixelFormat::YUV10, 480000, "Avid::DVCPRO::100",
         {{"signalStandard", "SS_274M_I"}, {"componentDataFormat", "CT_10Bit_2_8"},
          {"bufferFieldOrder", "BFO_Merged_F1_First"}, {"colorSpace", "CS_YCbCr_709"}},
         {{"framesPerSecond", "29.97"}, {"storedHeight", "540"}, {"storedWidth", "1920"}}},
        {1280, 720, 6, TsyPixelFormat::YUV10, 480000, "Avid::DVCPRO::100",
         {{"signalStandard", "SS_296M_P"}, {"bufferFieldOrder", "BFO_Progressive"}},
         {{"framesPerSecond", "59.94"}, {"storedHeight", "720"}}},
        {720, 480, 3, TsyPixelFormat::YUV8, 240000, "Avid::DVCPRO::50",
         {{"signalStandard", "SS_525_60_I"}, {"componentDataFormat", "CT_UCHAR"},
          {"bufferFieldOrder", "BFO_Merged_F2_First"}, {"colorSpace", "CS_YCbCr_601"}},
         {{"framesPerSecond", "29.97"}, {"storedHeight", "243"}, {"storedWidth", "720"}}},
        {720, 576, 2, TsyPixelFormat::YUV8, 144000, "Avid::DVCPRO::25",
         {{"signalStandard", "SS_625_50_I"}, {"rasterGeometry", "RGT_SignalStandard"}},
         {{"storedHeight", "288"}, {"audioBits", "24"}, {"timecode", "00:00:00:00"}}},
    };
    for (const DescriptionCase& c : cases) {
        // The decoder is not opened: the descriptions follow from the constructor's arguments and
        // the frame size alone.
        TessarayAMTDVDecoder decoder(c.width, c.height, c.rate, c.format);
        pugi::xml_document compressed, uncompressed;
        // The flag selects the compressed or the uncompressed description. Text that does not
        // parse as XML ends the test here.
        ASSERT_TRUE(compressed.load_string(decoder.buildAmtMediaAttributes(true, c.frameSize).c_str()));
        ASSERT_TRUE(uncompressed.load_string(decoder.buildAmtMediaAttributes(false, c.frameSize).c_str()));
        // In pugixml a missing element gives an empty node whose value is an empty string, so an
        // absent name shows up below as a mismatch and not as a crash.
        const pugi::xml_node compressedRoot = compressed.child("AmtMediaAttributes");
        const pugi::xml_node uncompressedRoot = uncompressed.child("AmtMediaAttributes");
        EXPECT_STREQ(compressedRoot.child("format").child_value("mediaFormat"), "Compressed");
        EXPECT_STREQ(compressedRoot.child("format").child_value("compressionType"), c.compressionType) << c.width;
        EXPECT_FALSE(compressedRoot.child("format").child("colorSpace"));
        EXPECT_STREQ(uncompressedRoot.child("format").child_value("mediaFormat"), "Uncompressed");
        // Only the listed names are compared; other elements of the description may change without
        // failing this test.
        for (const auto& [name, value] : c.uncompressedFormat)
            EXPECT_STREQ(uncompressedRoot.child("format").child_value(name), value) << c.width << " " << name;
        for (const auto& [name, value] : c.root)
            EXPECT_STREQ(uncompressedRoot.child_value(name), value) << c.width << " " << name;
        EXPECT_TRUE(uncompressedRoot.child("extendedAttributes"));
    }
}

// DV frames of a moving picture as ffmpeg codes them, and ffmpeg's decode of them stretched to
// the decoder's raster as 10-bit planes.
struct DvFrames {
    // Stays empty when ffmpeg fails or its output has an unexpected size, which is why callers
    // check the count first.
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<uint16_t>> reference; // Y, Cb, Cr planes a frame
};

// size is the raster that is coded, while width and height are the raster the decoder delivers.
// DVCPRO HD stores fewer pixels a line than it shows, for instance 1280 for 1920, so the reference
// has to be stretched before it can be compared.
DvFrames makeDvFrames(const std::string& size, const std::string& rate, int32_t width, int32_t height, int count)
{
    TempFolder folder;
    const std::string mxf = folder / "v.mxf";
    DvFrames out;
    if (runQuietly("ffmpeg -nostdin -y -f lavfi -i " + shellQuote("testsrc2=size=" + size + ":rate=" + rate +
                                                                  ",noise=alls=20:allf=t") +
                   " -frames:v " + std::to_string(count) + " -c:v dvvideo -pix_fmt yuv422p -flags +ildct" +
                   " -f mxf_opatom " + shellQuote(mxf)) != 0)
        return out;
    // Copying the stream takes the DV frames out of the MXF file without coding them again, so
    // they are the very frames that the reference below is decoded from.
    const std::string dv =
        runTool("ffmpeg -nostdin -v error -i " + shellQuote(mxf) + " -c:v copy -f rawvideo -");
    const std::string raw = runTool("ffmpeg -nostdin -v error -i " + shellQuote(mxf) + " -vf scale=" +
                                    std::to_string(width) + ":" + std::to_string(height) +
                                    ":flags=bilinear -pix_fmt yuv422p10le -f rawvideo -");
    // Relies on all coded frames having the same size, so the total divided by the count gives
    // each frame's place.
    const size_t frameBytes = dv.size() / size_t(count);
    // Luma has width x height samples and the two chroma planes half as many each, twice the luma
    // in all: 4147200 samples for 1920x1080.
    const size_t planeSamples = size_t(width) * size_t(height) * 2;
    // Two bytes a sample. The check also keeps the copies below inside raw when ffmpeg delivers
    // fewer pictures than asked for.
    if (raw.size() != planeSamples * 2 * size_t(count))
        return out;
    for (int i = 0; i < count; ++i) {
        out.frames.emplace_back(dv.begin() + ptrdiff_t(frameBytes * size_t(i)),
                                dv.begin() + ptrdiff_t(frameBytes * size_t(i + 1)));
        std::vector<uint16_t> planes(planeSamples);
        // The bytes are little-endian 16-bit samples, so a plain copy gives the right values on a
        // little-endian machine.
        std::memcpy(planes.data(), raw.data() + planeSamples * 2 * size_t(i), planeSamples * 2);
        out.reference.push_back(std::move(planes));
    }
    return out;
}

// PSNR in dB of a v210 picture against Y, Cb, Cr planes of 10-bit samples.
double psnrOfV210(const std::vector<uint8_t>& v210, uint32_t pitch, int32_t width, int32_t height,
                  const std::vector<uint16_t>& planes)
{
    const uint16_t* luma = planes.data();
    const uint16_t* cb = luma + size_t(width) * size_t(height);
    const uint16_t* cr = cb + size_t(width) * size_t(height) / 2;
    double squares = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = v210.data() + size_t(y) * pitch;
        for (int32_t i = 0; i < width * 2; ++i) {
            // v210 keeps three 10-bit samples in each little-endian 32-bit word, from the low bits
            // up. Sample 7 of a line is therefore in word 2, shifted by 10.
            const uint8_t* word = row + (i / 3) * 4;
            const uint32_t value = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16
                                   | uint32_t(word[3]) << 24;
            const int32_t sample = int32_t((value >> (10 * (i % 3))) & 0x3FF);
            const size_t x = size_t(i / 2);
            const size_t chroma = size_t(y) * size_t(width / 2) + size_t(i / 4);
            // Samples run Cb Y Cr Y, so odd ones are luma and even ones alternate between the
            // chroma planes. Sample 7 is luma at x = 3; sample 6 is the Cr value at index 1 of its
            // line.
            const int32_t expected = i % 2 ? luma[size_t(y) * size_t(width) + x] : i % 4 == 0 ? cb[chroma] : cr[chroma];
            squares += double(sample - expected) * double(sample - expected);
        }
    }
    const double mse = squares / (double(width) * height * 2);
    // Equal pictures have no error to divide by, so a fixed 200 dB stands for a perfect match.
    return mse == 0 ? 200.0 : 10 * std::log10(1023.0 * 1023.0 / mse);
}

TEST(TessarayAMTDVDecoder, DvcProHdMatchesFfmpegsDecode)
{
    struct Case {
        const char* size;
        const char* rate;
        int32_t width, height;
        TessarayFramerate_t code;
    };
    for (const Case& c : {Case{"1280x1080", "30000/1001", 1920, 1080, 6}, Case{"960x720", "60000/1001", 1280, 720, 6}}) {
        const DvFrames dv = makeDvFrames(c.size, c.rate, c.width, c.height, 2);
        ASSERT_EQ(dv.frames.size(), 2u) << c.size;
        TessarayAMTDVDecoder decoder(c.width, c.height, c.code, TsyPixelFormat::YUV10);
        ASSERT_EQ(decoder.open(), TSY_OK);
        std::vector<uint8_t> picture(decoder.frameSize());
        for (size_t i = 0; i < dv.frames.size(); ++i) {
            ASSERT_EQ(decoder.decode(dv.frames[i].data(), dv.frames[i].size(), picture.data()), TSY_OK);
            // 60 dB allows a mean squared error of about 1.05, roughly one 10-bit code value a
            // sample. That leaves room for differences between the two ways of stretching the
            // lines.
            EXPECT_GE(psnrOfV210(picture, decoder.pitch(), c.width, c.height, dv.reference[i]), 60.0)
                << c.size << " frame " << i;
        }
        // A damaged frame is a failure, never the last picture again.
        std::vector<uint8_t> damaged(dv.frames[0].begin(), dv.frames[0].begin() + 1000);
        // The buffer still holds the last good picture at this point, so the returned code is what
        // tells the caller that nothing new arrived.
        EXPECT_NE(decoder.decode(damaged.data(), damaged.size(), picture.data()), TSY_OK);
        decoder.close();
    }
}

// An 8-bit decoder copies the picture as it is: the 480 coded lines of NTSC DVCPRO 50, whatever
// lines the toolkit adds above them.
TEST(TessarayAMTDVDecoder, DvcPro50ArrivesAsFfmpegDecodesIt)
{
    TempFolder folder;
    const std::string dv = folder / "ntsc.dv";
    // Written as a raw DV file, so the whole file is the one frame and needs no unpacking.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -y -f lavfi -i " +
                         shellQuote("testsrc2=size=720x480:rate=30000/1001,noise=alls=20:allf=t") +
                         " -frames:v 1 -c:v dvvideo -pix_fmt yuv422p -f dv " + shellQuote(dv)),
              0);
    const std::vector<uint8_t> frame = readFileBytes(dv);
    ASSERT_EQ(frame.size(), 240000u);
    const std::string expected =
        runTool("ffmpeg -nostdin -v error -i " + shellQuote(dv) + " -pix_fmt uyvy422 -f rawvideo -");
    TessarayAMTDVDecoder decoder(720, 480, 3, TsyPixelFormat::YUV8);
    ASSERT_EQ(decoder.open(), TSY_OK);
    std::vector<uint8_t> picture(decoder.frameSize());
    ASSERT_EQ(decoder.decode(frame.data(), frame.size(), picture.data()), TSY_OK);
    // Must come before the comparison, which walks expected for as many bytes as picture has.
    ASSERT_EQ(expected.size(), picture.size());
    // The tool's output is a string and char may be signed: a byte of 200 could read as -56, hence
    // the cast. Unlike the HD test this one demands equal bytes, as nothing is scaled.
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), expected.begin(),
                           [](uint8_t a, char b) { return a == uint8_t(b); }));
}

// The 33rd decoder takes the first one's slot; the two still decode side by side, each into its
// own destination.
TEST(TessarayAMTDVDecoder, DecodersSharingASlotDecodeTogether)
{
    std::vector<std::unique_ptr<TessarayAMTDVDecoder>> decoders;
    // The <= makes one decoder more than there are slots. All of them stay alive in the vector, so
    // no slot is given back before the last one opens.
    for (int i = 0; i <= TessarayAMTDVDecoder::kSlotCount; ++i) {
        decoders.push_back(std::make_unique<TessarayAMTDVDecoder>(1920, 1080, 6, TsyPixelFormat::YUV10));
        ASSERT_EQ(decoders.back()->open(), TSY_OK);
    }
    TessarayAMTDVDecoder& first = *decoders.front();
    TessarayAMTDVDecoder& shared = *decoders.back();
    EXPECT_EQ(shared.slot(), first.slot());
    EXPECT_NE(decoders[1]->slot(), first.slot());

    const DvFrames dv = makeDvFrames("1280x1080", "30000/1001", 1920, 1080, 2);
    ASSERT_EQ(dv.frames.size(), 2u);
    // Both frames are first decoded one at a time, so the threaded passes are measured against
    // what the same decoder type produces undisturbed.
    std::vector<uint8_t> expected[2];
    for (int i = 0; i < 2; ++i) {
        expected[i].resize(first.frameSize());
        ASSERT_EQ(first.decode(dv.frames[size_t(i)].data(), dv.frames[size_t(i)].size(), expected[i].data()), TSY_OK);
    }
    // Each thread writes only the element of its own frame, so no lock is needed; the results are
    // read after the join.
    bool same[2] = {true, true};
    auto run = [&](TessarayAMTDVDecoder& decoder, int frame) {
        std::vector<uint8_t> picture(decoder.frameSize());
        for (int pass = 0; pass < 6; ++pass) {
            // Clearing the picture before each pass keeps the previous pass's result from hiding a
            // decode that wrote nothing.
            std::fill(picture.begin(), picture.end(), 0);
            const bool decoded = decoder.decode(dv.frames[size_t(frame)].data(), dv.frames[size_t(frame)].size(),
                                                picture.data()) == TSY_OK;
            same[frame] = same[frame] && decoded && picture == expected[frame];
        }
    };
    // std::ref is needed because std::thread copies its arguments, while run takes the decoder by
    // reference. Frame 1 runs on the new thread and frame 0 on this one, so a picture delivered to
    // the wrong destination would not match.
    std::thread other(run, std::ref(shared), 1);
    run(first, 0);
    other.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
}

} // namespace
