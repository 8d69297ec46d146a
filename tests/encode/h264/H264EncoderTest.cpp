// The H.264 encoder over libx264: for every quality preset the stream that FFmpeg reads back
// has the preset's size, aspect, profile and level, key frames where they are set, every frame
// decodable, an 'avcC' record that a standard MP4 muxer writes the same way, and sizes that a
// VBV of the preset's rate and buffer accepts; the Avid presets give Annex B with parameter
// sets in every key frame.

#include "encode/h264/TessarayH264Encoder.h"

#include "codec/NalUnits.h"
#include "encode/h264/H264Settings.h"

#include "../../buffers/BufferTestSupport.h"
#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <list>
#include <sstream>

// libx264 leaks a few strings when it refuses to open an encoder; nothing of ours is hidden by
// leaving its own allocations out of the leak report.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libx264.so\n";
}

namespace {

using Bytes = std::vector<uint8_t>;

TessarayEncoderParams h264Params(int32_t quality, TessarayResolution_t resolution = TsyResolution::NTSC,
                                 TessarayFramerate_t rate = TsyRate::Fps59_94)
{
    return TessarayEncoderParams{.resolution = resolution, .frameRate = rate, .codec = TsyCodec::H264Cpu,
                                 .quality = quality, .pixelFormat = TsyPixelFormat::YUV8};
}

// A UYVY picture: a diagonal ramp that moves a little each frame, and a chroma gradient; under
// noise that changes every frame where `noisy`.
Bytes movingPicture(const TessarayVideoEncoder& encoder, int frame, bool noisy = false)
{
    Bytes picture(size_t(encoder.pitch()) * size_t(encoder.height()));
    uint32_t seed = uint32_t(frame) * 2654435761u + 7u;
    const auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return noisy ? int(seed >> 28) - 8 : 0;
    };
    for (int y = 0; y < encoder.height(); ++y) {
        uint8_t* line = picture.data() + size_t(y) * size_t(encoder.pitch());
        for (int x = 0; x < encoder.width(); x += 2) {
            line[2 * x] = uint8_t(64 + (x / 8) % 128);
            line[2 * x + 1] = uint8_t(16 + (x + y + 3 * frame) % 200 + noise());
            line[2 * x + 2] = uint8_t(64 + (y / 8) % 128);
            line[2 * x + 3] = uint8_t(16 + (x + 1 + y + 3 * frame) % 200 + noise());
        }
    }
    return picture;
}

struct Coded {
    std::vector<Bytes> frames;
    std::vector<bool> keys;
    std::vector<int32_t> compositionOffsets;
    Bytes avcC;
    int32_t codedWidth = 0, codedHeight = 0;
};

Coded encodeFrames(TessarayH264Encoder& encoder, int count, bool noisy = false)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> outputs;
    Coded coded;
    const auto take = [&] {
        while (!outputs.empty() && outputs.front().usedLength() > 0) {
            const TessarayFrameBuffer& done = outputs.front();
            coded.frames.emplace_back(done.data(), done.data() + done.usedLength());
            coded.keys.push_back(done.encodedInfo().keyFrame);
            coded.compositionOffsets.push_back(done.encodedInfo().compositionOffset);
            coded.codedWidth = done.encodedInfo().codedWidth;
            coded.codedHeight = done.encodedInfo().codedHeight;
            if (coded.avcC.empty() && done.encodedInfo().codecPrivate)
                coded.avcC.assign(done.encodedInfo().codecPrivate.get(),
                                  done.encodedInfo().codecPrivate.get() + done.encodedInfo().codecPrivateSize);
            outputs.pop_front();
        }
    };
    for (int n = 0; n < count; ++n) {
        const Bytes picture = movingPicture(encoder, n, noisy);
        outputs.emplace_back(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        EXPECT_NE(encoder.encodeRaw(picture.data(), outputs.back(), encodedSize, n, "", 0), 0) << "frame " << n;
        take();
    }
    TessarayFrameBuffer unused(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    // The drain completes every waiting buffer (the deinterlacing presets count the pictures
    // they still coded on the way in their answer).
    const int drained = encoder.encodeRaw(nullptr, unused, encodedSize, count, "", 0);
    const bool deinterlaces = encoder.quality() >= 1404 && encoder.quality() <= 1409;
    if (!deinterlaces) {
        EXPECT_EQ(drained, 0);
    }
    take();
    EXPECT_TRUE(outputs.empty()) << outputs.size() << " buffers never completed";
    return coded;
}

// The stream as Annex B, with the parameter sets of the record in front of the first picture.
// Three-byte start codes, so that no zero byte of a start code can pass for the end of the unit
// before it when a muxer builds its own record from the stream.
Bytes annexBStream(const Coded& coded, bool alreadyAnnexB)
{
    static const Bytes startCode = {0, 0, 1};
    Bytes out;
    if (!alreadyAnnexB && coded.avcC.size() > 7) {
        size_t at = 5;
        for (int group = 0; group < 2 && at < coded.avcC.size(); ++group) {
            const int count = group == 0 ? coded.avcC[at] & 0x1F : coded.avcC[at];
            ++at;
            for (int i = 0; i < count && at + 2 <= coded.avcC.size(); ++i) {
                const size_t length = size_t(coded.avcC[at]) << 8 | coded.avcC[at + 1];
                out.insert(out.end(), startCode.begin(), startCode.end());
                out.insert(out.end(), coded.avcC.begin() + long(at + 2), coded.avcC.begin() + long(at + 2 + length));
                at += 2 + length;
            }
        }
    }
    for (const Bytes& frame : coded.frames) {
        if (alreadyAnnexB) {
            out.insert(out.end(), frame.begin(), frame.end());
            continue;
        }
        std::vector<NalUnit> units;
        EXPECT_TRUE(splitLengthPrefixed(frame.data(), frame.size(), units));
        for (const NalUnit& unit : units) {
            out.insert(out.end(), startCode.begin(), startCode.end());
            out.insert(out.end(), unit.data, unit.data + unit.size);
        }
    }
    return out;
}

// The fields ffprobe shows of the first video stream, read with `options`. With `others`, the
// lines that are neither a field nor a section's bounds (ffprobe's complaints on its standard
// error among them) go there.
std::map<std::string, std::string> probeStream(const std::string& path, const std::string& options = "",
                                               std::string* others = nullptr)
{
    std::map<std::string, std::string> fields;
    std::istringstream lines(runTool("ffprobe -v error " + options + " -show_streams -select_streams v:0 " +
                                     shellQuote(path) + (others ? " 2>&1" : "")));
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        const bool field = eq != std::string::npos && eq > 0 &&
                           std::all_of(line.begin(), line.begin() + long(eq), [](char c) {
                               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
                           });
        if (field)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
        else if (others && !(line.size() > 2 && line.front() == '[' && line.back() == ']' &&
                             line.find(' ') == std::string::npos)) // a section's bounds
            *others += line + "\n";
    }
    return fields;
}

// A leaky bucket of the preset's rate and buffer, starting 90% full as libx264's does: no
// picture may take more bits than the buffer holds when it is removed.
void expectWithinVbv(const std::vector<Bytes>& frames, double kbps, double fps)
{
    const double buffer = kbps * 1000;
    double fullness = 0.9 * buffer;
    for (size_t n = 0; n < frames.size(); ++n) {
        fullness -= 8.0 * double(frames[n].size());
        EXPECT_GE(fullness, -0.02 * buffer) << "picture " << n << " of " << frames[n].size() << " bytes";
        fullness = std::min(buffer, fullness + buffer / fps);
    }
}

int presetBitrate(int32_t quality)
{
    x264_param_t settings;
    buildH264Settings(h264Params(quality), settings);
    return settings.rc.i_vbv_max_bitrate;
}

class H264Presets : public ::testing::TestWithParam<int32_t> {};

TEST_P(H264Presets, StreamsThatFfmpegReadsAsSet)
{
    const int32_t quality = GetParam();
    const bool avid = isAvidH264Quality(quality);
    const TessarayEncoderParams params = h264Params(quality);
    x264_param_t settings;
    ASSERT_TRUE(buildH264Settings(params, settings));
    TessarayH264Encoder encoder(params);
    ASSERT_TRUE(encoder.open(false));
    const int frames = 6;
    const Coded coded = encodeFrames(encoder, frames);
    ASSERT_EQ(int(coded.frames.size()), frames);
    EXPECT_EQ(encoder.engineKind(), std::nullopt); // closed by the drain
    EXPECT_TRUE(coded.keys[0]);
    EXPECT_EQ(coded.codedWidth, settings.i_width);
    EXPECT_EQ(coded.codedHeight, settings.i_height);

    TempFolder folder;
    const std::string stream = folder.path() + "/stream.h264";
    {
        const Bytes bytes = annexBStream(coded, avid);
        std::ofstream(stream, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    // One ffprobe run reads the stream's fields and decodes every picture; a decoder's complaint
    // would be a line of its own among the fields.
    std::string complaints;
    auto probed = probeStream(stream, "-count_frames", &complaints);
    EXPECT_EQ(complaints, "");
    EXPECT_EQ(probed["nb_read_frames"], std::to_string(frames));
    EXPECT_EQ(probed["width"], std::to_string(settings.i_width));
    EXPECT_EQ(probed["height"], std::to_string(settings.i_height));
    EXPECT_EQ(probed["sample_aspect_ratio"],
              std::to_string(settings.vui.i_sar_width) + ":" + std::to_string(settings.vui.i_sar_height));
    const bool high = settings.analyse.b_transform_8x8;
    const bool main = settings.b_cabac || settings.i_bframe > 0 || settings.analyse.i_weighted_pred > 0;
    const std::string expectedProfile = high ? "High" : main ? "Main" : "Constrained Baseline";
    EXPECT_EQ(probed["profile"], expectedProfile);
    const double fps = double(settings.i_fps_num) / settings.i_fps_den;
    const int bitrate = presetBitrate(quality);
    const int level = std::atoi(probed["level"].c_str());
    // The High profile's rate limits are 5/4 of the table's.
    const int tableRate = high ? bitrate * 4 / 5 : bitrate;
    EXPECT_GE(level, lowestH264Level(settings.i_width, settings.i_height, fps, tableRate, tableRate,
                                     settings.i_frame_reference));
    if (settings.i_level_idc > 0) {
        EXPECT_EQ(level, settings.i_level_idc);
    }

    expectWithinVbv(coded.frames, bitrate, fps);

    if (avid) {
        // libx264 states its key-frame interval in the stream headers of each key frame.
        const std::string options(reinterpret_cast<const char*>(coded.frames[0].data()), coded.frames[0].size());
        EXPECT_NE(options.find("keyint=" + std::to_string(settings.i_keyint_max) + " "), std::string::npos);
        EXPECT_TRUE(coded.avcC.empty());
        for (size_t n = 0; n < coded.frames.size(); ++n) {
            const Bytes& frame = coded.frames[n];
            ASSERT_GE(frame.size(), 4u);
            EXPECT_TRUE(frame[0] == 0 && frame[1] == 0 && (frame[2] == 1 || (frame[2] == 0 && frame[3] == 1)));
            if (!coded.keys[n])
                continue;
            int sets = 0;
            for (const NalUnit& unit : splitAnnexB(frame.data(), frame.size()))
                sets |= unit.type() == kNalTypeSps ? 1 : unit.type() == kNalTypePps ? 2 : 0;
            EXPECT_EQ(sets, 3) << "key frame " << n;
        }
        return;
    }
    // A standard muxer derives the same record from the stream.
    ASSERT_GE(coded.avcC.size(), 8u);
    const std::string mp4 = folder.path() + "/remux.mp4";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(stream) + " -c copy " + shellQuote(mp4)), 0);
    const Bytes file = readFileBytes(mp4);
    const std::string tag = "avcC";
    const auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
    ASSERT_NE(at, file.end());
    const auto hex = [](auto begin, auto end) {
        std::string text;
        char digits[4];
        for (auto it = begin; it != end; ++it)
            text += (std::snprintf(digits, sizeof digits, "%02x", unsigned(*it)), digits);
        return text;
    };
    EXPECT_EQ(hex(coded.avcC.begin(), coded.avcC.end()), hex(at + 4, at + 4 + long(coded.avcC.size())));
    EXPECT_EQ(probeStream(mp4)["profile"], expectedProfile);
}

std::vector<int32_t> allPresets()
{
    std::vector<int32_t> codes;
    for (int32_t q = 1400; q <= 1421; ++q)
        codes.push_back(q);
    for (int32_t q = 1430; q <= 1436; ++q)
        codes.push_back(q);
    for (int32_t q = 1440; q <= 1452; ++q)
        codes.push_back(q);
    for (const int32_t q : {1455, 1456, 1460, 1461})
        codes.push_back(q);
    for (int32_t q = 1462; q <= 1477; ++q)
        codes.push_back(q);
    return codes;
}

INSTANTIATE_TEST_SUITE_P(AllQualities, H264Presets, ::testing::ValuesIn(allPresets()));

// A preset named by its bit rate codes a moving, noisy picture near that rate, not far below it.
TEST(H264Encoder, APresetCodesNearItsBitRate)
{
    const TessarayEncoderParams params = h264Params(1400, TsyResolution::NTSC, TsyRate::Fps29_97);
    TessarayH264Encoder encoder(params);
    ASSERT_TRUE(encoder.open(false));
    const int frames = 60;
    const Coded coded = encodeFrames(encoder, frames, true);
    ASSERT_EQ(int(coded.frames.size()), frames);
    uint64_t bytes = 0;
    for (const Bytes& frame : coded.frames)
        bytes += frame.size();
    const double kbps = double(bytes) * 8 * 30000 / 1001 / frames / 1000;
    EXPECT_GE(kbps, 350 * 0.6);
    EXPECT_LE(kbps, 350 * 1.15);
}

TEST(H264Encoder, KeyFramesComeAtTheSetInterval)
{
    // Avid 1474 at 29.97: key frames every 15 pictures; 1436: every picture.
    for (const auto& [quality, interval] : std::map<int32_t, int>{{1474, 15}, {1436, 1}}) {
        TessarayH264Encoder encoder(h264Params(quality));
        const Coded coded = encodeFrames(encoder, 31);
        ASSERT_EQ(coded.frames.size(), 31u);
        for (size_t n = 0; n < coded.frames.size(); ++n)
            EXPECT_EQ(coded.keys[n], n % size_t(interval) == 0) << quality << " picture " << n;
    }
}

// Paints a white box into the luma plane and records the picture geometry it was given.
class BoxBurnIn final : public NV12BurnIn {
public:
    void drawNV12(uint8_t* luma, uint8_t*, int32_t width, int32_t height, int32_t pitch) override
    {
        calls.push_back({width, height, pitch});
        for (int32_t y = height / 4; y < height / 2; ++y)
            std::fill_n(luma + size_t(y) * size_t(pitch) + size_t(width / 4), size_t(width / 4), uint8_t(235));
    }
    std::vector<std::array<int32_t, 3>> calls;
};

TEST(H264Encoder, BurnInIsDrawnAtTheInputSizeAndCoded)
{
    TessarayH264Encoder encoder(h264Params(1430)); // NTSC in, 360x242 coded
    auto burnIn = std::make_shared<BoxBurnIn>();
    encoder.setBurnIn(burnIn);
    const Coded coded = encodeFrames(encoder, 3);
    ASSERT_EQ(burnIn->calls.size(), 3u);
    EXPECT_EQ(burnIn->calls[0], (std::array<int32_t, 3>{720, 486, 720}));

    TempFolder folder;
    const std::string stream = folder.path() + "/burn.h264";
    const Bytes bytes = annexBStream(coded, false);
    std::ofstream(stream, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    const std::string gray = folder.path() + "/first.gray";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(stream)
                         + " -frames:v 1 -fps_mode passthrough -f rawvideo -pix_fmt gray " + shellQuote(gray)),
              0);
    const Bytes luma = readFileBytes(gray);
    ASSERT_EQ(luma.size(), size_t(coded.codedWidth) * size_t(coded.codedHeight));
    const auto at = [&](int x, int y) { return int(luma[size_t(y) * size_t(coded.codedWidth) + size_t(x)]); };
    // Inside the box (a quarter in from the left and top at the coded size) and outside it.
    EXPECT_GT(at(coded.codedWidth * 3 / 8, coded.codedHeight * 3 / 8), 220);
    EXPECT_LT(at(coded.codedWidth * 3 / 4, coded.codedHeight * 3 / 4), 220);
}

TEST(H264Encoder, CompositionOffsetsFollowReordering)
{
    // 1411 codes no B-frames; 1430 up to three between references.
    TessarayH264Encoder plain(h264Params(1411));
    for (const int32_t offset : encodeFrames(plain, 6).compositionOffsets)
        EXPECT_EQ(offset, 0);
    TessarayH264Encoder reordered(h264Params(1430));
    const std::vector<int32_t> offsets = encodeFrames(reordered, 8).compositionOffsets;
    ASSERT_EQ(offsets.size(), 8u);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_GT(*std::max_element(offsets.begin(), offsets.end()), 0);
}

TEST(H264Encoder, RefusesFormatsWithoutAnH264Form)
{
    TessarayEncoderParams arri = h264Params(1430);
    arri.pixelFormat = TsyPixelFormat::ARRIRAW;
    TessarayH264Encoder noConverter(arri);
    EXPECT_FALSE(noConverter.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    const Bytes picture(1 << 20);
    EXPECT_EQ(noConverter.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 0);
    TessarayH264Encoder noRaster(h264Params(1430, 11));
    EXPECT_FALSE(noRaster.open(false));
}

} // namespace

namespace {

// Even lines dark and odd lines bright: the two fields of a fast horizontal movement.
TEST(H264Encoder, FullRasterSdPresetsDeinterlace)
{
    TessarayH264Encoder encoder(h264Params(1404, TsyResolution::NTSC));
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> outputs;
    const int count = 5;
    for (int n = 0; n < count; ++n) {
        Bytes picture(size_t(encoder.pitch()) * size_t(encoder.height()));
        for (int y = 0; y < encoder.height(); ++y)
            for (int x = 0; x < encoder.width() * 2; ++x)
                picture[size_t(y) * size_t(encoder.pitch()) + size_t(x)] = uint8_t(x % 2 ? (y % 2 ? 200 : 50) : 128);
        outputs.emplace_back(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        // The first picture waits for its neighbour.
        EXPECT_NE(encoder.encodeRaw(picture.data(), outputs.back(), encodedSize, n, "", 0), 0) << n;
    }
    TessarayFrameBuffer unused(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    encoder.encodeRaw(nullptr, unused, encodedSize, count, "", 0);
    Coded coded;
    for (const TessarayFrameBuffer& output : outputs) {
        ASSERT_GT(output.usedLength(), 0u);
        coded.frames.emplace_back(output.data(), output.data() + output.usedLength());
        if (coded.avcC.empty())
            coded.avcC.assign(output.encodedInfo().codecPrivate.get(),
                              output.encodedInfo().codecPrivate.get() + output.encodedInfo().codecPrivateSize);
    }
    TempFolder folder;
    const std::string stream = folder.path() + "/sd.h264";
    const Bytes bytes = annexBStream(coded, false);
    std::ofstream(stream, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    const std::string gray = folder.path() + "/sd.gray";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(stream)
                         + " -fps_mode passthrough -f rawvideo -pix_fmt gray " + shellQuote(gray)),
              0);
    const Bytes luma = readFileBytes(gray);
    const size_t frameBytes = 720 * 486;
    ASSERT_EQ(luma.size(), frameBytes * count);
    // Line-to-line differences of the middle of the third picture: the comb is gone.
    double difference = 0;
    int samples = 0;
    for (size_t y = 100; y < 300; ++y)
        for (size_t x = 100; x < 600; ++x, ++samples)
            difference += std::abs(int(luma[2 * frameBytes + y * 720 + x]) - int(luma[2 * frameBytes + (y + 1) * 720 + x]));
    EXPECT_LT(difference / samples, 20.0);
}

} // namespace
