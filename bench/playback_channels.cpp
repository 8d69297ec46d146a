// Four channels playing a 1080p59.94 ProRes HQ movie that FFmpeg makes (moving, noisy picture)
// at once, each through its own playback manager, all clocked by one manual clock that ticks as
// soon as every channel has its next frame decoded. Its counters give each channel's frames per
// second and the same rate as a multiple of real time (59.94); the peer is four ffmpeg programs
// decoding the same movie into v210 at once, which print their time a frame over ours ("ratio").

#include "base/TSYThreadPoolImpl.h"
#include "library/TessarayDriveDB.h"
#include "output/TessarayOutputMgr.h"
#include "playback/TessarayPlaybackMgr.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "sdk/vcard/ManualClock.h"

#include "PlaybackBenchSupport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kChannels = 4;
using playbackbench::movie;
using playbackbench::setRates;

// A card output that takes the pushed frames and counts the new ones.
class CountingOutput final : public TessarayOutputMgr {
public:
    TessarayResult open(const TessarayOutputStreamerSettings&, const TessarayOverlaySwitches&,
                        TessarayOutputStreamerCallback*, TessarayPlayerHandle& handle, bool) override
    {
        handle = 1;
        m_open = true;
        return TSY_OK;
    }
    void close(TessarayPlayerHandle, bool) override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void setAudioMonitorEnabled(TessarayPlayerHandle, bool) override {}
    void setAudioMonitorPair(TessarayPlayerHandle, TessarayChannelPair) override {}
    TessarayResult pushFrame(TessarayPlayerHandle, const TessarayFrame& frame) override
    {
        if (frame.frameId() != m_last)
            ++fresh;
        m_last = frame.frameId();
        return TSY_OK;
    }
    std::atomic<int64_t> fresh{0};

private:
    std::atomic<bool> m_open{false};
    uint64_t m_last = ~uint64_t(0);
};

struct Channel {
    explicit Channel(uint64_t index, TSYThreadPool& pool) : manager(index, nullptr, pool) {}
    CountingOutput output;
    TessarayPlaylist::TPlaylist playlist;
    TessarayPlaybackMgr manager;

    // The frame the next tick plays is decoded, or none will come.
    bool ready() const
    {
        const auto clip = playlist->getCurrentClip();
        if (!clip || manager.getState() == TessarayPlaybackMgr::StatePaused)
            return true;
        if (manager.getState() == TessarayPlaybackMgr::StatePlayReqPending)
            return clip->isSchedPlayQueueReady();
        return clip->schedPlayQueueSize() == 0 || clip->isNextFrameReady();
    }
};

void BM_FourChannelsPlayProResHq1080(benchmark::State& state)
{
    if (movie().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    TSYThreadPoolImpl pool(64);
    // Never opened: the playlists' clips open without registering their file, as the peer does.
    TessarayDriveDB noDatabase;
    std::array<std::unique_ptr<Channel>, kChannels> channels;
    for (int c = 0; c < kChannels; ++c)
        channels[size_t(c)] = std::make_unique<Channel>(uint64_t(c), pool);
    vcard::ManualClock clock;
    clock.start({60000, 1001}, [&](uint64_t) {
        for (auto& channel : channels)
            channel->manager.frameSync();
    });
    // One tick once every channel is ready, returning when every channel's tick has run.
    auto tick = [&] {
        for (auto& channel : channels)
            while (!channel->ready())
                std::this_thread::yield();
        std::array<uint64_t, kChannels> before{};
        for (int c = 0; c < kChannels; ++c)
            before[size_t(c)] = channels[size_t(c)]->manager.ticksProcessed();
        clock.advance(1);
        for (int c = 0; c < kChannels; ++c)
            while (channels[size_t(c)]->manager.ticksProcessed() <= before[size_t(c)])
                std::this_thread::yield();
    };
    auto allPaused = [&] {
        for (auto& channel : channels)
            if (!channel->manager.isPaused())
                return false;
        return true;
    };
    int64_t played = 0;
    std::chrono::duration<double> playing{};
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& channel : channels) {
            TYDbTakeInfo take;
            channel->playlist = TessarayPlaylist::createFromTakes(noDatabase, {take}, {movie()}, {});
            TessarayPlaybackMgr::LoadRequest request;
            request.playlist = channel->playlist;
            request.outputMgr = &channel->output;
            channel->manager.setEndOfClipMode(2);
            if (!channel->manager.loadPlaylist(request)) {
                state.SkipWithError("a channel does not load the movie");
                return;
            }
        }
        while (!allPaused())
            tick();
        for (auto& channel : channels)
            channel->output.fresh = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (auto& channel : channels)
            channel->manager.play();
        do
            tick();
        while (!allPaused());
        playing += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        for (auto& channel : channels) {
            played += channel->output.fresh.load();
            std::thread unloader([&] { channel->manager.unload(); });
            unloader.join();
        }
        state.ResumeTiming();
    }
    clock.stop();
    playbackbench::recordOurs(playing.count(), played / kChannels);
    setRates(state, played / kChannels);
}

void BM_FourFfmpegsDecodeTheSameMovie(benchmark::State& state)
{
    playbackbench::ffmpegDecodes(state, kChannels);
}

} // namespace

BENCHMARK(BM_FourChannelsPlayProResHq1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FourFfmpegsDecodeTheSameMovie)->Unit(benchmark::kMillisecond)->UseRealTime();
