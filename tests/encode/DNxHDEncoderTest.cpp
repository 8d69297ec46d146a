// The DNx encoder: every compression ID that the codec makes gives frames that FFmpeg decodes
// back close to the source, with the ID asked for in each frame header and the table's frame
// size for its raster; the IDs it cannot make are refused; large-raster library encoders are kept for the next recording.

#include "codec/DnxGlue.h"
#include "encode/TessarayDNxHDEncoder.h"
#include "utils/CodecTables.h"
#include "utils/FrameGeometry.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

// The smooth picture's luma: the product of a wave across the picture and one down it.
double luma(double across, double down)
{
    return 512 + 300 * across * down;
}

double lumaAcross(double x, int frame)
{
    return std::sin((x + 9 * frame) / 97.0);
}

double lumaDown(int y)
{
    return std::cos(y / 71.0);
}

// A smooth picture, 10-bit scale, for the three components (Y Cb Cr or G B R) at luma position
// x (a fraction where the picture was scaled) and line y; `frame` moves it along.
double sample(int component, double x, int y, int frame)
{
    switch (component) {
    case 0:
        return luma(lumaAcross(x, frame), lumaDown(y));
    case 1:
        return 512 + 200 * std::cos(x / 113.0 + y / 83.0 + frame / 7.0);
    default:
        return 512 + 200 * std::sin(y / 89.0 - x / 101.0);
    }
}

uint32_t tenBit(int component, int x, int y, int frame)
{
    return uint32_t(std::lround(sample(component, x, y, frame)));
}

// The smooth picture in the planes of libavcodec's `format` (yuv422p or yuv422p10le).
void fillPlanes(AVFrame* frame, int frameIndex)
{
    const bool eightBit = frame->format == AV_PIX_FMT_YUV422P;
    for (int component = 0; component < 3; ++component) {
        const int step = component == 0 ? 1 : 2;
        for (int y = 0; y < frame->height; ++y) {
            uint8_t* line = frame->data[component] + y * frame->linesize[component];
            for (int x = 0; x < frame->width; x += step) {
                const uint32_t value = tenBit(component, x, y, frameIndex);
                if (eightBit)
                    line[x / step] = uint8_t(value >> 2);
                else
                    reinterpret_cast<uint16_t*>(line)[x / step] = uint16_t(value);
            }
        }
    }
}

// One picture as the capture side lays it out: UYVY, v210 (lines `pitch` apart) or r210.
std::vector<uint8_t> packedPicture(TessarayPixelFormat_t format, int width, int height, int pitch, int frame)
{
    std::vector<uint8_t> picture(size_t(pitch) * size_t(height));
    // The luma's wave across, once per column (a v210 group of six reads up to five past the
    // width), rather than once per pixel of the large rasters.
    std::vector<double> across(size_t(width) + 6);
    for (size_t x = 0; x < across.size(); ++x)
        across[x] = lumaAcross(double(x), frame);
    for (int y = 0; y < height; ++y) {
        uint8_t* line = picture.data() + size_t(y) * size_t(pitch);
        const double down = lumaDown(y);
        const auto at = [&](int component, int x) {
            return component == 0 ? uint32_t(std::lround(luma(across[size_t(x)], down))) : tenBit(component, x, y, frame);
        };
        if (format == TsyPixelFormat::YUV8) {
            for (int x = 0; x < width; x += 2) {
                line[2 * x] = uint8_t(at(1, x) >> 2);
                line[2 * x + 1] = uint8_t(at(0, x) >> 2);
                line[2 * x + 2] = uint8_t(at(2, x) >> 2);
                line[2 * x + 3] = uint8_t(at(0, x + 1) >> 2);
            }
        } else if (format == TsyPixelFormat::YUV10) {
            // Six pixels in four words: Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 | Y4 Cr2 Y5.
            for (int x = 0; x < width; x += 6) {
                const uint32_t s[12] = {at(1, x),     at(0, x),     at(2, x),     at(0, x + 1),
                                        at(1, x + 2), at(0, x + 2), at(2, x + 2), at(0, x + 3),
                                        at(1, x + 4), at(0, x + 4), at(2, x + 4), at(0, x + 5)};
                for (int w = 0; w < 4; ++w) {
                    const uint32_t word = s[3 * w] | s[3 * w + 1] << 10 | s[3 * w + 2] << 20;
                    for (int b = 0; b < 4; ++b)
                        line[(x / 6) * 16 + 4 * w + b] = uint8_t(word >> (8 * b));
                }
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const uint32_t word = at(2, x) << 20 | at(0, x) << 10 | at(1, x);
                for (int b = 0; b < 4; ++b)
                    line[4 * x + b] = uint8_t(word >> (24 - 8 * b));
            }
        }
    }
    return picture;
}

uint32_t headerId(const uint8_t* frame)
{
    return uint32_t(frame[0x28]) << 24 | uint32_t(frame[0x29]) << 16 | uint32_t(frame[0x2A]) << 8 | frame[0x2B];
}

struct Decoded {
    const char* pixelFormat;
    int peak;
    int bytesPerSample;
    int chromaDivisor; // 1 for 4:4:4
};

Decoded decodedFormOf(TessarayPixelFormat_t format)
{
    if (format == TsyPixelFormat::YUV8)
        return {"yuv422p", 255, 1, 2};
    if (format == TsyPixelFormat::YUV10)
        return {"yuv422p10le", 1023, 2, 2};
    return {"gbrp10le", 1023, 2, 1};
}

// PSNR of one decoded planar frame against the smooth picture; `sourceWidth` is the width the
// picture had before the encoder scaled it.
double psnr(const uint8_t* frame, const Decoded& form, int width, int height, int sourceWidth, int frameIndex)
{
    const double scale = double(sourceWidth) / width;
    // The luma's wave across, once per column.
    std::vector<double> across(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        across[size_t(x)] = lumaAcross((x + 0.5) * scale - 0.5, frameIndex);
    double squares = 0;
    size_t count = 0;
    for (int component = 0; component < 3; ++component) {
        const int step = component == 0 ? 1 : form.chromaDivisor;
        for (int y = 0; y < height; ++y) {
            const double down = lumaDown(y);
            for (int x = 0; x < width; x += step) {
                const int value = form.bytesPerSample == 1 ? frame[0] : frame[0] | frame[1] << 8;
                frame += form.bytesPerSample;
                double expected = component == 0 ? luma(across[size_t(x)], down)
                                                 : sample(component, (x + 0.5) * scale - 0.5, y, frameIndex);
                if (form.peak == 255)
                    expected = std::floor(std::lround(expected) / 4.0);
                squares += (value - expected) * (value - expected);
                ++count;
            }
        }
    }
    const double meanSquare = std::max(squares / double(count), 1e-9);
    return 10 * std::log10(double(form.peak) * form.peak / meanSquare);
}

} // namespace

TEST(DNxHDEncoder, EveryMadeIdEncodesFramesThatFFmpegDecodesCloseToTheSource)
{
    using namespace TsyResolution;
    using namespace TsyPixelFormat;
    const struct {
        TessarayResolution_t resolution;
        TessarayPixelFormat_t format;
        int32_t quality;
        TessarayFramerate_t rate;
        uint32_t id;
        int codedWidth;
        int frames;
    } cases[] = {
        {HD1080p, YUV10, 1016, TsyRate::Fps23_98, 1235, 1920, 2},
        {HD1080p, YUV8, 1006, TsyRate::Fps23_98, 1237, 1920, 2},
        {HD1080p, YUV8, 1009, TsyRate::Fps23_98, 1238, 1920, 2},
        {HD1080i, YUV10, 1017, TsyRate::Fps50, 1241, 1920, 2},
        {HD1080i, YUV8, 1007, TsyRate::Fps50, 1242, 1920, 2},
        {HD1080i, YUV8, 1010, TsyRate::Fps50, 1243, 1920, 2},
        {HD720p, YUV10, 1014, TsyRate::Fps23_98, 1250, 1280, 2},
        {HD720p, YUV8, 1009, TsyRate::Fps50, 1251, 1280, 2},
        {HD720p, YUV8, 1002, TsyRate::Fps23_98, 1252, 1280, 50},
        {HD1080p, YUV8, 1000, TsyRate::Fps23_98, 1253, 1920, 2},
        {HD1080i, YUV8, 1000, TsyRate::Fps50, 1253, 1920, 2}, // coded progressive
        {HD1080p, YUV8, 1003, TsyRate::Fps50, 1259, 1440, 2},
        {DCI2K, RGB10, 1022, TsyRate::Fps24, 1270, 2048, 2},
        {DCI2K, YUV10, 1026, TsyRate::Fps24, 1271, 2048, 2},
        {DCI2K, YUV8, 1025, TsyRate::Fps24, 1272, 2048, 2},
        {DCI2K, YUV8, 1024, TsyRate::Fps24, 1273, 2048, 2},
        {DCI2K, YUV8, 1023, TsyRate::Fps24, 1274, 2048, 2},
    };
    TempFolder folder;
    auto allocator = std::make_shared<TrackingAllocator>();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ID " << c.id << " resolution " << c.resolution);
        TessarayDNxHDEncoder encoder(c.resolution, c.format, c.quality, c.rate);
        ASSERT_EQ(encoder.compressionId(), int32_t(c.id));
        ASSERT_TRUE(encoder.open(false));
        const std::string stream = folder.path() + "/frames.dnxhd";
        {
            std::ofstream out(stream, std::ios::binary);
            for (int n = 0; n < c.frames; ++n) {
                const std::vector<uint8_t> picture =
                    packedPicture(c.format, encoder.width(), encoder.height(), encoder.pitch(), n);
                TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
                uint32_t encodedSize = 0;
                ASSERT_EQ(encoder.encodeRaw(picture.data(), output, encodedSize, n, "", 0), 1);
                ASSERT_GT(encodedSize, 0x2Cu);
                EXPECT_EQ(headerId(output.data()), c.id) << "frame " << n;
                // A movie's DNx track has one sample size, the table's.
                EXPECT_EQ(encodedSize, uint32_t(getDNxFrameSize(int(c.id), c.codedWidth, encoder.height())));
                EXPECT_EQ(output.usedLength(), encodedSize);
                out.write(reinterpret_cast<const char*>(output.data()), std::streamsize(encodedSize));
            }
        }
        encoder.close();

        const Decoded form = decodedFormOf(c.format);
        const std::string raw = folder.path() + "/frames.raw";
        ASSERT_EQ(runQuietly("ffmpeg -v error -y -f dnxhd -i " + shellQuote(stream) + " -f rawvideo -pix_fmt " +
                             form.pixelFormat + " " + shellQuote(raw)),
                  0);
        const std::vector<uint8_t> decoded = readFileBytes(raw);
        const size_t frameBytes = size_t(c.codedWidth) * size_t(encoder.height()) * size_t(form.bytesPerSample) *
                                  size_t(1 + 2 / form.chromaDivisor);
        ASSERT_EQ(decoded.size(), frameBytes * size_t(c.frames));
        for (int n = 0; n < c.frames; ++n)
            EXPECT_GE(psnr(decoded.data() + frameBytes * size_t(n), form, c.codedWidth, encoder.height(),
                           encoder.width(), n),
                      40.0)
                << "frame " << n;
    }
    EXPECT_EQ(allocator->liveCount(), 0u);
}

// libavcodec's dnxhd given the picture in its planes with the settings of the ID: its raster, bit
// rate and depth, the "dnxhd" profile, field coding for an interlaced ID, one thread.
std::vector<uint8_t> libavcodecFrame(int width, int height, bool eightBit, int megabits, bool interlaced)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DNXHD);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    context->pix_fmt = eightBit ? AV_PIX_FMT_YUV422P : AV_PIX_FMT_YUV422P10LE;
    context->time_base = {1, 25};
    context->bit_rate = int64_t(megabits) * 1000000;
    context->thread_count = 1;
    if (interlaced)
        context->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "profile", "dnxhd", 0);
    std::vector<uint8_t> bytes;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (avcodec_open2(context, codec, &options) == 0) {
        frame->format = context->pix_fmt;
        frame->width = width;
        frame->height = height;
        frame->interlaced_frame = interlaced;
        frame->top_field_first = interlaced;
        if (av_frame_get_buffer(frame, 0) == 0) {
            fillPlanes(frame, 0);
            if (avcodec_send_frame(context, frame) == 0 && avcodec_receive_packet(context, packet) == 0)
                bytes.assign(packet->data, packet->data + packet->size);
        }
    }
    av_dict_free(&options);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return bytes;
}

TEST(DNxHDEncoder, TheLibraryCodesLibavcodecsBytesForTheIdsSettingsInPlaceOrCopied)
{
    const struct {
        int32_t id;
        int32_t pixelCode;
        int width;
        int height;
        int megabits;
        bool interlaced;
    } cases[] = {
        {1235, 2, 1920, 1080, 175, false}, {1237, 1, 1920, 1080, 145, false}, {1241, 2, 1920, 1080, 185, true},
        {1242, 1, 1920, 1080, 120, true},  {1250, 2, 1280, 720, 90, false},   {1252, 1, 1280, 720, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ID " << c.id);
        const bool eightBit = c.pixelCode == 1;
        const TessarayPixelFormat_t format = eightBit ? TsyPixelFormat::YUV8 : TsyPixelFormat::YUV10;
        const std::vector<uint8_t> picture =
            packedPicture(format, c.width, c.height, getPitch(format, c.width), 0);
        const std::vector<uint8_t> expected = libavcodecFrame(c.width, c.height, eightBit, c.megabits, c.interlaced);
        ASSERT_EQ(expected.size(), size_t(getDNxFrameSize(c.id, c.width, c.height)));
        uint32_t compressedSize = 0;
        DnxEncoder* encoder = initDnx(c.width, c.height, c.id, c.interlaced, c.pixelCode, compressedSize);
        ASSERT_NE(encoder, nullptr);
        // Room for the codec's slack, then the frame's size alone.
        for (const size_t room : {expected.size() + kDnxOutputSlack, expected.size()}) {
            std::vector<uint8_t> output(room);
            const uint32_t size =
                encodeDnx(encoder, picture.data(), output.data(), uint32_t(picture.size()), uint32_t(room));
            output.resize(size);
            EXPECT_TRUE(output == expected) << "output of " << room << " bytes";
        }
        releaseDnx(encoder, c.width, c.id, compressedSize);
    }
}

TEST(DNxHDEncoder, DnxhrFramesAreTheTablesSizeForTheirRaster)
{
    using namespace TsyPixelFormat;
    const struct {
        TessarayPixelFormat_t format;
        int32_t quality;
        int32_t id;
    } profiles[] = {
        {RGB10, 1022, 1270}, {YUV10, 1026, 1271}, {YUV8, 1025, 1272}, {YUV8, 1024, 1273}, {YUV8, 1023, 1274},
    };
    auto allocator = std::make_shared<TrackingAllocator>();
    for (const TessarayResolution_t resolution : {TsyResolution::UHD, TsyResolution::DCI4K}) {
        for (const auto& profile : profiles) {
            SCOPED_TRACE(testing::Message() << "ID " << profile.id << " resolution " << resolution);
            TessarayDNxHDEncoder encoder(resolution, profile.format, profile.quality, TsyRate::Fps25);
            ASSERT_EQ(encoder.compressionId(), profile.id);
            ASSERT_TRUE(encoder.open(false));
            const std::vector<uint8_t> picture =
                packedPicture(profile.format, encoder.width(), encoder.height(), encoder.pitch(), 3);
            TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
            uint32_t encodedSize = 0;
            ASSERT_EQ(encoder.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 1);
            EXPECT_EQ(headerId(output.data()), uint32_t(profile.id));
            EXPECT_EQ(encodedSize, uint32_t(getDNxFrameSize(profile.id, encoder.width(), encoder.height())));
            EXPECT_EQ(output.usedLength(), encodedSize);
        }
    }
}

TEST(DNxHDEncoder, IdsTheCodecCannotMakeAndAsynchronousUseAreRefused)
{
    TessarayDNxHDEncoder rgb1080(TsyResolution::HD1080p, TsyPixelFormat::RGB10, 1022, TsyRate::Fps25);
    EXPECT_EQ(rgb1080.compressionId(), 1256);
    EXPECT_FALSE(rgb1080.open(false));
    EXPECT_FALSE(rgb1080.isOpened());

    TessarayDNxHDEncoder noId(TsyResolution::PAL, TsyPixelFormat::YUV8, 1009, TsyRate::Fps25);
    EXPECT_EQ(noId.compressionId(), 0);
    EXPECT_FALSE(noId.open(false));

    TessarayDNxHDEncoder hd(TsyResolution::HD1080p, TsyPixelFormat::YUV8, 1009, TsyRate::Fps23_98);
    EXPECT_FALSE(hd.open(true));
    EXPECT_TRUE(hd.open(false));
}

TEST(DNxHDEncoder, AFailedFrameIsReportedAndTheNextOneEncodes)
{
    uint32_t compressedSize = 0;
    DnxEncoder* encoder = initDnx(1280, 720, 1252, false, 1, compressedSize);
    ASSERT_NE(encoder, nullptr);
    const std::vector<uint8_t> picture = packedPicture(TsyPixelFormat::YUV8, 1280, 720, 2560, 0);
    std::vector<uint8_t> output(compressedSize);
    EXPECT_EQ(encodeDnx(encoder, picture.data(), output.data(), uint32_t(picture.size()), 64), 0u);
    EXPECT_EQ(encodeDnx(encoder, picture.data(), output.data(), 1000, compressedSize), 0u);
    const uint32_t size = encodeDnx(encoder, picture.data(), output.data(), uint32_t(picture.size()), compressedSize);
    EXPECT_GT(size, 0u);
    EXPECT_EQ(headerId(output.data()), 1252u);
    releaseDnx(encoder, 1280, 1252, compressedSize);
}

namespace {

// The samples of a picture in the library's layout for a pixel code: bytes, the picture's own
// samples of each v210 line, or the three fields of r210 words.
std::vector<int> samplesOf(int32_t pixelCode, const std::vector<uint8_t>& picture, int width)
{
    std::vector<int> samples;
    if (pixelCode == 2) {
        const size_t pitch = size_t(width + 47) / 48 * 128;
        for (size_t line = 0; line + pitch <= picture.size(); line += pitch)
            for (int k = 0; k < 2 * width; ++k) {
                const uint8_t* p = &picture[line + 4 * size_t(k / 3)];
                const uint32_t word =
                    uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                samples.push_back(int(word >> (10 * (k % 3)) & 0x3FF));
            }
        return samples;
    }
    for (size_t i = 0; i < picture.size(); i += pixelCode == 1 ? 1 : 4) {
        const uint8_t* p = &picture[i];
        if (pixelCode == 1) {
            samples.push_back(p[0]);
        } else {
            const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            for (int shift : {20, 10, 0})
                samples.push_back(int(word >> shift & 0x3FF));
        }
    }
    return samples;
}

double samplesPsnr(const std::vector<int>& a, const std::vector<int>& b, int peak)
{
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i)
        squares += double(a[i] - b[i]) * (a[i] - b[i]);
    return 10 * std::log10(double(peak) * peak / std::max(squares / double(a.size()), 1e-9));
}

} // namespace

TEST(DNxHDEncoder, TheDecoderGivesBackThePictureInTheLayoutItWasMadeFor)
{
    const struct {
        int32_t pixelCode;
        int32_t id;
        int width;
        int height;
    } cases[] = {{1, 1252, 1280, 720}, {2, 1250, 1280, 720}, {3, 1270, 256, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ID " << c.id);
        // As the capture side lays the picture out: v210 at its own pitch, whose 1280-pixel lines
        // end inside a six-pixel group.
        const TessarayPixelFormat_t format = c.pixelCode == 1   ? TsyPixelFormat::YUV8
                                             : c.pixelCode == 2 ? TsyPixelFormat::YUV10
                                                                : TsyPixelFormat::RGB10;
        const std::vector<uint8_t> picture =
            packedPicture(format, c.width, c.height, getPitch(format, c.width), 0);
        uint32_t compressedSize = 0;
        DnxEncoder* encoder = initDnx(c.width, c.height, c.id, false, c.pixelCode, compressedSize);
        ASSERT_NE(encoder, nullptr);
        std::vector<uint8_t> frame(compressedSize);
        const uint32_t size =
            encodeDnx(encoder, picture.data(), frame.data(), uint32_t(picture.size()), compressedSize);
        releaseDnx(encoder, c.width, c.id, compressedSize);
        ASSERT_GT(size, 0u);

        DnxDecoder* decoder = initDnxDecoder(c.width, c.height, c.id, c.pixelCode);
        ASSERT_NE(decoder, nullptr);
        std::vector<uint8_t> decoded(picture.size());
        EXPECT_EQ(decodeDnx(decoder, frame.data(), decoded.data(), size, uint32_t(decoded.size())), 1);
        DNX_DeleteDecoder(decoder);
        EXPECT_GE(samplesPsnr(samplesOf(c.pixelCode, decoded, c.width),
                              samplesOf(c.pixelCode, picture, c.width),
                              c.pixelCode == 1 ? 255 : 1023),
                  40.0);
    }
}

TEST(DNxHDEncoder, AFrameTheDecoderCannotTakeFailsAndTheNextOneDecodes)
{
    const std::vector<uint8_t> picture = packedPicture(TsyPixelFormat::YUV8, 1280, 720, 2560, 0);
    uint32_t compressedSize = 0;
    DnxEncoder* encoder = initDnx(1280, 720, 1252, false, 1, compressedSize);
    ASSERT_NE(encoder, nullptr);
    std::vector<uint8_t> frame(compressedSize);
    const uint32_t size = encodeDnx(encoder, picture.data(), frame.data(), uint32_t(picture.size()), compressedSize);
    releaseDnx(encoder, 1280, 1252, compressedSize);
    ASSERT_GT(size, 0u);

    DnxDecoder* decoder = initDnxDecoder(1280, 720, 1252, 1);
    ASSERT_NE(decoder, nullptr);
    std::vector<uint8_t> decoded(picture.size());
    EXPECT_EQ(decodeDnx(decoder, frame.data(), decoded.data(), 0, uint32_t(decoded.size())), 0);
    EXPECT_EQ(decodeDnx(decoder, frame.data(), decoded.data(), 100, uint32_t(decoded.size())), 0);
    EXPECT_EQ(decodeDnx(decoder, frame.data(), decoded.data(), size, 1000), 0);
    EXPECT_EQ(decodeDnx(decoder, frame.data(), decoded.data(), size, uint32_t(decoded.size())), 1);
    DNX_DeleteDecoder(decoder);

    DnxDecoder* tenBitDecoder = initDnxDecoder(1280, 720, 1250, 2);
    ASSERT_NE(tenBitDecoder, nullptr);
    std::vector<uint8_t> wide(size_t(1280) * 720 * 4);
    EXPECT_EQ(decodeDnx(tenBitDecoder, frame.data(), wide.data(), size, uint32_t(wide.size())), 0);
    DNX_DeleteDecoder(tenBitDecoder);
}

namespace {

constexpr uint64_t keyOf(uint64_t width, uint64_t id)
{
    return width << 32 | id;
}

// Deletes what earlier tests left in the process-wide cache.
void emptyCache()
{
    for (uint64_t key : dnxCachedKeys()) {
        uint32_t size = 0;
        const int32_t width = int32_t(key >> 32);
        releaseDnx(initDnx(width, 128, int32_t(key & 0xFFFFFFFF), false, 1, size), 1920, 0, size);
    }
}

} // namespace

TEST(DNxHDEncoder, LargeRasterEncodersAreKeptForTheNextOpenAndSmallOnesAreNot)
{
    emptyCache();
    TessarayDNxHDEncoder hd(TsyResolution::HD1080p, TsyPixelFormat::YUV8, 1009, TsyRate::Fps23_98);
    ASSERT_TRUE(hd.open(false));
    hd.close();
    EXPECT_TRUE(dnxCachedKeys().empty());

    TessarayDNxHDEncoder first(TsyResolution::UHD, TsyPixelFormat::YUV8, 1023, TsyRate::Fps25);
    TessarayDNxHDEncoder second(TsyResolution::UHD, TsyPixelFormat::YUV8, 1023, TsyRate::Fps25);
    ASSERT_TRUE(first.open(false));
    ASSERT_TRUE(second.open(false));
    first.close();
    EXPECT_EQ(dnxCachedKeys(), std::vector<uint64_t>{keyOf(3840, 1274)});
    second.close();
    EXPECT_EQ(dnxCachedKeys(), (std::vector<uint64_t>{keyOf(3840, 1274), keyOf(3840, 1274)}));
    ASSERT_TRUE(first.open(false));
    EXPECT_EQ(dnxCachedKeys(), std::vector<uint64_t>{keyOf(3840, 1274)});
    first.close();
    emptyCache();
}

TEST(DNxHDEncoder, AFullCacheLetsGoOfItsSmallestKey)
{
    emptyCache();
    const int32_t ids[] = {1272, 1273, 1274, 1271};
    std::vector<uint64_t> expected;
    for (int32_t width : {4096, 2048}) {
        for (int32_t id : ids) {
            uint32_t size = 0;
            DnxEncoder* encoder = initDnx(width, 128, id, false, id == 1271 ? 2 : 1, size);
            ASSERT_NE(encoder, nullptr);
            releaseDnx(encoder, width, id, size);
            expected.push_back(keyOf(uint64_t(width), uint64_t(id)));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dnxCachedKeys(), expected);

    uint32_t size = 0;
    DnxEncoder* ninth = initDnx(3840, 128, 1274, false, 1, size);
    ASSERT_NE(ninth, nullptr);
    releaseDnx(ninth, 3840, 1274, size);
    expected.erase(expected.begin()); // 2048 wide, ID 1271
    expected.push_back(keyOf(3840, 1274));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dnxCachedKeys(), expected);
    emptyCache();
}
