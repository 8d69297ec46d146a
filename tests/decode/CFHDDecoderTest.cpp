/*
 * Decodes CineForm samples with the mono and stereo decoders and holds the pictures to FFmpeg's
 * decode of the same coded picture, within one code per sample. FFmpeg draws the noisy source,
 * which is then coded, and both decodes are flattened into lists of samples in the same order so
 * that they can be compared one by one. Decoders have to be opened before they decode, and
 * metadata can be read once a sample has been given to them. Further tests cover metadata answers
 * and damaged or misfitting input.
 */
#include "decode/TessarayCFHD3DMuxDecoder.h"
#include "decode/TessarayCFHDDecoder.h"

#include "codec/CfhdSystemTags.h"
#include "encode/TessarayCFHD3DMuxEncoder.h"
#include "encode/TessarayCFHDEncoder.h"

#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/LogCapture.h"
#include "../support/PictureSamples.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <utility>

namespace {


constexpr int kCfhdWidth = 720, kCfhdHeight = 576;
// Only handed to the encoders; no expectation reads it back.
const TessarayGuid kGuid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A moving, noisy 720x576 picture in one of the encoder's input layouts (FFmpeg's uyvy422, v210
// or r210 raw output), frame `frame` of the sequence.
std::vector<uint8_t> noisyPicture(const std::string& codecOptions, int frame)
{
    TempFolder folder;
    const std::string path = folder / "picture.raw";
    // Appended piece by piece: g++ 12 at -O3 takes a chain of additions to a number's text for
    // an overrun.
    std::string command = "ffmpeg -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' "
                          "-vf 'select=eq(n\\,";
    // select counts frames from 0, so 3 keeps the fourth frame. The backslash before the comma
    // stops ffmpeg from taking it as the end of the filter, and the single quotes bring it through
    // the shell.
    command += std::to_string(frame);
    command += ")' -frames:v 1 " + codecOptions + " -f rawvideo " + shellQuote(path);
    EXPECT_EQ(runQuietly(command), 0);
    return readFileBytes(path);
}

using Tags = std::vector<std::pair<uint32_t, std::vector<uint8_t>>>;

// One sample coded by the CineForm library with the given metadata tuples.
std::vector<uint8_t> codeSample(const std::vector<uint8_t>& picture, uint32_t inputFormat, const Tags& tags)
{
    // r210 input is coded as RGB 4:4:4 and all other input as YUV 4:2:2. This choice decides which
    // branch ffmpegDecode takes when it reads the sample back.
    const bool rgb = inputFormat == fourCC("r210");
    CFHD_EncoderRef encoder = nullptr;
    CFHD_MetadataRef metadata = nullptr;
    EXPECT_EQ(CFHD_OpenEncoder(&encoder), CFHD_ERROR_OKAY);
    EXPECT_EQ(CFHD_PrepareToEncode(encoder, kCfhdWidth, kCfhdHeight, inputFormat,
                                   rgb ? CFHD_ENCODED_FORMAT_RGB_444 : CFHD_ENCODED_FORMAT_YUV_422, 0, 4),
              CFHD_ERROR_OKAY);
    EXPECT_EQ(CFHD_MetadataOpen(&metadata), CFHD_ERROR_OKAY);
    for (const auto& [tag, value] : tags)
        CFHD_MetadataAdd(metadata, tag, CFHD_METADATA_TYPE_UINT8, value.size(), value.data(), false);
    // The tuples have to be attached before the sample is encoded, since they travel inside the
    // sample itself.
    CFHD_MetadataAttach(encoder, metadata);
    // The pitch comes from the file's size, so any padding ffmpeg puts at the end of a line is
    // counted in. A v210 picture has 1105920 bytes, and over 576 lines that is 1920 bytes a line.
    const int32_t pitch = int32_t(picture.size() / kCfhdHeight);
    EXPECT_EQ(CFHD_EncodeSample(encoder, picture.data(), pitch), CFHD_ERROR_OKAY);
    const void* data = nullptr;
    size_t size = 0;
    EXPECT_EQ(CFHD_GetSampleData(encoder, &data, &size), CFHD_ERROR_OKAY);
    // The data belongs to the encoder, so it is copied out before the encoder is closed.
    std::vector<uint8_t> sample(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    CFHD_MetadataClose(metadata);
    CFHD_CloseEncoder(encoder);
    return sample;
}

// FFmpeg's own decode of a sample: 4:2:2 samples in the order Cb Y Cr Y, or R G B per pixel,
// brought to `bits` bits.
std::vector<uint16_t> ffmpegDecode(const std::vector<uint8_t>& sample, int bits)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CFHD);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<uint16_t> samples;
    // av_new_packet also allocates the padding that libavcodec requires behind the coded bytes,
    // which is why the sample is copied into a packet instead of being pointed at. If any step
    // fails, the function returns an empty list.
    if (avcodec_open2(context, codec, nullptr) == 0 && av_new_packet(packet, int(sample.size())) == 0) {
        std::memcpy(packet->data, sample.data(), sample.size());
        if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, frame) == 0) {
            const bool rgb = frame->format != AV_PIX_FMT_YUV422P10;
            // FFmpeg decodes CineForm RGB to 12 bits and 4:2:2 to 10. RGB brought to 10 bits is
            // shifted by 2, 4:2:2 at 10 bits stays as it is, and 4:2:2 brought to 8 bits is
            // shifted by 2, so 943 becomes 235. The shift cuts off instead of rounding, one reason
            // why callers allow a difference of one code.
            const int shift = (rgb ? 12 : 10) - bits;
            auto at = [&](int plane, int x, int y) {
                // linesize counts bytes, so the line offset is added before the cast to 16-bit
                // samples.
                return uint16_t(reinterpret_cast<const uint16_t*>(frame->data[plane] + y * frame->linesize[plane])[x]
                                >> shift);
            };
            for (int y = 0; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x) {
                    // FFmpeg's planar RGB holds G, B, R in planes 0, 1, 2, hence the order 2, 0,
                    // 1. In 4:2:2 two pixels share one Cb and one Cr: an even x emits Cb and an
                    // odd x emits Cr, each followed by its own luma. For x = 5 that is Cr sample
                    // 2, then Y sample 5.
                    if (rgb)
                        samples.insert(samples.end(), {at(2, x, y), at(0, x, y), at(1, x, y)});
                    else
                        samples.insert(samples.end(), {at(x % 2 ? 2 : 1, x / 2, y), at(0, x, y)});
                }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return samples;
}

// Gives R, G, B for each pixel, the order ffmpegDecode uses for RGB, and steps by pitch so that
// padding at the end of a line is left out.
std::vector<uint16_t> samplesOfR210(const uint8_t* picture, int width, int height, size_t pitch)
{
    std::vector<uint16_t> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = picture + size_t(y) * pitch + 4 * size_t(x);
            // An r210 pixel is one big-endian word with two unused bits on top, then ten bits each
            // of R, G and B. The bytes 3F F0 00 00 make 0x3FF00000, which is R 1023, G 0, B 0.
            const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            samples.insert(samples.end(), {uint16_t(word >> 20 & 0x3FF), uint16_t(word >> 10 & 0x3FF),
                                           uint16_t(word & 0x3FF)});
        }
    return samples;
}

// The samples of a picture in the layout `format` at the decodes' pitch (rounded up to 16).
std::vector<uint16_t> samplesOf(CineFormPixelFormat format, const uint8_t* picture)
{
    // A line of 1440 bytes is a multiple of 16 already and stays as it is; one of 1441 would
    // become 1456. Reading with any other pitch than the decoder wrote with would shift each line
    // against the one above.
    const size_t pitch = size_t(getPitch(format, kCfhdWidth) + 15) / 16 * 16;
    switch (format) {
    case CineFormPixelFormat::YUV8: return samplesOf2vuy(picture, kCfhdWidth, kCfhdHeight, pitch);
    case CineFormPixelFormat::YUV10: return samplesOfV210(picture, kCfhdWidth, kCfhdHeight, pitch);
    default: return samplesOfR210(picture, kCfhdWidth, kCfhdHeight, pitch);
    }
}

Tags recordedIn(TessarayPixelFormat_t format)
{
    // The tag's value is a single byte holding the format's number. The decoder chooses its output
    // layout by it: the sample without this tag in the next test comes out as YUV8 although YUV10
    // is asked for.
    return {{cfhd::kRecordedFormatTag, {uint8_t(format)}}};
}

} // namespace

TEST(TessarayCFHDDecoder, DecodesSamplesAsFfmpegDoesInTheRecordedFormat)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> sample;
        // What the decoder is asked for; `expected` is the layout the picture really arrives in.
        // They differ only for the sample that carries no recorded format.
        TessarayPixelFormat_t pixelFormat;
        CineFormPixelFormat expected;
    };
    TempFolder folder;
    const std::string ffmpegSample = folder / "ffmpeg.cfhd";
    ASSERT_EQ(runQuietly("ffmpeg -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' "
                         "-frames:v 1 -pix_fmt yuv422p10le -c:v cfhd -f rawvideo "
                         + shellQuote(ffmpegSample)),
              0);
    const std::vector<Case> cases{
        {"v210 recording", codeSample(noisyPicture("-c:v v210", 3), fourCC("v210"), recordedIn(TsyPixelFormat::YUV10)),
         TsyPixelFormat::YUV10, CineFormPixelFormat::YUV10},
        {"2vuy recording", codeSample(noisyPicture("-pix_fmt uyvy422", 4), fourCC("2vuy"), recordedIn(TsyPixelFormat::YUV8)),
         TsyPixelFormat::YUV8, CineFormPixelFormat::YUV8},
        {"r210 recording", codeSample(noisyPicture("-c:v r210", 5), fourCC("r210"), recordedIn(TsyPixelFormat::RGB10)),
         TsyPixelFormat::RGB10, CineFormPixelFormat::RGB10},
        {"FFmpeg's sample, not recorded here", readFileBytes(ffmpegSample), TsyPixelFormat::YUV10,
         CineFormPixelFormat::YUV8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayCFHDDecoder decoder(kCfhdWidth, kCfhdHeight, c.pixelFormat, 1);
        ASSERT_EQ(decoder.open(), TSY_OK);
        // Sized before the decoder has seen a sample, so the buffer follows the format asked for
        // and not the one the sample turns out to give.
        std::vector<uint8_t> picture(decoder.frameSize());
        LogCapture log;
        ASSERT_EQ(decoder.decode(c.sample.data(), c.sample.size(), picture.data()), TSY_OK);
        // The message is expected exactly where the decoder falls back to 8 bits without having
        // been asked for them. The 2vuy recording comes out as YUV8 too, but as requested, so it
        // must log nothing.
        EXPECT_EQ(log.text().find("file not recorded here") != std::string::npos,
                  c.expected == CineFormPixelFormat::YUV8 && c.pixelFormat != TsyPixelFormat::YUV8);
        EXPECT_EQ(decoder.getNumChannels(), 1);
        const int bits = c.expected == CineFormPixelFormat::YUV8 ? 8 : 10;
        EXPECT_LE(maxSampleDifference(samplesOf(c.expected, picture.data()), ffmpegDecode(c.sample, bits)), 1);
        EXPECT_EQ(decoder.framesDecoded(), 1u);
    }
}

TEST(TessarayCFHDDecoder, AnswersTheSamplesTimecodeAndGpsPosition)
{
    const float longitude = 2.35f, latitude = 48.85f;
    // The position goes into the tag as the float's four raw bytes, so it must come back bit for
    // bit.
    auto bytesOf = [](float value) {
        std::vector<uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    };
    const std::string timecode = "10:00:01:02";
    const Tags tags{{cfhd::kTimecodeTag, {timecode.begin(), timecode.end()}},
                    {cfhd::kLongitudeTag, bytesOf(longitude)},
                    {cfhd::kLatitudeTag, bytesOf(latitude)}};
    const std::vector<uint8_t> sample = codeSample(noisyPicture("-pix_fmt uyvy422", 0), fourCC("2vuy"), tags);
    TessarayCFHDDecoder decoder(kCfhdWidth, kCfhdHeight, TsyPixelFormat::YUV8, 1);
    std::string text;
    uint32_t value = 0;
    EXPECT_EQ(decoder.decode(sample.data(), sample.size(), nullptr), TSY_E_DECODER_NOT_OPEN);
    ASSERT_EQ(decoder.open(), TSY_OK);
    // An open decoder has no metadata until a sample has been through decode, and this is a
    // different answer from the one for an unknown type.
    EXPECT_EQ(decoder.getStringMetadata(kDecoderMetadataTimecode, text), TSY_E_DECODER_NO_METADATA);
    ASSERT_EQ(decoder.decode(sample.data(), sample.size(), nullptr), TSY_OK); // sets up and reads the metadata only
    EXPECT_EQ(decoder.framesDecoded(), 0u);

    EXPECT_EQ(decoder.getStringMetadata(kDecoderMetadataTimecode, text), TSY_OK);
    EXPECT_EQ(text, timecode);
    struct Case {
        int32_t type;
        TessarayResult result;
        float expected;
    };
    // Altitude is a known type that the sample lacks, the timecode is text and so the wrong kind
    // for a number, and 5 is no type at all. Each has its own error.
    for (const Case& c : {Case{kDecoderMetadataLongitude, TSY_OK, longitude},
                          Case{kDecoderMetadataLatitude, TSY_OK, latitude},
                          Case{kDecoderMetadataAltitude, TSY_E_DECODER_NO_METADATA, 0},
                          Case{kDecoderMetadataTimecode, TSY_E_DECODER_METADATA_KIND, 0},
                          Case{5, TSY_E_DECODER_METADATA_TYPE, 0}}) {
        SCOPED_TRACE(c.type);
        // Without this reset the altitude case would still hold the latitude's bits, and a failing
        // call could not be shown to leave the value alone.
        value = 0;
        EXPECT_EQ(decoder.getIntMetadata(c.type, value), c.result);
        float decoded = 0;
        // getIntMetadata answers the float's bit pattern in an integer, so the bits are copied and
        // not converted. Nothing is computed on the way, which is why exact equality holds below.
        std::memcpy(&decoded, &value, 4);
        EXPECT_EQ(decoded, c.expected);
    }
    EXPECT_EQ(decoder.getStringMetadata(kDecoderMetadataLatitude, text), TSY_E_DECODER_METADATA_KIND);
    EXPECT_EQ(decoder.getStringMetadata(0, text), TSY_E_DECODER_METADATA_TYPE);
    EXPECT_EQ(decoder.close(), TSY_OK);
    EXPECT_EQ(decoder.decode(sample.data(), sample.size(), nullptr), TSY_E_DECODER_NOT_OPEN);
}

// Both eyes of a stereo sample recorded in YUV10 come out in 2vuy, each as FFmpeg decodes that
// eye's own sample.
TEST(TessarayCFHD3DMuxDecoder, DecodesEachEyeIntoItsPicture)
{
    // Frames 1 and 9 of the moving picture, so that the eyes differ.
    std::vector<uint8_t> left = noisyPicture("-c:v v210", 1), right = noisyPicture("-c:v v210", 9);
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayCFHD3DMuxEncoder stereoEncoder(TsyResolution::PAL, TsyPixelFormat::YUV10, 3, kGuid, 25,
                                           {.interlaced = true, .fractionalRate = true});
    ASSERT_TRUE(stereoEncoder.open(false));
    auto input = std::make_shared<TessarayStereoVideoFrameBuffer>(left.data(), right.data(), kCfhdHeight,
                                                                  uint32_t(left.size() / kCfhdHeight), nullptr, nullptr,
                                                                  false, allocator);
    // Starts without memory of its own; the coded sample is in it after encode, with its length in
    // `size`.
    TessarayFrameBuffer coded(nullptr, 0, nullptr, false, allocator);
    uint32_t size = 0;
    ASSERT_EQ(stereoEncoder.encode(input, coded, size, 0, "00:00:00:00", 0), 1);
    // Each eye alone, coded the same way, for the references.
    std::vector<std::vector<uint16_t>> references;
    for (const std::vector<uint8_t>* eye : {&left, &right}) {
        TessarayCFHDEncoder encoder(TsyResolution::PAL, TsyPixelFormat::YUV10, 3, kGuid, 25,
                                    {.interlaced = true, .fractionalRate = true});
        ASSERT_TRUE(encoder.open(false));
        TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
        uint32_t eyeSize = 0;
        ASSERT_EQ(encoder.encodeRaw(eye->data(), output, eyeSize, 0, "00:00:00:00", 0), 1);
        // Eight bits, because the stereo decoder's pictures are compared as 2vuy although YUV10
        // was requested.
        references.push_back(ffmpegDecode({output.data(), output.data() + eyeSize}, 8));
    }
    // If the eyes were equal, swapped eyes or one eye decoded twice would pass unnoticed.
    ASSERT_NE(references[0], references[1]);

    TessarayCFHD3DMuxDecoder decoder(kCfhdWidth, kCfhdHeight, TsyPixelFormat::YUV10);
    ASSERT_EQ(decoder.open(), TSY_OK);
    std::vector<uint8_t> leftPicture(decoder.frameSize()), rightPicture(decoder.frameSize());
    TessarayFrameBuffer source(coded.data(), size, nullptr, false, nullptr);
    TessarayStereoVideoFrameBuffer destination(leftPicture.data(), rightPicture.data(), kCfhdHeight, decoder.pitch(),
                                               nullptr, nullptr, false, nullptr);
    // The first round sets the decoder up from the sample; the second goes through the decoder as
    // it was left by the first.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(decoder.decodeFrame(source, destination), TSY_OK);
        EXPECT_EQ(decoder.getNumChannels(), 2);
        EXPECT_LE(maxSampleDifference(samplesOf(CineFormPixelFormat::YUV8, leftPicture.data()), references[0]), 1);
        EXPECT_LE(maxSampleDifference(samplesOf(CineFormPixelFormat::YUV8, rightPicture.data()), references[1]), 1);
    }
    // A stereo sample needs two pictures to go to, so a mono buffer and the plain pointer below
    // are both refused.
    TessarayVideoFrameBuffer mono(leftPicture.data(), kCfhdHeight, decoder.pitch(), nullptr, false, nullptr);
    EXPECT_EQ(decoder.decodeFrame(source, mono), TSY_E_FAIL);
    EXPECT_EQ(decoder.decode(coded.data(), size, leftPicture.data()), TSY_E_FAIL);
    EXPECT_EQ(decoder.close(), TSY_OK);
    EXPECT_EQ(decoder.close(), TSY_OK);
}

TEST(TessarayCFHDDecoder, ADamagedOrMisfittingSampleFails)
{
    const std::vector<uint8_t> sample =
        codeSample(noisyPicture("-c:v v210", 2), fourCC("v210"), recordedIn(TsyPixelFormat::YUV10));
    std::vector<uint8_t> flipped = sample;
    // The first 300 bytes stay whole; from there two bits are flipped in one byte out of every
    // 211.
    for (size_t at = 300; at < flipped.size(); at += 211)
        flipped[at] ^= 0x41;
    struct Case {
        const char* name;
        std::vector<uint8_t> first, second; // the second is given to a decoder the first set up
        int32_t width, height;
        TessarayResult firstResult, secondResult;
    };
    // The order within a case matters. The truncated sample meets a decoder that a good one has
    // set up, so it fails in decoding and not in opening. The bytes that are no sample fail at
    // set-up, and the good sample after them must still decode. A 720x576 sample is refused by a
    // 640x480 decoder both times.
    const std::vector<Case> cases{
        {"truncated", sample, {sample.begin(), sample.begin() + ptrdiff_t(sample.size() / 3)}, kCfhdWidth, kCfhdHeight,
         TSY_OK, TSY_E_DECODER_DECODE},
        {"not a sample", std::vector<uint8_t>(3000, 0x33), sample, kCfhdWidth, kCfhdHeight, TSY_E_DECODER_OPEN, TSY_OK},
        {"larger than the decoder", sample, sample, 640, 480, TSY_E_DECODER_OPEN, TSY_E_DECODER_OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayCFHDDecoder decoder(c.width, c.height, TsyPixelFormat::YUV10, 1);
        ASSERT_EQ(decoder.open(), TSY_OK);
        std::vector<uint8_t> picture(decoder.frameSize());
        EXPECT_EQ(decoder.decode(c.first.data(), c.first.size(), picture.data()), c.firstResult);
        EXPECT_EQ(decoder.decode(c.second.data(), c.second.size(), picture.data()), c.secondResult);
    }
    // Flipped bits may go unnoticed by the coding, but never past the picture.
    TessarayCFHDDecoder decoder(kCfhdWidth, kCfhdHeight, TsyPixelFormat::YUV10, 1);
    ASSERT_EQ(decoder.open(), TSY_OK);
    std::vector<uint8_t> picture(decoder.frameSize());
    // The result is left unchecked because either answer is allowed. The buffer has exactly
    // frameSize bytes, so a write beyond the picture leaves the allocation, where a memory checker
    // can see it.
    decoder.decode(flipped.data(), flipped.size(), picture.data());
}
