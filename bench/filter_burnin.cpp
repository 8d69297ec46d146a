// Burn-ins on 1080p v210 pictures, single-threaded: five text blocks and three 8-channel audio
// meters drawn into a copy of each picture, the same through the overlay filter on a pool of
// one thread (five text blocks and the two meters of record mode), the level computation, and
// FFmpeg's drawtext burning five boxed texts into the same v210 frames with one thread as the
// peer on the same five texts, sizes and places; after the runs the program prints its time a
// frame over that of the first without its meters ("ratio", above 1 when ours is faster). Built
// in CI, never run as a test:
//   build/rel/bench/bench_filter_burnin --benchmark_min_time=1
// Frames per second is the "fps" counter; real time at 1080p50 needs 50.

#include "base/TSYThreadPoolImpl.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/AudioLevels.h"
#include "filter/AudioLevelsMeter.h"
#include "filter/MemoryFontManager.h"
#include "filter/MemorySymbols.h"
#include "filter/OverlayFilter.h"
#include "filter/TessaraySinkFilter.h"
#include "filter/TextOverlayList.h"
#include "PeerRatio.h"
#include "utils/FastMemcpy.h"
#include "utils/FrameGeometry.h"
#include "video/VideoThreadPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kChannels = 8;
constexpr uint32_t kSamples = 1920; // one frame at 25 fps

class HeapAllocator : public TessarayAllocator {
public:
    void* alloc(size_t size) override { return alignedMalloc(size, 64); }
    void free(void* block) override { alignedFree(block); }
};

uint32_t v210Pitch()
{
    return uint32_t(getPitch(TsyPixelFormat::YUV10, kWidth));
}

// A v210 picture of mid grey with some colour.
std::vector<uint8_t> greyV210()
{
    std::vector<uint8_t> picture(size_t(v210Pitch()) * kHeight);
    const uint32_t words[4] = {512u | 502u << 10 | 520u << 20, 502u | 512u << 10 | 502u << 20,
                               520u | 502u << 10 | 512u << 20, 502u | 520u << 10 | 502u << 20};
    for (size_t i = 0; i < picture.size(); i += 4)
        std::memcpy(&picture[i], &words[(i / 4) % 4], 4);
    return picture;
}

// Eight channels of a -6 dBFS sine, 16-bit.
std::vector<int16_t> toneSamples()
{
    std::vector<int16_t> samples(size_t(kSamples) * kChannels);
    for (uint32_t f = 0; f < kSamples; ++f)
        for (uint32_t c = 0; c < kChannels; ++c)
            samples[f * kChannels + c] = int16_t(16384 * std::sin(2 * M_PI * (440.0 + 110 * c) * f / 48000.0));
    return samples;
}

bool fontLoaded()
{
    static const bool loaded = loadMemorySymbols();
    return loaded;
}

// The five text blocks: place (x -2 centres the block), size, text (the first is the timecode).
struct TextBlock {
    int32_t x, y, size;
    const char* text;
};
constexpr TextBlock kTextBlocks[] = {{96, 60, 40, ""},
                                     {96, 140, 32, "REM 00:59:12:04"},
                                     {-2, 960, 28, "E:\\Media\\Project_01\\A001_C002_0101.mxf"},
                                     {1280, 60, 24, "51.5072N 0.1276W 35m"},
                                     {-2, 880, 36, "Camera A - Studio 2"}};

std::string timecodeText(int64_t frame)
{
    char text[32];
    std::snprintf(text, sizeof text, "REC 10:%02d:%02d:%02d", int(frame / 1500 % 60), int(frame / 25 % 60),
                  int(frame % 25));
    return text;
}

// Argument: 1 draws the three meters, 0 the text blocks alone (the peer's work).
void BM_BurnIn1080pV210(benchmark::State& state)
{
    if (!fontLoaded()) {
        state.SkipWithError("the burn-in font did not load");
        return;
    }
    const std::vector<uint8_t> source = greyV210();
    auto allocator = std::make_shared<HeapAllocator>();
    std::vector<int16_t> samples = toneSamples();
    TessarayAudioFrameBuffer audio(samples.data(), kChannels, kSamples, 2, nullptr, 0, false, nullptr);
    MemoryFontManager fonts(kWidth, kHeight);
    fonts.init();
    TextOverlayList list(fonts);
    std::vector<TextOverlayElement*> elements;
    for (const auto& block : kTextBlocks) {
        elements.push_back(list.createElement("Inconsolata", block.size, 0xFFFFFFFF, 0xB0000000, block.x, block.y));
        elements.back()->setText(block.text);
    }
    std::vector<AudioLevelsMeter> meters;
    const char titles[] = {'M', 'P', 'F'};
    for (int i = 0; i < 3 * int(state.range(0)); ++i) {
        meters.emplace_back(TsyResolution::HD1080p, TsyPixelFormat::YUV10, titles[i], 760 + i * 380, 400);
        meters.back().setChannelCount(kChannels);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        void* block = allocator->alloc(source.size());
        fastMemcpy(block, source.data(), source.size());
        TessarayVideoFrameBuffer picture(block, kHeight, v210Pitch(), nullptr, true, allocator);
        for (AudioLevelsMeter& meter : meters)
            meter.draw(picture, &audio, 0xFFFFFFFF, 0xB0000000, {});
        list.setText(elements[0], timecodeText(frame++), false);
        list.draw(picture, TsyPixelFormat::YUV10);
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BurnIn1080pV210)->ArgName("meters")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

class CountingSink : public TessaraySinkFilter {
public:
    using TessaraySinkFilter::TessaraySinkFilter;
    bool push(std::shared_ptr<TessarayFrame>) override
    {
        ++delivered;
        return true;
    }
    std::atomic<uint64_t> delivered{0};
};

void BM_OverlayFilter1080pV210(benchmark::State& state)
{
    if (!fontLoaded()) {
        state.SkipWithError("the burn-in font did not load");
        return;
    }
    TSYThreadPoolImpl pool(1);
    setVideoThreadPool(&pool);
    OverlayFilterSettings settings;
    settings.geometry = {TsyResolution::HD1080p, kWidth, kHeight, false};
    settings.pixelFormat = TsyPixelFormat::YUV10;
    settings.timecodeBlock = settings.remTimecodeBlock = settings.fileNameBlock = settings.gpsBlock =
        settings.userTextBlock = true;
    settings.allocator = std::make_shared<HeapAllocator>();
    CharacterOutputSettings& layout = settings.layout;
    layout.timecode()->setStatusEnabled(true);
    layout.timecode()->setEncNameEnabled(false);
    layout.remTimecode()->setRemTimecodeEnabled(true);
    layout.fileName()->setFileNameEnabled(true);
    layout.gps()->setGpsEnabled(true);
    layout.userText()->setTextEnabled(true);
    layout.userText()->setText(QStringLiteral("Camera A - Studio 2"));
    BaseBlockSettings* textBlocks[] = {layout.timecode(), layout.remTimecode(), layout.fileName(), layout.gps(),
                                       layout.userText()};
    for (int i = 0; i < 5; ++i) {
        textBlocks[i]->setX(0.05);
        textBlocks[i]->setY(0.05 + 0.1 * i);
        textBlocks[i]->setFontSize(32);
        textBlocks[i]->setBackColor(QColor(0, 0, 0, 0xB0));
    }
    AudioLevelsBlockSettings* meterBlocks[] = {layout.audioLevelsMaster(), layout.audioLevelsProxy(),
                                               layout.audioLevelsPlayback()};
    for (int i = 0; i < 3; ++i) {
        meterBlocks[i]->setEnabled(true);
        meterBlocks[i]->setChannelCount(int(kChannels));
        meterBlocks[i]->setX(0.6 + 0.12 * i);
        meterBlocks[i]->setY(0.4);
    }
    auto overlay = std::make_shared<OverlayFilter>("BenchOverlayFilter");
    auto sink = std::make_shared<CountingSink>("Sink");
    if (!overlay->open(&settings) || !sink->open(nullptr) || !overlay->attach(sink, 0) || !overlay->run()) {
        state.SkipWithError("the overlay filter did not start");
        setVideoThreadPool(nullptr);
        return;
    }
    const std::vector<uint8_t> source = greyV210();
    std::vector<int16_t> samples = toneSamples();
    auto audio = std::make_shared<TessarayAudioFrameBuffer>(samples.data(), kChannels, kSamples, 2, nullptr, 0,
                                                            false, nullptr);
    auto picture = std::make_shared<TessarayVideoFrameBuffer>(const_cast<uint8_t*>(source.data()), kHeight,
                                                              v210Pitch(), nullptr, false, nullptr);
    uint64_t frameId = 0;
    for (auto _ : state) {
        auto frame = std::make_shared<TessarayFrame>(frameId, picture, audio);
        frame->textLines() = {{1, "REC"}, {2, timecodeText(int64_t(frameId))}, {3, "00:59:12:04"},
                              {4, "A001_C002_0101.mxf"}, {5, "51.5072N 0.1276W 35m"}};
        overlay->push(frame);
        ++frameId;
        while (sink->delivered.load() < frameId)
            std::this_thread::yield();
    }
    overlay->stop();
    overlay->close();
    pool.waitIdle(TSY_INFINITE);
    setVideoThreadPool(nullptr);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OverlayFilter1080pV210)->UseRealTime()->Unit(benchmark::kMillisecond);

// The peer: FFmpeg's drawtext with one thread, five boxed texts on the same v210 frames (it
// works on planar 10-bit 4:2:2, so its v210 decoding and encoding are counted too). The program
// reads ten frames from a file (the page cache) over and over, so that its start-up is spread
// over 250 frames.
void BM_FfmpegDrawtext1080pV210(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tsy-bench-burnin";
    std::filesystem::create_directories(folder);
    const std::string frames = (folder / "grey.v210").string();
    constexpr int kStoredFrames = 10, kFrames = 250;
    {
        const std::vector<uint8_t> picture = greyV210();
        std::ofstream out(frames, std::ios::binary);
        for (int i = 0; i < kStoredFrames; ++i)
            out.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    }
    // Each text as it stands (no escaping, no expansion) from a file of its own; the first is the
    // running timecode, as ours. Our sizes are glyph cells on the half-size canvas, from the
    // font's descent to its ascent: in frame pixels twice as tall, and drawtext's font size (the
    // em, within 1% of that height for this font) is set to match, so that both draw the same
    // glyphs. drawtext's box hugs the ink of its line, which leaves it about two thirds of the
    // height of ours (a whole glyph cell).
    std::string filters;
    for (size_t i = 0; i < std::size(kTextBlocks); ++i) {
        const TextBlock& block = kTextBlocks[i];
        const std::string textFile = (folder / ("text" + std::to_string(i) + ".txt")).string();
        std::ofstream(textFile) << (i == 0 ? "REC " : block.text);
        filters += std::string(i ? "," : "") + "drawtext=fontfile=/usr/share/fonts/truetype/inconsolata/" +
                   "Inconsolata.otf:fontsize=" + std::to_string(2 * block.size) +
                   ":fontcolor=white:box=1:boxcolor=black@0.69:expansion=none:textfile=" + textFile +
                   (i == 0 ? ":timecode='10\\\\:00\\\\:00\\\\:00':timecode_rate=25" : "") +
                   ":x=" + (block.x < 0 ? std::string("(w-text_w)/2") : std::to_string(block.x)) +
                   ":y=" + std::to_string(block.y);
    }
    const std::string command = "ffmpeg -v error -threads 1 -filter_threads 1 -stream_loop " +
                                std::to_string(kFrames / kStoredFrames - 1) + " -f v210 -s 1920x1080 -i " + frames +
                                " -vf \"" + filters + "\" -c:v v210 -threads 1 -f null - </dev/null";
    const peer_ratio::LoopClock clock;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
    }
    peer_ratio::countFrames(state, clock, kFrames);
    std::filesystem::remove_all(folder);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegDrawtext1080pV210)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Levels of one frame of audio: 8 channels on the SIMD path, 32 on the general one.
void BM_AudioLevels(benchmark::State& state)
{
    const uint32_t channels = uint32_t(state.range(0));
    const uint32_t bytes = uint32_t(state.range(1));
    std::vector<uint8_t> samples(size_t(2002) * channels * bytes);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 37);
    float peaks[kMaxLevelChannels];
    float rms[kMaxLevelChannels];
    for (auto _ : state) {
        computeAudioLevels(samples.data(), 2002, bytes, channels, peaks, rms);
        benchmark::DoNotOptimize(peaks);
        benchmark::DoNotOptimize(rms);
    }
}
BENCHMARK(BM_AudioLevels)->Args({8, 2})->Args({8, 3})->Args({32, 4})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv,
        {{"BM_BurnIn1080pV210/meters:0/real_time", "BM_FfmpegDrawtext1080pV210/iterations:3/real_time", "text blocks"}},
        "drawtext's frame time over ours");
}
