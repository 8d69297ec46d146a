#include "ProResFixtures.h"

#include "../support/TempFolder.h"

#include <cstdio>
#include <string_view>

namespace {

ProResFixtureSpec spec(const char* encoder, int profile, int width, int height, const char* fieldOrder = nullptr,
                       int frames = 1, const char* filter = nullptr, const char* pixelFormat = "yuv422p10le",
                       int alphaBits = 16)
{
    return ProResFixtureSpec{encoder, profile, width, height, fieldOrder, frames, filter, pixelFormat, alphaBits};
}

// Alpha that is not one flat value: a soft diagonal ramp with a hard-edged hole.
constexpr const char* kAlphaRamp = "format=yuva444p10le,geq=lum='p(X,Y)':cb='p(X,Y)':cr='p(X,Y)':"
                                  "a='if(lt(abs(X-W/2)+abs(Y-H/2),8),0,1023*(X+Y)/(W+H))'";

const ProResFixture kFixtures[] = {
    // The decode call and frame driver.
    {"progressive", spec("prores_ks", 2, 128, 64)},
    {"top_first", spec("prores_ks", 3, 96, 64, "tff")},
    {"bottom_first", spec("prores", 1, 96, 64, "bff")},
    {"chroma444", spec("prores_ks", 4, 64, 32, nullptr, 1, nullptr, "yuv444p10le")},
    {"alpha444", spec("prores_ks", 4, 64, 32, nullptr, 1, nullptr, "yuva444p10le")}, // 16-bit alpha
    // Against FFmpeg's decode: every 4:2:2 profile of both encoders, progressive and both field
    // orders, widths 1920, 1916 and 720; short pictures keep the suite quick.
    {"ks_proxy_1920", spec("prores_ks", 0, 1920, 40)},
    {"ks_lt_1916", spec("prores_ks", 1, 1916, 40, nullptr, 2)},
    {"ks_standard_720_tff", spec("prores_ks", 2, 720, 486, "tff")},
    {"ks_hq_1920_noise", spec("prores_ks", 3, 1920, 72, nullptr, 1, "noise=alls=40:allf=t")},
    {"ks_hq_1916_bff", spec("prores_ks", 3, 1916, 66, "bff")},
    {"ks_proxy_720_bff", spec("prores_ks", 0, 720, 90, "bff")},
    {"aw_proxy_720", spec("prores", 0, 720, 48)},
    {"aw_lt_1920_tff", spec("prores", 1, 1920, 36, "tff")},
    {"aw_standard_1916_bff", spec("prores", 2, 1916, 50, "bff")},
    {"aw_hq_1920_noise", spec("prores", 3, 1920, 48, nullptr, 1, "noise=alls=40:allf=t")},
    {"aw_hq_720_tff", spec("prores", 3, 720, 486, "tff")},
    // 4:4:4 against FFmpeg's decode: 4444 and 4444 XQ, 8-bit, 16-bit and no alpha, a width that
    // is not whole macroblocks.
    {"ks_4444_a8", spec("prores_ks", 4, 72, 32, nullptr, 1, kAlphaRamp, "yuva444p10le", 8)},
    {"ks_4444_a16", spec("prores_ks", 4, 72, 32, nullptr, 1, kAlphaRamp, "yuva444p10le", 16)},
    {"ks_4444_noise", spec("prores_ks", 4, 64, 32, nullptr, 1, "noise=alls=30:allf=t", "yuv444p10le")},
    {"ks_4444xq_a8", spec("prores_ks", 5, 72, 32, nullptr, 1, kAlphaRamp, "yuva444p10le", 8)},
    {"ks_4444xq_a16", spec("prores_ks", 5, 70, 34, nullptr, 1, kAlphaRamp, "yuva444p10le", 16)},
    // Matrix coefficients BT.2020 in the frame header, for RGB output.
    {"ks_4444_bt2020", spec("prores_ks", 4, 48, 32, nullptr, 1, "setparams=colorspace=bt2020nc", "yuv444p10le")},
    // Damaged copies.
    {"damage_hq_noise", spec("prores_ks", 3, 200, 40, nullptr, 2, "noise=alls=30:allf=t")},
    {"damage_proxy_tff", spec("prores_ks", 0, 72, 36, "tff")},
    {"damage_standard_bff", spec("prores", 2, 136, 34, "bff")},
    {"damage_4444_alpha", spec("prores_ks", 4, 80, 32, nullptr, 1, nullptr, "yuva444p10le")}, // slices with alpha data
    // Odd sizes: a right-edge macroblock one pixel wide, fields of 18 and 17 lines.
    {"damage_lt_17x35_tff", spec("prores_ks", 1, 17, 35, "tff", 1, "scale=17:35")},
    // A single macroblock, cut in both directions, 4:4:4 with alpha data.
    {"damage_4444_9x5", spec("prores_ks", 4, 9, 5, nullptr, 1, "scale=9:5", "yuva444p10le")},
};

} // namespace

std::span<const ProResFixture> proResFixtures()
{
    return kFixtures;
}

std::string proResClipFolder()
{
    return TSY_PRORES_CLIPS_DIR;
}

namespace {

// Built by appending: g++ 12 at -O2 takes a chain of + on strings for an overflow and warns.
std::string proResClipFile(const ProResFixture& fixture, std::string_view suffix)
{
    std::string path = proResClipFolder();
    path.append("/").append(fixture.name).append(suffix);
    return path;
}

} // namespace

std::string proResClipMovie(const ProResFixture& fixture)
{
    return proResClipFile(fixture, ".mov");
}

std::string proResClipFramePattern(const ProResFixture& fixture)
{
    return proResClipFile(fixture, "_%03d.bin");
}

std::string proResClipReference(const ProResFixture& fixture)
{
    return proResClipFile(fixture, ".yuv");
}

std::string proResClipReference444(const ProResFixture& fixture)
{
    return proResClipFile(fixture, "_444.yuv");
}

bool proResClipIs444(const ProResFixture& fixture)
{
    return std::string_view(fixture.spec.pixelFormat).find("444") != std::string_view::npos;
}

std::optional<ProResClip> loadProResClip(const std::string& name)
{
    for (const ProResFixture& fixture : kFixtures) {
        if (name != fixture.name)
            continue;
        const ProResFixtureSpec& spec = fixture.spec;
        ProResClip clip;
        clip.width = spec.width;
        clip.height = spec.height;
        clip.profile = spec.profile;
        const std::vector<uint8_t> yuv = readFileBytes(proResClipReference(fixture));
        const size_t frameSamples = size_t(spec.width) * spec.height * 2; // Y + Cb + Cr of 4:2:2
        const std::vector<uint8_t> yuva = proResClipIs444(fixture) ? readFileBytes(proResClipReference444(fixture))
                                                                   : std::vector<uint8_t>{};
        const size_t frameSamples444 = size_t(spec.width) * spec.height * 4;
        const std::string pattern = proResClipFramePattern(fixture);
        for (int i = 1; i <= spec.frames; ++i) {
            std::vector<char> path(pattern.size() + 16);
            std::snprintf(path.data(), path.size(), pattern.c_str(), i);
            clip.frames.push_back(readFileBytes(path.data()));
            if (yuv.size() < size_t(i) * frameSamples * 2 || clip.frames.back().empty())
                return std::nullopt;
            const auto* samples = reinterpret_cast<const uint16_t*>(yuv.data()) + size_t(i - 1) * frameSamples;
            clip.reference.emplace_back(samples, samples + frameSamples);
            if (yuva.size() >= size_t(i) * frameSamples444 * 2) {
                const auto* full = reinterpret_cast<const uint16_t*>(yuva.data()) + size_t(i - 1) * frameSamples444;
                clip.reference444.emplace_back(full, full + frameSamples444);
            }
        }
        return clip;
    }
    return std::nullopt;
}
