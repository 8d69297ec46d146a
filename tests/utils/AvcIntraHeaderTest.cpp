/*
 * Checks the ready-made parameter-set blocks that go in front of AVC-Intra frames. One test reads
 * the bytes and the sequence parameter set of each block, one checks which block a request gets,
 * and the last compares the blocks with real codecs. There libx264 codes a frame, its own
 * parameter sets are replaced by the block, and ffprobe describes the result, so a wrong field
 * shows as a wrong stream property. The table of formats drives the first and the last test.
 */
#include "codec/AvcIntraHeader.h"

#include "../support/TempFolder.h"
#include "H264Sps.h"
#include "../support/RunTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <x264.h>

namespace {

constexpr int kHd720p = TsyResolution::HD720p, kHd1080i = TsyResolution::HD1080i, kHd1080p = TsyResolution::HD1080p;

// One parameter-set block of each class and picture format, asked for by its own rate code.
struct FormatCase {
    const char* name;
    // The rate is the code used in the request. With interlace it counts fields, so Fps50 goes
    // with 25 frames a second.
    int quality, rate, resolution;
    bool interlaced;
    // The coded size, which class 50 narrows to three quarters: 1920 becomes 1440 and 1280 becomes
    // 960.
    int width, height;
    uint32_t fpsNumerator, fpsDenominator; // frames per second
};

constexpr FormatCase kFormats[] = {
    {"100 1080i25", 1201, TsyRate::Fps50, kHd1080i, true, 1920, 1080, 25, 1},
    {"100 1080i29.97", 1201, TsyRate::Fps59_94, kHd1080i, true, 1920, 1080, 30000, 1001},
    {"100 720p50", 1201, TsyRate::Fps50, kHd720p, false, 1280, 720, 50, 1},
    {"100 720p59.94", 1201, TsyRate::Fps59_94, kHd720p, false, 1280, 720, 60000, 1001},
    {"100 1080p23.98", 1201, TsyRate::Fps23_98, kHd1080p, false, 1920, 1080, 24000, 1001},
    {"100 1080p25", 1201, TsyRate::Fps25, kHd1080p, false, 1920, 1080, 25, 1},
    {"100 1080p29.97", 1201, TsyRate::Fps29_97, kHd1080p, false, 1920, 1080, 30000, 1001},
    {"50 1080i25", 1200, TsyRate::Fps50, kHd1080i, true, 1440, 1080, 25, 1},
    {"50 1080i29.97", 1200, TsyRate::Fps59_94, kHd1080i, true, 1440, 1080, 30000, 1001},
    {"50 720p50", 1200, TsyRate::Fps50, kHd720p, false, 960, 720, 50, 1},
    {"50 720p59.94", 1200, TsyRate::Fps59_94, kHd720p, false, 960, 720, 60000, 1001},
    {"50 1080p23.98", 1200, TsyRate::Fps23_98, kHd1080p, false, 1440, 1080, 24000, 1001},
    {"50 1080p25", 1200, TsyRate::Fps25, kHd1080p, false, 1440, 1080, 25, 1},
    {"50 1080p29.97", 1200, TsyRate::Fps29_97, kHd1080p, false, 1440, 1080, 30000, 1001},
};

bool isClass100(const FormatCase& c) { return c.quality == 1201; }
// The level is stored times ten, so 41 means level 4.1.
int expectedLevel(const FormatCase& c) { return isClass100(c) ? 41 : c.height == 720 ? 32 : 40; }

const uint8_t* blockOf(const FormatCase& c) { return getAVCIntraHeader(c.rate, c.quality, c.resolution, c.interlaced); }

// The picture parameter set starts at a fixed offset, whatever the length of the set before it.
// Its nine bytes are a start code of four, the header byte and four bytes of content.
constexpr size_t kPpsAt = 256, kPpsEnd = kPpsAt + 9;

bool allZero(const uint8_t* from, const uint8_t* to)
{
    return std::all_of(from, to, [](uint8_t b) { return b == 0; });
}

// One AVC-Intra frame of the format, coded by libx264 itself: its whole access unit.
std::vector<uint8_t> encodeOneFrame(const FormatCase& c)
{
    x264_param_t param;
    x264_param_default_preset(&param, "ultrafast", nullptr);
    param.i_log_level = X264_LOG_ERROR;
    param.i_threads = 1;
    param.i_bitdepth = 10;
    // Class 100 is coded as 4:2:2 and class 50 as 4:2:0; the picture below has to be allocated in
    // the same format.
    param.i_csp = isClass100(c) ? X264_CSP_I422 : X264_CSP_I420;
    param.i_width = c.width;
    param.i_height = c.height;
    param.i_fps_num = c.fpsNumerator;
    param.i_fps_den = c.fpsDenominator;
    param.b_interlaced = c.interlaced;
    param.i_avcintra_class = isClass100(c) ? 100 : 50;
    // The deleter closes the encoder on every way out, and is not called when opening failed.
    const std::unique_ptr<x264_t, void (*)(x264_t*)> encoder(x264_encoder_open(&param), x264_encoder_close);
    if (!encoder)
        return {};
    x264_picture_t picture;
    // The high-depth flag gives samples of 16 bits, which is why the planes are written through a
    // uint16_t pointer.
    x264_picture_alloc(&picture, param.i_csp | X264_CSP_HIGH_DEPTH, c.width, c.height);
    for (int plane = 0; plane < picture.img.i_plane; ++plane) {
        // Chroma planes have the full height in 4:2:2 but half of it in 4:2:0, 540 rows for 1080.
        // Writing more would run past the plane.
        const int rows = plane == 0 || isClass100(c) ? c.height : c.height / 2;
        auto* samples = reinterpret_cast<uint16_t*>(picture.img.plane[plane]);
        // The stride counts bytes, hence the division by two. The remainder is at most 876, so the
        // samples run from 64 to 940.
        for (int i = 0; i < picture.img.i_stride[plane] / 2 * rows; ++i)
            samples[i] = static_cast<uint16_t>(64 + i % 877); // a ramp inside the 10-bit video range
    }
    x264_picture_t output;
    x264_nal_t* nals = nullptr;
    int count = 0;
    int size = x264_encoder_encode(encoder.get(), &nals, &count, &picture, &output);
    // The encoder may hold the frame back and return 0. A call without a picture then draws it
    // out; a negative size is an error and ends the loop.
    while (size == 0 && x264_encoder_delayed_frames(encoder.get()) > 0)
        size = x264_encoder_encode(encoder.get(), &nals, &count, nullptr, &output);
    x264_picture_clean(&picture);
    // libx264 lays the payloads of all units one behind the other, so size bytes from the first
    // one are the whole access unit. They are copied before the encoder, which owns them, is
    // closed.
    return size > 0 ? std::vector<uint8_t>(nals[0].p_payload, nals[0].p_payload + size) : std::vector<uint8_t>{};
}

// The slice units of an access unit, start codes included; the parameter sets and SEI of
// libx264 are left out so that a decoder has only the block's.
std::vector<uint8_t> slicesOf(const std::vector<uint8_t>& accessUnit)
{
    std::vector<size_t> starts; // of each unit's header byte
    // Starting at 3 keeps the three bytes looked back at inside the data. A start code of four
    // bytes is found too, by its last three.
    for (size_t i = 3; i < accessUnit.size(); ++i) {
        if (accessUnit[i - 1] == 1 && accessUnit[i - 2] == 0 && accessUnit[i - 3] == 0)
            starts.push_back(i);
    }
    std::vector<uint8_t> slices;
    for (size_t n = 0; n < starts.size(); ++n) {
        // The low five bits of the header byte are the unit type: 1 is a slice of an ordinary
        // picture, 5 one of an IDR picture.
        const int type = accessUnit[starts[n]] & 0x1F;
        // A unit ends where the next start code begins, three bytes before the next header. If
        // that code has four bytes, its first zero stays with this unit, where H.264 allows
        // trailing zeros.
        const size_t end = n + 1 < starts.size() ? starts[n + 1] - 3 : accessUnit.size();
        if (type == 1 || type == 5) {
            // The copy starts at the header byte, so the start code has to be put back.
            slices.insert(slices.end(), {0, 0, 1});
            slices.insert(slices.end(), accessUnit.begin() + static_cast<std::ptrdiff_t>(starts[n]),
                          accessUnit.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
    return slices;
}

} // namespace

TEST(AvcIntraHeader, BlockLayoutAndSequenceParameterSet)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const uint8_t* block = blockOf(c);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(block, block + 11), (std::vector<uint8_t>{0, 0, 0, 1, 0x09, 0x10, 0, 0, 0, 1, 0x67}));
        EXPECT_EQ(std::vector<uint8_t>(block + kPpsAt, block + kPpsAt + 5), (std::vector<uint8_t>{0, 0, 0, 1, 0x68}));
        EXPECT_NE(block[kPpsEnd - 1], 0); // the PPS's last byte holds its stop bit
        EXPECT_TRUE(allZero(block + kPpsEnd, block + kAVCIntraHeaderSize));
        // The SPS ends with its stop bit, then zeros pad it to the PPS.
        const uint8_t* spsEnd = block + kPpsAt;
        // The header byte at offset 10 is the lower bound, so the walk back over the padding
        // cannot leave the block.
        while (spsEnd > block + 10 && spsEnd[-1] == 0)
            --spsEnd;
        // A set of nothing but its header would end at offset 11 and fail here.
        EXPECT_GT(spsEnd - block, 20);
        EXPECT_EQ(std::search(block + 10, spsEnd, block, block + 3), spsEnd) << "a start code inside the SPS";

        const auto sps = readH264Sps(block + 10, static_cast<size_t>(spsEnd - block - 10));
        ASSERT_TRUE(sps.has_value());
        // 122 is the High 4:2:2 profile and 110 is High 10.
        EXPECT_EQ(sps->profileIdc, isClass100(c) ? 122 : 110);
        EXPECT_TRUE(sps->constraintSet3); // an Intra profile
        EXPECT_EQ(sps->levelIdc, expectedLevel(c));
        EXPECT_EQ(sps->chromaFormatIdc, isClass100(c) ? 2 : 1);
        EXPECT_EQ(sps->bitDepthLuma, 10);
        EXPECT_EQ(sps->width, c.width);
        EXPECT_EQ(sps->height, c.height);
        EXPECT_EQ(sps->frameMbsOnly, !c.interlaced);
        EXPECT_EQ(sps->numUnitsInTick, c.fpsDenominator);
        // H.264 timing counts fields, two to a frame even without interlace: 25 frames a second
        // are a time scale of 50 with a tick of 1, and 29.97 are 60000 with 1001.
        EXPECT_EQ(sps->timeScale, 2 * c.fpsNumerator);
    }
}

TEST(AvcIntraHeader, FormatChosenByRateResolutionAndInterlace)
{
    const auto header = [](int rate, int quality, int resolution, bool interlaced) {
        return getAVCIntraHeader(rate, quality, resolution, interlaced);
    };
    // The rows below compare addresses, not bytes, so a request has to return the very same block
    // as the one it falls back to.
    const uint8_t* p2398 = header(TsyRate::Fps23_98, 1201, kHd1080p, false);
    const uint8_t* p2997 = header(TsyRate::Fps29_97, 1201, kHd1080p, false);
    const uint8_t* i25 = header(TsyRate::Fps50, 1201, kHd1080i, true);
    const uint8_t* i2997 = header(TsyRate::Fps59_94, 1201, kHd1080i, true);
    const uint8_t* p720_50 = header(TsyRate::Fps50, 1201, kHd720p, false);
    const uint8_t* p720_5994 = header(TsyRate::Fps59_94, 1201, kHd720p, false);
    // Interlace is decided before the resolution, and the resolution before the rate. A rate that
    // the format lacks takes a neighbour, and an unknown one takes 1080i 25, 720p 50 or 1080p
    // 23.98. Qualities other than 1200 and 1201 have no block.
    const struct {
        const char* name;
        const uint8_t* got;
        const uint8_t* expected;
    } rows[] = {
        {"24p takes 23.98", header(TsyRate::Fps24, 1201, kHd1080p, false), p2398},
        {"30p takes 29.97", header(TsyRate::Fps30, 1201, kHd1080p, false), p2997},
        {"60i takes 29.97i", header(TsyRate::Fps60, 1201, kHd1080i, true), i2997},
        {"25 with interlace is 1080i 25", header(TsyRate::Fps25, 1201, kHd1080p, true), i25},
        {"interlace wins over 720p", header(TsyRate::Fps50, 1201, kHd720p, true), i25},
        {"720p 60 takes 59.94", header(TsyRate::Fps60, 1201, kHd720p, false), p720_5994},
        {"720p 25 takes 50", header(TsyRate::Fps25, 1201, kHd720p, false), p720_50},
        {"1080p 50 takes 29.97", header(TsyRate::Fps50, 1201, kHd1080p, false), p2997},
        {"unknown rate, interlaced", header(42, 1201, kHd1080i, true), i25},
        {"unknown rate, 720p", header(-1, 1201, kHd720p, false), p720_50},
        {"unknown rate, 1080p", header(42, 1201, kHd1080p, false), p2398},
        {"2K is a 1080p format", header(TsyRate::Fps23_98, 1201, TsyResolution::DCI2K, false), p2398},
        {"quality 1100", header(TsyRate::Fps25, 1100, kHd1080p, false), nullptr},
        {"quality 1202", header(TsyRate::Fps25, 1202, kHd1080p, false), nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.got, row.expected) << row.name;
    // The same format in the other class has a block of its own.
    EXPECT_NE(header(TsyRate::Fps23_98, 1200, kHd1080p, false), p2398);
}

TEST(AvcIntraHeader, FFmpegDecodesAFrameBehindTheBlock)
{
    TempFolder folder;
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const uint8_t* block = blockOf(c);
        ASSERT_NE(block, nullptr);
        const std::vector<uint8_t> accessUnit = encodeOneFrame(c);
        // Catches a failed encode, which returns no bytes, and keeps the comparison below from
        // reading past the end.
        ASSERT_GT(accessUnit.size(), kPpsEnd);
        // libx264's own AVC-Intra stream starts with the same delimiter, sets and padding.
        EXPECT_TRUE(std::equal(block, block + kPpsEnd, accessUnit.begin()));

        // The whole block goes in, padding included, and then only slices, so the decoder can take
        // its parameters from nowhere else.
        std::vector<uint8_t> stream(block, block + kAVCIntraHeaderSize);
        const std::vector<uint8_t> slices = slicesOf(accessUnit);
        ASSERT_FALSE(slices.empty());
        stream.insert(stream.end(), slices.begin(), slices.end());
        const std::string path = folder / "frame.h264";
        writeFileBytes(path, stream);

        // The stream entries describe the parameter sets, while the frame entries need a picture
        // that was really decoded.
        const std::string probe = runTool("ffprobe -v error -show_entries stream=profile,width,height,pix_fmt,"
                                          "r_frame_rate:frame=interlaced_frame,top_field_first,pict_type"
                                          " -of default=nw=1 " + shellQuote(path));
        const std::vector<std::string> expected = {
            std::string("profile=") + (isClass100(c) ? "High 4:2:2 Intra" : "High 10 Intra"),
            std::string("pix_fmt=") + (isClass100(c) ? "yuv422p10le" : "yuv420p10le"),
            "width=" + std::to_string(c.width),
            "height=" + std::to_string(c.height),
            "r_frame_rate=" + std::to_string(c.fpsNumerator) + "/" + std::to_string(c.fpsDenominator),
            "pict_type=I",
            c.interlaced ? "interlaced_frame=1\ntop_field_first=1" : "interlaced_frame=0",
        };
        // The line break closes the value, so 25/1 cannot match the start of a longer number. The
        // order of the lines does not matter, except that the two interlace entries must follow
        // each other.
        for (const std::string& line : expected)
            EXPECT_NE(probe.find(line + "\n"), std::string::npos) << line << " in\n" << probe;
    }
}
