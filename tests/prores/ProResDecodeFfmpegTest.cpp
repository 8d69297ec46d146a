// Frames encoded by FFmpeg decode to pictures that match FFmpeg's own decode: within 2 codes at
// 10 bits and at least 60 dB PSNR per plane (the inverse transforms differ by design). Frames
// damaged in their coefficient data are reported as damaged or decode as FFmpeg decodes them.

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"
#include "ProResFixtures.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

using namespace ProResPixelFormat;

namespace {

// A 4:2:2 picture at 10 bits in three planes, as FFmpeg's yuv422p10le.
struct Planar {
    int width = 0, height = 0;
    std::vector<uint16_t> samples; // Y (width x height), Cb, Cr ((width + 1) / 2 x height each)
    uint16_t& y(int x, int row) { return samples[size_t(row) * width + x]; }
    uint16_t& cb(int x, int row) { return samples[size_t(width) * height + size_t(row) * chromaWidth() + x]; }
    uint16_t& cr(int x, int row)
    {
        return samples[size_t(width) * height + size_t(chromaWidth()) * height + size_t(row) * chromaWidth() + x];
    }
    int chromaWidth() const { return (width + 1) / 2; }
};

Planar makePlanar(int width, int height)
{
    Planar p;
    p.width = width;
    p.height = height;
    p.samples.assign(size_t(width) * height + 2 * size_t(p.chromaWidth()) * height, 0);
    return p;
}

Planar fromV210(const std::vector<uint8_t>& buffer, int pitch, int width, int height)
{
    Planar p = makePlanar(width, height);
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = buffer.data() + size_t(row) * pitch;
        // Twelve samples per 16 bytes: Cb Y Cr Y Cb Y Cr Y Cb Y Cr Y.
        for (int x = 0; x < width; ++x) {
            auto sample = [&](int index) {
                uint32_t word;
                std::memcpy(&word, line + (index / 3) * 4, 4);
                return uint16_t((word >> (10 * (index % 3))) & 1023);
            };
            const int group = x / 6, inGroup = x % 6;
            p.y(x, row) = sample(group * 12 + 2 * inGroup + 1);
            if (inGroup % 2 == 0) {
                p.cb(x / 2, row) = sample(group * 12 + 2 * inGroup);
                p.cr(x / 2, row) = sample(group * 12 + 2 * inGroup + 2);
            }
        }
    }
    return p;
}

Planar fromV216(const std::vector<uint8_t>& buffer, int pitch, int width, int height)
{
    Planar p = makePlanar(width, height);
    for (int row = 0; row < height; ++row) {
        const auto* line = reinterpret_cast<const uint16_t*>(buffer.data() + size_t(row) * pitch);
        for (int x = 0; x < width; ++x) {
            // FFmpeg's 10-bit output, like "v210", keeps the codes 0-3 and 1020-1023 free.
            auto tenBits = [](uint16_t v) { return uint16_t(std::clamp((v + 32) >> 6, 4, 1019)); };
            p.y(x, row) = tenBits(line[2 * x + 1]);
            if (x % 2 == 0) {
                p.cb(x / 2, row) = tenBits(line[2 * x]);
                p.cr(x / 2, row) = tenBits(line[2 * x + 2]);
            }
        }
    }
    return p;
}

struct Comparison {
    int maxDifference = 0;
    double psnr[3] = {}; // Y, Cb, Cr
};

Comparison compare(const Planar& ours, const std::vector<uint16_t>& reference)
{
    Comparison result;
    const size_t planeSizes[3] = {size_t(ours.width) * ours.height, size_t(ours.chromaWidth()) * ours.height,
                                  size_t(ours.chromaWidth()) * ours.height};
    size_t offset = 0;
    for (int plane = 0; plane < 3; ++plane) {
        double squares = 0;
        for (size_t i = offset; i < offset + planeSizes[plane]; ++i) {
            const int d = int(ours.samples[i]) - int(reference[i]);
            result.maxDifference = std::max(result.maxDifference, std::abs(d));
            squares += double(d) * d;
        }
        const double mse = squares / double(planeSizes[plane]);
        result.psnr[plane] = mse == 0 ? 999.0 : 10 * std::log10(1023.0 * 1023.0 / mse);
        offset += planeSizes[plane];
    }
    return result;
}

class ProResDecodeVsFfmpeg : public testing::TestWithParam<const char*> {};

// Decodes every frame into the format with the given bytes per row and checks it against
// FFmpeg's decode.
void expectMatchesFfmpeg(const ProResClip& clip, uint32_t format, int pitch, int threads)
{
    ProResDecoderHandle decoder = createProResDecoder(threads, nullptr);
    ASSERT_NE(nullptr, decoder);
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        std::vector<uint8_t> picture(size_t(pitch) * clip.height, 0xAB);
        ProResPixelBuffer destination{picture.data(), pitch, format, clip.width, clip.height};
        const std::vector<uint8_t>& frame = clip.frames[i];
        ASSERT_EQ(int32_t(frame.size()),
                  decodeProResFrame(decoder, frame.data(), int32_t(frame.size()), &destination, kProResDecodeFull, 1));
        const Planar ours = format == kV210 ? fromV210(picture, pitch, clip.width, clip.height)
                                            : fromV216(picture, pitch, clip.width, clip.height);
        const Comparison c = compare(ours, clip.reference[i]);
        EXPECT_LE(c.maxDifference, 2) << "frame " << i;
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_GE(c.psnr[plane], 60.0) << "frame " << i << " plane " << plane;
    }
    destroyProResDecoder(&decoder);
}

TEST_P(ProResDecodeVsFfmpeg, MatchesFfmpegsDecode)
{
    const std::optional<ProResClip> clip = loadProResClip(GetParam());
    ASSERT_TRUE(clip) << "the build made no clip " << GetParam();
    const int width = clip->width;
    // "v210" rows of whole 48-pixel groups as callers allocate them; "v216" rows just wide enough.
    expectMatchesFfmpeg(*clip, kV210, (width + 47) / 48 * 128, 2);
    expectMatchesFfmpeg(*clip, kV216, width * 4, 3);
    // The scalar references end to end.
    setProResScalarOnly(true);
    expectMatchesFfmpeg(*clip, kV216, width * 4 + 8, 1);
    setProResScalarOnly(false);
}

uint32_t readBe(const std::vector<uint8_t>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes.at(at + size_t(i));
    return value;
}

struct ByteRange {
    size_t begin, end;
};

// The coefficient data of every slice of the frame's pictures (one, or two fields), after each
// slice's header.
std::vector<ByteRange> coefficientData(const std::vector<uint8_t>& frame, int pictures)
{
    std::vector<ByteRange> ranges;
    size_t picture = 8 + readBe(frame, 8, 2);
    for (int p = 0; p < pictures; ++p) {
        const size_t headerSize = frame.at(picture) >> 3;
        const uint32_t slices = readBe(frame, picture + 5, 2);
        size_t slice = picture + headerSize + 2 * size_t(slices);
        for (uint32_t i = 0; i < slices; ++i) {
            const size_t size = readBe(frame, picture + headerSize + 2 * i, 2);
            ranges.push_back({slice + (frame.at(slice) >> 3), slice + size});
            slice += size;
        }
        picture += readBe(frame, picture + 1, 4);
    }
    return ranges;
}

std::string numbered(const char* pattern, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Bytes of one to three slices' coefficient data changed to other values.
std::vector<uint8_t> damageCoefficients(const std::vector<uint8_t>& frame, const std::vector<ByteRange>& ranges,
                                        std::mt19937& random)
{
    std::vector<uint8_t> damaged = frame;
    for (int n = 1 + int(random() % 3); n > 0; --n) {
        const ByteRange& range = ranges[random() % ranges.size()];
        damaged[range.begin + random() % (range.end - range.begin)] ^= uint8_t(1 + random() % 255);
    }
    return damaged;
}

// FFmpeg does not report every such damage (it reads on past a component's data, and takes
// anything but an overlong codeword or a run past the last coefficient): what our decoder does
// not report it must decode as FFmpeg does.
TEST(ProResDamageVsFfmpeg, DamagedCoefficientsAreReportedOrDecodeAsFfmpegDecodesThem)
{
    const struct {
        const char* clip;
        int pictures;
    } clips[] = {{"damage_hq_noise", 1}, {"damage_proxy_tff", 2}, {"damage_standard_bff", 2}, {"aw_hq_1920_noise", 1}};
    constexpr int kCopies = 50; // per clip
    ProResDecoderHandle decoder = createProResDecoder(2, nullptr);
    ASSERT_NE(nullptr, decoder);
    SeededRandom random(7);
    int reported = 0;
    for (const auto& c : clips) {
        SCOPED_TRACE(c.clip);
        const std::optional<ProResClip> clip = loadProResClip(c.clip);
        ASSERT_TRUE(clip) << "the build made no clip";
        TempFolder folder;
        std::vector<std::vector<uint8_t>> copies;
        for (int i = 0; i < kCopies; ++i) {
            const std::vector<uint8_t>& frame = clip->frames[size_t(i) % clip->frames.size()];
            copies.push_back(damageCoefficients(frame, coefficientData(frame, c.pictures), random));
            std::ofstream(folder / numbered("d_%03d.bin", i + 1), std::ios::binary)
                .write(reinterpret_cast<const char*>(copies.back().data()), std::streamsize(copies.back().size()));
        }
        // Copy n (from 0) comes out as o_n.yuv, unless FFmpeg could decode nothing of it.
        runQuietly("ffmpeg -v quiet -y -f image2 -c:v prores -i " + shellQuote(folder / "d_%03d.bin") +
                   " -fps_mode passthrough -f image2 -frame_pts 1 -c:v rawvideo -pix_fmt yuv422p10le " +
                   shellQuote(folder / "o_%03d.yuv"));
        const int pitch = clip->width * 4;
        for (int i = 0; i < kCopies; ++i) {
            std::vector<uint8_t> picture(size_t(pitch) * clip->height);
            ProResPixelBuffer destination{picture.data(), pitch, kV216, clip->width, clip->height};
            const std::vector<uint8_t>& copy = copies[size_t(i)];
            const int32_t result =
                decodeProResFrame(decoder, copy.data(), int32_t(copy.size()), &destination, kProResDecodeFull, 1);
            if (result == kProResDamagedSlices) {
                ++reported;
                continue;
            }
            ASSERT_EQ(int32_t(copy.size()), result) << "copy " << i;
            const std::vector<uint8_t> theirs = readFileBytes(folder / numbered("o_%03d.yuv", i));
            const Planar ours = fromV216(picture, pitch, clip->width, clip->height);
            ASSERT_EQ(ours.samples.size() * 2, theirs.size()) << "copy " << i << ": FFmpeg decoded nothing";
            std::vector<uint16_t> reference(ours.samples.size());
            std::memcpy(reference.data(), theirs.data(), theirs.size());
            EXPECT_LE(compare(ours, reference).maxDifference, 2) << "copy " << i;
        }
    }
    std::printf("%d of %d damaged copies reported\n", reported, kCopies * 4);
    destroyProResDecoder(&decoder);
}

// The clips of the fixture table made for this comparison.
INSTANTIATE_TEST_SUITE_P(Fixtures, ProResDecodeVsFfmpeg,
                         testing::Values("ks_proxy_1920", "ks_lt_1916", "ks_standard_720_tff", "ks_hq_1920_noise",
                                         "ks_hq_1916_bff", "ks_proxy_720_bff", "aw_proxy_720", "aw_lt_1920_tff",
                                         "aw_standard_1916_bff", "aw_hq_1920_noise", "aw_hq_720_tff"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
