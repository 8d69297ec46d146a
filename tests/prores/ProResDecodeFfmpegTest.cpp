// Frames encoded by FFmpeg decode to pictures that match FFmpeg's own decode: within 2 codes at
// 10 bits and at least 60 dB PSNR per plane (the inverse transforms differ by design).

#include "ProResFixtures.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The clips of the fixture table made for this comparison.
INSTANTIATE_TEST_SUITE_P(Fixtures, ProResDecodeVsFfmpeg,
                         testing::Values("ks_proxy_1920", "ks_lt_1916", "ks_standard_720_tff", "ks_hq_1920_noise",
                                         "ks_hq_1916_bff", "ks_proxy_720_bff", "aw_proxy_720", "aw_lt_1920_tff",
                                         "aw_standard_1916_bff", "aw_hq_1920_noise", "aw_hq_720_tff"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
