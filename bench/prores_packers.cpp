// The decoder's main output packers on a 1080p frame: every macroblock packed (and, for the
// formats packed through a row, every macroblock row converted), scalar references against the
// SSE4.1 twins. Argument 0 is scalar, 1 the twins.

#include "prores/PackerSelection.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResPixelBuffer.h"
#include "prores/ProResSimd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
// The row count rounds up: (1080 + 15) / 16 gives 68, and the last macroblock row holds only 1080
// - 16 * 67 = 8 picture lines.
constexpr int kMbColumns = kWidth / 16, kMbRows = (kHeight + 15) / 16;

struct Free {
    void operator()(void* p) const { std::free(p); }
};

// The size is rounded up to a multiple of 64 because aligned_alloc expects a multiple of the
// alignment: 100 bytes become 128. The memory must go back through std::free, hence the deleter.
std::unique_ptr<uint8_t, Free> alignedBytes(size_t bytes)
{
    return std::unique_ptr<uint8_t, Free>(static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64)));
}

void BM_PackFrame(benchmark::State& state, uint32_t format, int32_t bytesPerPixel)
{
    // The setting outlives this function, so the end puts it back to false. The early return below
    // is reached only with argument 1, when it is false already.
    setProResScalarOnly(state.range(0) == 0);
    if (state.range(0) == 1 && !proResSimdAvailable()) {
        state.SkipWithError("no SSE4.1");
        return;
    }
    // A v210 line is made of whole groups of 48 pixels in 128 bytes: 1920 pixels give 40 groups,
    // 5120 bytes. bytesPerPixel is not read in that case, so the v210 registration passes 0.
    const int32_t pitch = format == ProResPixelFormat::kV210 ? (kWidth + 47) / 48 * 128 : kWidth * bytesPerPixel;
    auto frame = alignedBytes(size_t(pitch) * kHeight);
    ProResPixelBuffer output{frame.get(), pitch, format, kWidth, kHeight};
    PackerSelection s;
    selectOutputPackers(s, output, 2, 0, 0, 0);
    const int32_t rowPitch = kMbColumns * s.bytesPerMacroblock;
    auto row = alignedBytes(size_t(rowPitch) * 16);

    // One slice's worth of decoded macroblocks at 13-bit precision, reused along each row.
    std::vector<int16_t> samples(8 * 64 * 8 + 8);
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> d(-4000, 4000);
    for (int16_t& v : samples)
        v = int16_t(d(rng));
    // Moves the start up to a 16-byte boundary. The 8 spare values in the vector are 16 bytes,
    // more than the largest possible step, so all 4096 samples still fit.
    auto* blocks = reinterpret_cast<int16_t*>((reinterpret_cast<uintptr_t>(samples.data()) + 15) & ~uintptr_t(15));

    for (auto _ : state) {
        for (int my = 0; my < kMbRows; ++my) {
            const int lines = std::min(16, kHeight - 16 * my);
            // Direct packers write at the row's place in the frame with the frame's pitch; the
            // others fill the 16-line row buffer, from which convertPackedRow makes the frame's
            // lines.
            uint8_t* rowDst = s.writesDirect ? frame.get() + ptrdiff_t(16 * my) * pitch : row.get();
            const int32_t packPitch = s.writesDirect ? pitch : rowPitch;
            const ProResOutputKernel pack = chooseOutputPacker(s, rowDst, packPitch);
            for (int mx = 0; mx < kMbColumns; ++mx)
                pack(rowDst + mx * s.bytesPerMacroblock, blocks + 512 * (mx % 8), packPitch, lines, nullptr, 0, 1);
            convertPackedRow(s, row.get(), rowPitch, nullptr, 0, frame.get() + ptrdiff_t(16 * my) * pitch, pitch, kWidth,
                             lines, 1);
        }
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    setProResScalarOnly(false);
}

} // namespace

BENCHMARK_CAPTURE(BM_PackFrame, 2vuy, ProResPixelFormat::k2vuy, 2)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_PackFrame, v210, ProResPixelFormat::kV210, 0)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_PackFrame, v216, ProResPixelFormat::kV216, 4)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_PackFrame, R10k, ProResPixelFormat::kR10k, 4)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_PackFrame, b64a, ProResPixelFormat::kB64a, 8)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_PackFrame, y416, ProResPixelFormat::kY416, 8)->Arg(0)->Arg(1);
