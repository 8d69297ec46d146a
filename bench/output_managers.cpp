// Four thread-based output managers at 1080p59.94 (v210), each pushed one frame and ticked once
// per iteration, as four cards would tick them. "frame_ms" is the wall time the four output
// threads take for one frame (push, LUT jobs, queue, output to the card); "period_ms" is the
// frame period they must keep up with, and "load" the ratio of the two. The peer is the same run
// without a LUT, where each frame is only copied to the card.

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "output/TessarayOutputMgrImplOld.h"
#include "utils/FrameGeometry.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kOutputs = 4;
constexpr double kPeriodMs = 1001.0 / 60.0;
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// A card output that takes every frame at once and counts them.
class CountingCard final : public TessarayOutputStreamer {
public:
    CountingCard() : TessarayOutputStreamer(0, 0, 2, 0) {}
    int32_t sendFrame(std::shared_ptr<TessarayFrame>) override
    {
        std::lock_guard hold(m_lock);
        ++m_sent;
        m_changed.notify_all();
        return 0;
    }
    int32_t flush() override { return 0; }
    int32_t run() override { return 0; }
    int32_t stop() override { return 0; }
    bool isRunning() override { return true; }
    TessarayVideoFrameBuffer* allocVideoFrame() override
    {
        const int32_t pitch = getPitch(2, kWidth);
        return new TessarayVideoFrameBuffer(m_memory->alloc(size_t(pitch) * kHeight), kHeight, uint32_t(pitch),
                                            nullptr, false, nullptr);
    }
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override
    {
        m_memory->free(frame->data());
        delete frame;
    }
    void tick()
    {
        if (TessarayOutputStreamerCallback* target = callback())
            target->frameSync();
    }
    void waitForSent(uint64_t count)
    {
        std::unique_lock hold(m_lock);
        m_changed.wait(hold, [&] { return m_sent >= count; });
    }

private:
    std::shared_ptr<TessarayMediaAllocator> m_memory =
        std::make_shared<TessarayMediaAllocator>(size_t(getPitch(2, kWidth)) * kHeight, 4096, 8);
    std::mutex m_lock;
    std::condition_variable m_changed;
    uint64_t m_sent = 0;
};

// A 17-point LUT that darkens every colour a little.
std::string writeLut()
{
    const std::string path = "/tmp/tsy-bench-output-" + std::to_string(::getpid()) + ".cube";
    std::ofstream cube(path);
    cube << "LUT_3D_SIZE 17\n";
    for (int b = 0; b < 17; ++b)
        for (int g = 0; g < 17; ++g)
            for (int r = 0; r < 17; ++r)
                cube << r / 16.0 * 0.9 << ' ' << g / 16.0 * 0.9 << ' ' << b / 16.0 * 0.9 << '\n';
    return path;
}

void BM_FourOutputs(benchmark::State& state)
{
    const bool withLut = state.range(0) != 0;
    const std::string lut = writeLut();
    TSYThreadPoolImpl pool(16);
    TessarayOutputStreamerSettings settings;
    settings.resolution = 5;
    getFrameGeometry(settings.width, settings.height, settings.interlaced, 5);
    settings.frameRate = 6;
    settings.pixelFormat = 2;
    settings.rowBytes = getPitch(2, kWidth);
    settings.audioChannels = 2;

    std::array<std::unique_ptr<CountingCard>, kOutputs> cards;
    std::array<std::unique_ptr<TessarayOutputMgrImplOld>, kOutputs> managers;
    std::array<TessarayPlayerHandle, kOutputs> players{};
    auto memory = std::make_shared<TessarayMediaAllocator>(size_t(settings.rowBytes) * kHeight, 4096, 4);
    auto picture = std::make_shared<TessarayVideoFrameBuffer>(memory->alloc(size_t(settings.rowBytes) * kHeight),
                                                              kHeight, uint32_t(settings.rowBytes), nullptr, true, memory);
    std::fill_n(picture->data(), picture->size(), uint8_t(0x5A));
    const TessarayFrame frame(1, picture, nullptr);
    for (int i = 0; i < kOutputs; ++i) {
        cards[size_t(i)] = std::make_unique<CountingCard>();
        managers[size_t(i)] =
            std::make_unique<TessarayOutputMgrImplOld>(uint32_t(i), cards[size_t(i)].get(), nullptr, nullptr, pool);
        managers[size_t(i)]->open(settings, {}, nullptr, players[size_t(i)], false);
        if (withLut)
            managers[size_t(i)]->setLut(players[size_t(i)], true, lut);
        cards[size_t(i)]->waitForSent(3); // the black frames an open primes the card with
    }
    // Fill the output queues so that, with the frame pushed before it, every tick starts with five.
    uint64_t sent = 3;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < kOutputs; ++i) {
            const uint64_t before = managers[size_t(i)]->preparedFrames();
            managers[size_t(i)]->pushFrame(players[size_t(i)], frame);
            while (managers[size_t(i)]->preparedFrames() == before)
                std::this_thread::yield();
        }

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kOutputs; ++i)
            managers[size_t(i)]->pushFrame(players[size_t(i)], frame);
        for (int i = 0; i < kOutputs; ++i)
            cards[size_t(i)]->tick();
        ++sent;
        for (int i = 0; i < kOutputs; ++i)
            cards[size_t(i)]->waitForSent(sent);
    }
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["period_ms"] = kPeriodMs;
    state.counters["load"] = frameMs / kPeriodMs;
    uint64_t dropped = 0;
    for (auto& manager : managers)
        dropped += manager->droppedFrames();
    state.counters["dropped"] = double(dropped);
    managers = {};
    std::filesystem::remove(lut);
}

} // namespace

BENCHMARK(BM_FourOutputs)->Arg(0)->Arg(1)->ArgName("lut")->Unit(benchmark::kMillisecond)->UseRealTime();
