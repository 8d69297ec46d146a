// HD pictures reduced to SD rasters, as the SD encoders and the centre cut and letterbox of the
// frame conversion do it: 1920 x 1080 8-bit 4:2:2 onto 720 x 486 and 720 x 576, one thread,
// against libswscale's area, bicubic and Lanczos reductions of the same picture in the same run
// (the last is ours in kind: three lobes widened by the ratio, so it is the like-for-like row).
// Each row also counts the PSNR of its result against a reference reduced in double precision
// with a long windowed sinc (Lanczos, eight lobes, widened by the ratio: as near the ideal cut at
// the destination's Nyquist limit as a finite kernel gets), luma ("psnr_y") and chroma
// ("psnr_c"), so that each time is read beside the picture it buys. Chroma is sited on the even pixels on
// both sides, libswscale told so too. The pictures: a zone plate (luma and chroma charts whose
// frequency rises to the source's Nyquist limit, the worst case for aliasing) and random bytes.
// After the runs the program prints each libswscale row's time over ours ("ratio").
//   build/release/bench/bench_video_sd_reduction --benchmark_repetitions=5

#include "PeerRatio.h"
#include "video/BilinearScalers.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kSdWidth = 720;
constexpr int kSdLines[] = {486, 576};

std::vector<uint8_t> zonePlate()
{
    std::vector<uint8_t> picture(size_t(kWidth) * 2 * kHeight);
    const double k = 0.5 / ((kWidth - 1) / 2.0); // half a cycle a pixel at the left and right edges
    auto chart = [&](double x, double y, double swing) {
        const double dx = x - (kWidth - 1) / 2.0, dy = y - (kHeight - 1) / 2.0;
        return uint8_t(std::lround(128 + swing * std::cos(std::numbers::pi * k * (dx * dx + dy * dy))));
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* pixel = picture.data() + (size_t(y) * kWidth + x) * 2;
            pixel[1] = chart(x, y, 96);
            // Cb (even pixels) and Cr (odd) carry the chart at their own sites, at half the swing.
            pixel[0] = chart(x - x % 2, y, x % 2 ? -48 : 48);
        }
    return picture;
}

std::vector<uint8_t> noise()
{
    std::vector<uint8_t> picture(size_t(kWidth) * 2 * kHeight);
    std::mt19937 rng(1);
    for (auto& b : picture)
        b = uint8_t(rng());
    return picture;
}

const std::vector<uint8_t>& picture(int which)
{
    static const std::vector<uint8_t> pictures[] = {zonePlate(), noise()};
    return pictures[which];
}

// ---- The reference ------------------------------------------------------------------------------

double lanczos8(double x)
{
    constexpr double a = 8, pi = std::numbers::pi;
    if (x == 0)
        return 1;
    return std::abs(x) < a ? a * std::sin(pi * x) * std::sin(pi * x / a) / (pi * pi * x * x) : 0;
}

// `count` samples `stride` apart from `in` reduced to `outCount` samples of `out` (same stride):
// output j centred at (j + phase) x ratio - phase; the kernel's samples outside the line are
// folded onto its ends.
void reduceLine(const double* in, int count, int stride, double* out, int outCount, double phase)
{
    const double ratio = double(count) / outCount, scale = std::max(1.0, ratio);
    for (int j = 0; j < outCount; ++j) {
        const double centre = (j + phase) * ratio - phase;
        double sum = 0, weights = 0;
        for (int n = int(std::floor(centre - 8 * scale)); n <= int(std::ceil(centre + 8 * scale)); ++n) {
            const double w = lanczos8((n - centre) / scale);
            sum += w * in[ptrdiff_t(std::clamp(n, 0, count - 1)) * stride];
            weights += w;
        }
        out[ptrdiff_t(j) * stride] = sum / weights;
    }
}

// One channel of the picture (every `step`-th byte from `first` of each line, `count` a line)
// reduced to `outCount` x lines; chroma is sited on its even pixels (phase 0.25), luma centred.
std::vector<double> referenceChannel(const std::vector<uint8_t>& in, int first, int step, int count, int outCount,
                                     int lines, double phase)
{
    std::vector<double> rows(size_t(outCount) * kHeight), line(static_cast<size_t>(count));
    std::vector<double> out(size_t(outCount) * lines);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < count; ++x)
            line[size_t(x)] = in[size_t(y) * kWidth * 2 + size_t(first + x * step)];
        reduceLine(line.data(), count, 1, rows.data() + size_t(y) * outCount, outCount, phase);
    }
    for (int x = 0; x < outCount; ++x)
        reduceLine(rows.data() + x, kHeight, outCount, out.data() + x, lines, 0.5);
    return out;
}

struct Reference {
    std::vector<double> y, cb, cr;
};

const Reference& reference(int which, int lines)
{
    static Reference cache[2][2];
    Reference& r = cache[which][lines == kSdLines[1]];
    if (r.y.empty()) {
        const auto& in = picture(which);
        r.y = referenceChannel(in, 1, 2, kWidth, kSdWidth, lines, 0.5);
        r.cb = referenceChannel(in, 0, 4, kWidth / 2, kSdWidth / 2, lines, 0.25);
        r.cr = referenceChannel(in, 2, 4, kWidth / 2, kSdWidth / 2, lines, 0.25);
    }
    return r;
}

double psnr(double squares, size_t count) { return 10 * std::log10(255.0 * 255.0 * double(count) / squares); }

// The luma and chroma PSNR of a reduced 8-bit 4:2:2 picture against the reference.
void countPsnr(benchmark::State& state, const std::vector<uint8_t>& out, const Reference& r)
{
    double luma = 0, chroma = 0;
    for (size_t i = 0; i < r.y.size(); ++i)
        luma += std::pow(out[2 * i + 1] - r.y[i], 2);
    for (size_t i = 0; i < r.cb.size(); ++i)
        chroma += std::pow(out[4 * i] - r.cb[i], 2) + std::pow(out[4 * i + 2] - r.cr[i], 2);
    state.counters["psnr_y"] = psnr(luma, r.y.size());
    state.counters["psnr_c"] = psnr(chroma, 2 * r.cb.size());
}

// ---- The runs -----------------------------------------------------------------------------------

void BM_Ours(benchmark::State& state)
{
    const int which = int(state.range(0)), lines = kSdLines[state.range(1)];
    const auto& in = picture(which);
    std::vector<uint8_t> out(size_t(kSdWidth) * 2 * lines);
    for (auto _ : state) {
        scaleUyvyRows(in.data(), out.data(), kWidth, kHeight, kSdWidth, lines, kWidth * 2, kSdWidth * 2, 0, lines);
        benchmark::ClobberMemory();
    }
    countPsnr(state, out, reference(which, lines));
}

struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

void BM_Swscale(benchmark::State& state, int flags)
{
    const int which = int(state.range(0)), lines = kSdLines[state.range(1)];
    const auto& in = picture(which);
    std::vector<uint8_t> out(size_t(kSdWidth) * 2 * lines);
    std::unique_ptr<SwsContext, SwsFree> sws(sws_alloc_context());
    const struct {
        const char* name;
        int64_t value;
    } options[] = {{"srcw", kWidth}, {"srch", kHeight}, {"src_format", AV_PIX_FMT_UYVY422}, {"dstw", kSdWidth},
                   {"dsth", lines},  {"dst_format", AV_PIX_FMT_UYVY422}, {"sws_flags", flags},
                   {"src_h_chr_pos", 0}, {"dst_h_chr_pos", 0}, {"threads", 1}};
    bool set = bool(sws);
    for (const auto& o : options)
        set = set && av_opt_set_int(sws.get(), o.name, o.value, 0) >= 0;
    if (!set || sws_init_context(sws.get(), nullptr, nullptr) < 0) {
        state.SkipWithError("libswscale setup failed");
        return;
    }
    const uint8_t* const src[1] = {in.data()};
    const int srcStride[1] = {kWidth * 2};
    uint8_t* const dst[1] = {out.data()};
    const int dstStride[1] = {kSdWidth * 2};
    for (auto _ : state) {
        sws_scale(sws.get(), src, srcStride, 0, kHeight, dst, dstStride);
        benchmark::ClobberMemory();
    }
    countPsnr(state, out, reference(which, lines));
}

void cases(benchmark::internal::Benchmark* b)
{
    for (int which : {0, 1})
        for (int lines : {0, 1})
            b->Args({which, lines});
    b->ArgNames({"noise", "pal"});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Ours)->Apply(cases);
BENCHMARK_CAPTURE(BM_Swscale, area, SWS_AREA)->Apply(cases);
BENCHMARK_CAPTURE(BM_Swscale, bicubic, SWS_BICUBIC)->Apply(cases);
BENCHMARK_CAPTURE(BM_Swscale, lanczos, SWS_LANCZOS)->Apply(cases);

int main(int argc, char** argv)
{
    std::vector<peer_ratio::RatioCase> cases;
    for (const char* peer : {"area", "bicubic", "lanczos"})
        for (const char* which : {"0", "1"})
            for (const char* pal : {"0", "1"}) {
                const std::string args = std::string("/noise:") + which + "/pal:" + pal;
                cases.push_back({"BM_Ours" + args, std::string("BM_Swscale/") + peer + args,
                                 std::string(peer) + (which[0] == '1' ? " noise" : " zone plate") +
                                     (pal[0] == '1' ? " 576" : " 486")});
            }
    return peer_ratio::runPrintingRatios(argc, argv, cases, "libswscale's time over ours");
}
