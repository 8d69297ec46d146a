// The CineForm encoders: samples FFmpeg's cfhd decoder decodes at a stated PSNR with the
// per-frame metadata the readers find, the asynchronous pool's order and full queue, the
// stereo multiplexer's channel tags, and the decoder set-up the readers use.

#include "codec/CfhdDecodeSetup.h"
#include "encode/CfhdStereoMux.h"
#include "encode/TessarayCFHD3DMuxEncoder.h"
#include "encode/TessarayCFHDEncoder.h"
#include "sdk/cfhd/CfhdSample.h"

#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"
#include "utils/GpsPosition.h"
#include "utils/Prefs.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {


// Sixteen different bytes, so that a swapped or shifted byte in the stored GUID changes the
// comparison.
const TessarayGuid kGuid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Raster, GUID, rate and flags are fixed here because the metadata expectations below depend on
// them. The rate 25, for example, has to come back as the TIMB byte 0x19.
std::unique_ptr<TessarayCFHDEncoder> makeEncoder(TessarayPixelFormat_t format, int32_t quality = 3)
{
    return std::make_unique<TessarayCFHDEncoder>(
        TsyResolution::PAL, format, quality, kGuid, 25,
        CFHDStreamFlags{.interlaced = true, .fractionalRate = true, .dropFrame = true});
}

uint16_t tenBitLumaAt(int x, int y)
{
    return uint16_t(64 + ((x * 5 + y * 3) % 800));
}

// A 720x576 picture in the encoder's input layout with the luma pattern above (10-bit values).
std::vector<uint8_t> picture(TessarayPixelFormat_t format)
{
    const int width = 720, height = 576;
    const int pitch = getPitch(format, width);
    // Lines are placed by the pitch and not by the bytes their pixels need, so any padding at the
    // end of a line stays zero.
    std::vector<uint8_t> bytes(size_t(pitch) * height);
    for (int y = 0; y < height; ++y) {
        uint8_t* line = bytes.data() + size_t(y) * size_t(pitch);
        if (format == TsyPixelFormat::YUV8) {
            // Each pixel takes two bytes, chroma first and luma second, with neutral chroma at
            // 128. The shift drops the two low bits of the 10-bit value, so 859 is stored as 214.
            for (int x = 0; x < width; ++x) {
                line[2 * x] = 128;
                line[2 * x + 1] = uint8_t(tenBitLumaAt(x, y) >> 2);
            }
        } else {
            // v210: Cb Y Cr | Y Cb Y | Cr Y Cb | Y Cr Y, chroma at 512.
            for (int x = 0; x < width; x += 6) {
                // Six pixels make twelve samples, packed as four words of three. The width 720 is
                // a multiple of 6, so no group is cut at the end of a line.
                const uint16_t s[12] = {512, tenBitLumaAt(x, y),     512, tenBitLumaAt(x + 1, y),
                                        512, tenBitLumaAt(x + 2, y), 512, tenBitLumaAt(x + 3, y),
                                        512, tenBitLumaAt(x + 4, y), 512, tenBitLumaAt(x + 5, y)};
                for (int w = 0; w < 4; ++w) {
                    // The first sample goes into the low ten bits, the next into bits 10 to 19 and
                    // the third into bits 20 to 29; the top two bits stay zero. The word is copied
                    // in host order, which is the v210 order on a little-endian machine.
                    const uint32_t word = s[3 * w] | uint32_t(s[3 * w + 1]) << 10 | uint32_t(s[3 * w + 2]) << 20;
                    // Each group of six pixels fills 16 bytes. The second word of the second
                    // group, x = 6 and w = 1, lands at byte 20.
                    std::memcpy(line + (x / 6) * 16 + 4 * w, &word, 4);
                }
            }
        }
    }
    return bytes;
}

// The luma PSNR (10-bit) of a sample decoded by FFmpeg's cfhd decoder; -1 when it does not decode.
double decodedPsnr(const uint8_t* sample, size_t size, bool eightBitSource)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CFHD);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double psnr = -1;
    // The sample is copied into a packet of FFmpeg's own because its decoders may read past the
    // end of the data, and av_new_packet adds the padding they need.
    if (avcodec_open2(context, codec, nullptr) == 0 && av_new_packet(packet, int(size)) == 0) {
        std::memcpy(packet->data, sample, size);
        // One packet has to give one frame with no flush. A frame of another size or pixel format
        // leaves the result at -1, which is below every minimum the tests ask for.
        if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, frame) == 0
            && frame->width == 720 && frame->height == 576 && frame->format == AV_PIX_FMT_YUV422P10) {
            double squares = 0;
            for (int y = 0; y < 576; ++y) {
                // The line size counts bytes, so the offset is added before the pointer is cast to
                // 16-bit samples.
                const auto* luma = reinterpret_cast<const uint16_t*>(frame->data[0] + y * frame->linesize[0]);
                for (int x = 0; x < 720; ++x) {
                    // An 8-bit source has already lost the two low bits, so the reference drops
                    // them too: 859 becomes 856. Otherwise the rounding of the input would count
                    // as coding error.
                    const int expected = eightBitSource ? (tenBitLumaAt(x, y) >> 2) << 2 : tenBitLumaAt(x, y);
                    squares += double(luma[x] - expected) * (luma[x] - expected);
                }
            }
            // The peak is the 10-bit maximum, 1023. A mean squared error of 4 gives about 54.2 dB.
            // An exact match would divide by zero, so it is reported as 99.
            psnr = squares == 0 ? 99 : 10 * std::log10(1023.0 * 1023.0 / (squares / (720.0 * 576)));
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return psnr;
}

// Gives the raw bytes of an item, zeros included, since the length comes from the item and not
// from a terminator. The text for a missing tag keeps it distinct from an item of length 0. The
// tag is an array of five characters: four letters and the terminating zero.
std::string metadataText(const std::vector<uint8_t>& sample, const char (&tag)[5])
{
    cfhd::MetadataItem item;
    if (!cfhd::findMetadata(sample.data(), sample.size(), fourCC(tag), item))
        return "<none>";
    return std::string(reinterpret_cast<const char*>(sample.data() + item.dataOffset), item.size);
}

// All ones stands for a missing item and also for one that is not four bytes long, so a stored
// value of 0xFFFFFFFF could not be told apart from a failure.
uint32_t metadataWord(const std::vector<uint8_t>& sample, const char (&tag)[5])
{
    cfhd::MetadataItem item;
    if (!cfhd::findMetadata(sample.data(), sample.size(), fourCC(tag), item) || item.size != 4)
        return 0xFFFFFFFF;
    uint32_t value = 0;
    std::memcpy(&value, sample.data() + item.dataOffset, 4);
    return value;
}

// Encodes one picture and copies the result out, because the output buffer ends with this
// function. A failed call is recorded here without stopping the test; if the size is still 0 then,
// the returned vector is empty, which callers check with ASSERT_FALSE. The time code is the one
// expected under TIMC.
std::vector<uint8_t> encodeSync(TessarayCFHDEncoder& encoder, const std::vector<uint8_t>& input, int32_t frame)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    uint32_t size = 0;
    EXPECT_EQ(encoder.encodeRaw(input.data(), output, size, frame, "01:02:03;04", 1700000000), 1);
    return std::vector<uint8_t>(output.data(), output.data() + size);
}

} // namespace

TEST(CFHDEncoder, SamplesDecodeInFfmpegAndCarryTheirMetadata)
{
    const struct {
        TessarayPixelFormat_t format;
        double minimumPsnr;
    } cases[] = {{TsyPixelFormat::YUV8, 52.0}, {TsyPixelFormat::YUV10, 55.0}}; // 56.7 and 60.1 dB measured
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        auto encoder = makeEncoder(c.format);
        ASSERT_TRUE(encoder->open(false));
        const auto input = picture(c.format);
        const std::vector<uint8_t> sample = encodeSync(*encoder, input, 41);
        ASSERT_FALSE(sample.empty());
        const double psnr = decodedPsnr(sample.data(), sample.size(), c.format == TsyPixelFormat::YUV8);
        // A sample that does not decode gives -1, so this check covers both decoding and quality.
        EXPECT_GE(psnr, c.minimumPsnr);
        RecordProperty("psnr_" + std::to_string(c.format), std::to_string(psnr));

        EXPECT_EQ(metadataText(sample, "GUID"), std::string(kGuid.begin(), kGuid.end()));
        EXPECT_EQ(metadataWord(sample, "UFRM"), 41u);
        EXPECT_EQ(metadataText(sample, "TIMC"), "01:02:03;04");
        EXPECT_EQ(metadataText(sample, "TIMD"), std::string(1, '\1'));
        EXPECT_EQ(metadataText(sample, "LYUV"), std::string(1, '\1'));
        EXPECT_EQ(metadataText(sample, "TIMB"), std::string(1, '\x19'));
        EXPECT_EQ(metadataText(sample, "cdsd"), std::string(1, '\1'));
        EXPECT_EQ(metadataWord(sample, "VCHN"), 1u);
        EXPECT_EQ(metadataText(sample, "STIM").size(), 8u);
        EXPECT_EQ(metadataText(sample, "cdla"), "<none>"); // no "gps" switch in prefs.ini
    }
}

// In a child process of its own: the "gps" switch is read once per process.
TEST(CFHDEncoderDeathTest, TheGpsSwitchAddsThePositionToEveryFrame)
{
    // The whole block runs in the child, and its exit code is what reaches the parent. That is why
    // the block gathers its conditions into 0 or 1 and does not use EXPECT macros. The preference
    // file has to exist and the position be set before the encoder is used.
    EXPECT_EXIT(
        {
            TempFolder folder;
            WorkingFolderScope inFolder(folder.path());
            writePrefsInt("gps", 1);
            setGpsPosition({-0.125f, 51.5f, 12.0f});
            auto encoder = makeEncoder(TsyPixelFormat::YUV8);
            const bool opened = encoder->open(false);
            const std::vector<uint8_t> sample = encodeSync(*encoder, picture(TsyPixelFormat::YUV8), 0);
            const auto asFloat = [&sample](const char(&tag)[5]) {
                const std::string bytes = metadataText(sample, tag);
                float value = -1;
                if (bytes.size() == sizeof value)
                    std::memcpy(&value, bytes.data(), sizeof value);
                return value;
            };
            std::exit(opened && asFloat("cdla") == 51.5f && asFloat("cdlo") == -0.125f && asFloat("cdal") == 12.0f
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CFHDEncoder, RgbInputCarriesNoLimitedRangeMark)
{
    auto encoder = makeEncoder(TsyPixelFormat::RGB10);
    ASSERT_TRUE(encoder->open(false));
    // picture() fills only the two YUV layouts, so RGB input is a flat block of bytes. What is
    // checked is the metadata, not the image.
    const std::vector<uint8_t> input(size_t(getPitch(TsyPixelFormat::RGB10, 720)) * 576, 0x40);
    const std::vector<uint8_t> sample = encodeSync(*encoder, input, 0);
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(metadataText(sample, "LYUV"), "<none>");
    // Frame 0 must be stored like any other number; a missing item would read as 0xFFFFFFFF.
    EXPECT_EQ(metadataWord(sample, "UFRM"), 0u);
}

TEST(CFHDEncoder, TheAsynchronousPoolHandsFramesBackInOrder)
{
    auto encoder = makeEncoder(TsyPixelFormat::YUV8);
    ASSERT_TRUE(encoder->open(true));
    EXPECT_EQ(encoder->asyncDepth(), 32);
    const auto input = picture(TsyPixelFormat::YUV8);
    // Eight pictures stay well below the depth of 32, so none may be refused although no result
    // has been taken yet. Starting at 100 keeps frame numbers distinct from positions in the
    // queue.
    for (int32_t frame = 100; frame < 108; ++frame)
        ASSERT_TRUE(encoder->submitAsync(input.data(), frame, "00:00:00:00", 0));
    for (int32_t expected = 100; expected < 108; ++expected) {
        void* handle = nullptr;
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        int32_t frame = -1;
        // The last argument asks the call to wait, so it has to succeed even while the picture is
        // still being coded. Results must come in the order of submission, whichever picture is
        // finished first.
        ASSERT_TRUE(encoder->getAsyncResult(&handle, &data, &size, &frame, true));
        EXPECT_EQ(frame, expected);
        // The sample is copied while the handle is still held, since the data belongs to the pool
        // until releaseAsync.
        const std::vector<uint8_t> sample(data, data + size);
        EXPECT_EQ(metadataWord(sample, "UFRM"), uint32_t(expected));
        // One decoded picture is enough here, because all eight come from the same input.
        if (expected == 100) {
            EXPECT_GE(decodedPsnr(data, size, true), 45.0);
        }
        encoder->releaseAsync(handle);
    }
    // Nothing left: no result, and no log line.
    LogCapture log;
    void* handle = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    int32_t frame = -1;
    // Without waiting, an empty pool is an ordinary answer and not an error. The log capture
    // starts just before, so that only this call can fill it.
    EXPECT_FALSE(encoder->getAsyncResult(&handle, &data, &size, &frame, false));
    EXPECT_EQ(log.text(), "");
}

TEST(CFHDEncoder, AFullQueueRefusesTheNextPicture)
{
    auto encoder = makeEncoder(TsyPixelFormat::YUV8, 1);
    ASSERT_TRUE(encoder->open(true));
    const auto input = picture(TsyPixelFormat::YUV8);
    // No result is taken during this loop, so all 32 places stay occupied, even by pictures that
    // are already coded.
    for (int32_t frame = 0; frame < 32; ++frame)
        ASSERT_TRUE(encoder->submitAsync(input.data(), frame, "", 0));
    {
        LogCapture log;
        EXPECT_FALSE(encoder->submitAsync(input.data(), 32, "", 0));
        EXPECT_NE(log.text().find("TessarayCFHDEncoder: async job queue full"), std::string::npos);
    }
    void* handle = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    int32_t frame = -1;
    // Taking the oldest result and releasing it makes room, and the picture with number 32 is then
    // accepted. The refusal has therefore not disturbed the queue.
    ASSERT_TRUE(encoder->getAsyncResult(&handle, &data, &size, &frame, true));
    EXPECT_EQ(frame, 0);
    encoder->releaseAsync(handle);
    EXPECT_TRUE(encoder->submitAsync(input.data(), 32, "", 0));
    encoder->close(); // the pool frees what is still queued
    EXPECT_FALSE(encoder->open(true)) << "a closed CineForm encoder is not opened again";
}

namespace {

// A sample of the library's layout: eight header segments, a container, a metadata chunk with
// 'GUID' (and `extra` segments before the container).
std::vector<uint8_t> fakeSample(uint8_t guidByte, const std::vector<std::pair<int16_t, uint16_t>>& extra)
{
    // The eight segments of four bytes put the container at byte 32, and each extra segment moves
    // it by four. The multiplexer tests cut their samples at these offsets.
    std::vector<uint8_t> sample;
    for (int i = 0; i < 8; ++i)
        cfhd::appendSegment(sample, int16_t(30 + i), uint16_t(i));
    for (const auto& [tag, value] : extra)
        cfhd::appendSegment(sample, tag, value);
    std::vector<uint8_t> rest;
    cfhd::appendMetadataChunk(rest, {{fourCC("GUID"), 7, std::vector<uint8_t>(16, guidByte)}});
    cfhd::appendSegment(rest, 1024, 7); // band data
    // The container's value is the length of what follows, counted in segments of four bytes. That
    // is why the rest is built first and appended afterwards.
    cfhd::appendSegment(sample, -0x2200, uint16_t(rest.size() / 4));
    sample.insert(sample.end(), rest.begin(), rest.end());
    return sample;
}

std::vector<uint8_t> mux(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    // The 16 spare bytes are room for what multiplexing adds, two segments of four bytes for each
    // eye. The function returns the length it wrote, so the resize trims the buffer, and a refusal
    // leaves it empty.
    std::vector<uint8_t> out(first.size() + second.size() + 16);
    out.resize(muxCfhdStereo(first.data(), first.size(), second.data(), second.size(), out.data(), out.size()));
    return out;
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Two segments, each with a big-endian tag and value: the channel count, 2, and then the number of
// the channel that follows, 0 or 1.
const std::vector<uint8_t> kChannel0 = {0xFF, 0xA4, 0x00, 0x02, 0xFF, 0xA3, 0x00, 0x00};
const std::vector<uint8_t> kChannel1 = {0xFF, 0xA4, 0x00, 0x02, 0xFF, 0xA3, 0x00, 0x01};

} // namespace

TEST(CfhdStereoMux, ChannelTagsGoBeforeEachContainerAndTheSecondEyeTakesTheFirstGuid)
{
    const auto left = fakeSample(0xAA, {});
    const auto right = fakeSample(0xBB, {});
    // Apart from the GUID the two eyes are alike, so the expected second eye is simply a sample
    // built with the first one's GUID.
    const auto expectedRight = fakeSample(0xAA, {});
    const auto head = [](const std::vector<uint8_t>& s) { return std::vector<uint8_t>(s.begin(), s.begin() + 32); };
    const auto tail = [](const std::vector<uint8_t>& s) { return std::vector<uint8_t>(s.begin() + 32, s.end()); };
    EXPECT_EQ(mux(left, right),
              concat({head(left), kChannel0, tail(left), head(expectedRight), kChannel1, tail(expectedRight)}));
}

TEST(CfhdStereoMux, ARightChannelFirstIsSwappedAndItsLoneNumberTurnedNeutral)
{
    // The multiplexer reports on standard output, not in the log, so these tests capture that
    // stream. Reading the captured text also ends the capture.
    testing::internal::CaptureStdout();
    // A channel number without a channel count marks a single eye, here the right one, and does
    // not make the sample a stereo stream.
    const auto first = fakeSample(0xAA, {{cfhd::kTagChannelNumber, 1}});
    const auto second = fakeSample(0xBB, {});
    const auto out = mux(first, second);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "swapping channel inputs\n");
    // The number's segment is overwritten with a neutral tag and not removed. The sample keeps its
    // length, and its container stays at byte 36.
    const auto neutral = fakeSample(0xBB, {{cfhd::kTagNeutral, 1}}); // carries the new first eye's GUID
    const auto split = [](const std::vector<uint8_t>& s, size_t at) {
        return std::make_pair(std::vector<uint8_t>(s.begin(), s.begin() + at), std::vector<uint8_t>(s.begin() + at, s.end()));
    };
    // The cuts differ because the swapped sample carries one extra segment before its container:
    // 32 bytes against 36.
    const auto [secondHead, secondTail] = split(second, 32);
    const auto [firstHead, firstTail] = split(neutral, 36);
    EXPECT_EQ(out, concat({secondHead, kChannel0, secondTail, firstHead, kChannel1, firstTail}));
}

TEST(CfhdStereoMux, RefusesStereoSourcesAndSamplesWithoutGuid)
{
    testing::internal::CaptureStdout();
    // The channel count of 2 is what makes this a stereo source; the test above accepts a sample
    // with the number alone.
    const auto stereo = fakeSample(0xAA, {{cfhd::kTagChannelCount, 2}, {cfhd::kTagChannelNumber, 0}});
    EXPECT_TRUE(mux(stereo, fakeSample(0xBB, {})).empty());
    // Twelve plain segments with no metadata chunk, so the search for a GUID has nothing to find.
    std::vector<uint8_t> noGuid;
    for (int i = 0; i < 12; ++i)
        cfhd::appendSegment(noGuid, int16_t(30 + i), 0);
    EXPECT_TRUE(mux(fakeSample(0xAA, {}), noGuid).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "error: source is a stereo stream, that can't be multiplexed into a new stream\n"
              "error: one more GUIDs are corrupted or missing\n");
}

TEST(CFHD3DMuxEncoder, CodesBothEyesIntoOneStereoSample)
{
    TessarayCFHD3DMuxEncoder encoder(TsyResolution::PAL, TsyPixelFormat::YUV8, 3, kGuid, 25,
                                     {.interlaced = true, .fractionalRate = true});
    // This encoder has no asynchronous mode. The refusal must leave it usable, as the synchronous
    // open that follows shows.
    EXPECT_FALSE(encoder.open(true));
    ASSERT_TRUE(encoder.open(false));
    auto left = picture(TsyPixelFormat::YUV8);
    auto right = picture(TsyPixelFormat::YUV8);
    auto allocator = std::make_shared<TrackingAllocator>();
    // The line length of 1440 is 720 pixels of two bytes and has to agree with the pitch picture()
    // used. The buffer is given pointers into the two vectors, which therefore have to outlive it.
    auto input = std::make_shared<TessarayStereoVideoFrameBuffer>(left.data(), right.data(), 576, 1440, nullptr,
                                                                  nullptr, false, allocator);
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    uint32_t size = 0;
    ASSERT_EQ(encoder.encode(input, output, size, 5, "00:00:01:00", 0), 1);
    const std::vector<uint8_t> sample(output.data(), output.data() + size);
    int twoChannelTags = 0;
    // The scan compares every aligned word with the channel count segment of value 2 and does not
    // follow the sample's structure. Two matches mean one for each eye.
    for (size_t at = 0; at + 4 <= sample.size(); at += 4)
        twoChannelTags += cfhd::readWord(sample.data(), sample.size(), at) == 0xFFA40002u;
    EXPECT_EQ(twoChannelTags, 2);

    CFHD_DecoderRef decoder = nullptr;
    ASSERT_EQ(CFHD_OpenDecoder(&decoder), CFHD_ERROR_OKAY);
    int32_t width = 0, height = 0, channels = 0;
    uint32_t format = 0;
    EXPECT_EQ(prepareCfhdDecode(decoder, sample.data(), sample.size(), &width, &height, &format, 2, &channels), 0);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 576);
    // Decoding both eyes gives v210 although the input was 8-bit; the mono sample in the next test
    // gives 2vuy.
    EXPECT_EQ(format, fourCC("v210"));
    CFHD_CloseDecoder(decoder);

    LogCapture log;
    // A plain frame buffer has no second eye, so encode returns 0 and logs the reason, against 1
    // for a coded picture.
    EXPECT_EQ(encoder.encode(std::make_shared<TessarayFrameBuffer>(left.data(), left.size(), nullptr, false, allocator),
                             output, size, 6, "", 0),
              0);
    EXPECT_NE(log.text().find("CFHD3DMuxEncoder::encode: not a 3D buffer!"), std::string::npos);
}

TEST(CfhdDecodeSetup, AMonoSampleHasOneChannelAndNoBitmapFormat)
{
    auto encoder = makeEncoder(TsyPixelFormat::YUV8);
    ASSERT_TRUE(encoder->open(false));
    const std::vector<uint8_t> sample = encodeSync(*encoder, picture(TsyPixelFormat::YUV8), 0);
    CFHD_DecoderRef decoder = nullptr;
    ASSERT_EQ(CFHD_OpenDecoder(&decoder), CFHD_ERROR_OKAY);
    int32_t width = 0, height = 0, channels = 0;
    uint32_t format = 0;
    EXPECT_EQ(prepareCfhdDecode(decoder, sample.data(), sample.size(), &width, &height, &format, 1, &channels), 0);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(format, fourCC("2vuy"));
    CFHD_CloseDecoder(decoder);
    uint32_t bitmapFormat = 0;
    // The encoder stores no bitmap format in its samples, so the lookup has to say so with its own
    // error code and not with a default format.
    EXPECT_EQ(getCfhdBitmapFormat(sample.data(), sample.size(), &bitmapFormat), CFHD_ERROR_METADATA_NOT_FOUND);
}

// A sample whose leading segments declare another picture size; its band data stays as coded.
std::vector<uint8_t> declaring(std::vector<uint8_t> sample, uint16_t width, uint16_t height)
{
    // The sample is taken by value, so the caller's copy stays intact. Only the first width and
    // the first height segment are changed, and the walk stops once both are done.
    bool widthSet = false, heightSet = false;
    for (size_t at = 0; at + 4 <= sample.size() && !(widthSet && heightSet); at += 4) {
        const int16_t tag = int16_t(cfhd::readWord(sample.data(), sample.size(), at) >> 16);
        // For any tag other than the width this refers to heightSet. The condition below lets only
        // the two size tags through, so other segments change nothing.
        bool& set = tag == cfhd::kTagImageWidth ? widthSet : heightSet;
        if ((tag == cfhd::kTagImageWidth || tag == cfhd::kTagImageHeight) && !set) {
            const uint16_t value = tag == cfhd::kTagImageWidth ? width : height;
            // Values are stored high byte first: a width of 4097 is written as 10 01.
            sample[at + 2] = uint8_t(value >> 8);
            sample[at + 3] = uint8_t(value);
            set = true;
        }
    }
    return sample;
}

TEST(CfhdDecodeSetup, APictureNoRecordedRasterHoldsIsRefusedBeforeDecoding)
{
    auto encoder = makeEncoder(TsyPixelFormat::YUV8);
    ASSERT_TRUE(encoder->open(false));
    const std::vector<uint8_t> coded = encodeSync(*encoder, picture(TsyPixelFormat::YUV8), 0);
    // The last two sizes exceed 4096x2160 by a single column or a single line, so each direction
    // is tested on its own. The first is far too large in both.
    for (const auto& [width, height] : {std::pair<uint16_t, uint16_t>{16384, 16000}, {4097, 2160}, {4096, 2161}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        const std::vector<uint8_t> sample = declaring(coded, width, height);
        CFHD_DecoderRef decoder = nullptr;
        ASSERT_EQ(CFHD_OpenDecoder(&decoder), CFHD_ERROR_OKAY);
        int32_t outWidth = 0, outHeight = 0;
        uint32_t format = 0;
        LogCapture log;
        EXPECT_EQ(prepareCfhdDecode(decoder, sample.data(), sample.size(), &outWidth, &outHeight, &format, 2, nullptr),
                  CFHD_ERROR_BADFORMAT);
        // The message has to name the declared size, which shows that the refusal comes from the
        // patched header and not from a failure on the band data.
        EXPECT_NE(log.text().find("declares a " + size + " picture"), std::string::npos) << log.text();
        CFHD_CloseDecoder(decoder);
    }
}

TEST(CFHDEncoder, ARasterTheCoderCannotTakeIsRefusedAtOpen)
{
    // FFmpeg's cfhd coder cannot make 486-line pictures.
    TessarayCFHDEncoder encoder(TsyResolution::NTSC, TsyPixelFormat::YUV8, 3, kGuid, 30,
                                {.interlaced = true, .fractionalRate = true});
    LogCapture log;
    // The constructor accepts the raster without comment; open is where the refusal shows, both in
    // its result and in the log.
    EXPECT_FALSE(encoder.open(false));
    EXPECT_NE(log.text().find("CFHD_PrepareToEncode failed"), std::string::npos);
}
