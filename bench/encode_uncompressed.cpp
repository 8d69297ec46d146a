// The uncompressed encoder against a plain memcpy of the same picture into a fresh block of the
// same cache: the encoder's cost over the copy it must make is its own bookkeeping. After the
// runs the program prints the memcpy's time over the encoder's ("ratio"; near 1 when the
// bookkeeping costs nothing), from the medians when it repeats, so that the short runs that size
// a benchmark's iterations count on neither side.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "encode/TessarayUncompressedEncoder.h"
#include "PeerRatio.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Picture {
    TessarayResolution_t resolution;
    TessarayPixelFormat_t format;
};

constexpr Picture kPictures[] = {
    {TsyResolution::HD1080p, TsyPixelFormat::YUV10},
    {TsyResolution::UHD, TsyPixelFormat::YUV10},
};

std::shared_ptr<TessarayAllocator> cachedAllocator()
{
    static AlignedAllocator inner;
    return std::make_shared<TessarayCachedAllocator>(&inner, uint64_t(1) << 30, "bench");
}

void BM_UncompressedEncode(benchmark::State& state)
{
    const Picture& p = kPictures[state.range(0)];
    TessarayUncompressedEncoder encoder(p.resolution, p.format, 0);
    encoder.open(false);
    const std::vector<uint8_t> picture(size_t(encoder.frameSize()), 0x5A);
    const auto allocator = cachedAllocator();
    for (auto _ : state) {
        TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        if (encoder.encodeRaw(picture.data(), output, encodedSize, 0, "", 0) != 1)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * encoder.frameSize());
}

void BM_MemcpyIntoCachedBlock(benchmark::State& state)
{
    const Picture& p = kPictures[state.range(0)];
    TessarayUncompressedEncoder geometry(p.resolution, p.format, 0);
    const std::vector<uint8_t> picture(size_t(geometry.frameSize()), 0x5A);
    const auto allocator = cachedAllocator();
    for (auto _ : state) {
        TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
        std::memcpy(output.allocate(picture.size()), picture.data(), picture.size());
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * geometry.frameSize());
}

// 0: 1080p v210, 1: UHD v210.
BENCHMARK(BM_UncompressedEncode)->DenseRange(0, 1);
BENCHMARK(BM_MemcpyIntoCachedBlock)->DenseRange(0, 1);

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(argc, argv,
                                         {{"BM_UncompressedEncode/0", "BM_MemcpyIntoCachedBlock/0", "1080p"},
                                          {"BM_UncompressedEncode/1", "BM_MemcpyIntoCachedBlock/1", "UHD"}},
                                         "the memcpy's time over the encoder's");
}
