// Recording speed of the record road: 1080p59.94 v210 frames with eight channels of 24-bit
// sound pushed through an encode manager, the uncompressed encoder and the AVI writer to a
// file on tmpfs (/dev/shm), in frames per second. "channels_per_core" is how many 59.94 Hz
// channels one processor core keeps up with, from the process's processor time. The peer is
// FFmpeg muxing the same raw v210 frames and eight-channel sound into AVI with stream copy, on
// the same tmpfs (it reads them from files there, the page cache); after the runs the program
// prints its time a take over ours with three frames on their way ("ratio", above 1 when ours is
// faster).

#include "AviPeerSupport.h"
#include "PeerRatio.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "capture/TessarayEncodeMgr.h"
#include "capture/TessarayEncodeResultHandler.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kFrames = 120;
constexpr uint32_t kChannels = 8;
constexpr double kChannelRate = 60000.0 / 1001.0;
constexpr uint32_t kSamplesPerFrame = 801;

// Counts the frames whose way has ended; nothing else is of interest here.
class CountingHandler final : public TessarayEncodeResultHandler {
public:
    std::atomic<uint32_t> written{0};

    // Blocks until fewer than `ahead` of the `queued` frames are still on their way.
    void waitForRoom(uint32_t queued, uint32_t ahead)
    {
        std::unique_lock hold(m_lock);
        m_changed.wait(hold, [&] { return queued - m_finished < ahead; });
    }

    void frameEncoded(int64_t, uint32_t) override {}
    void encodeFailed(int64_t, uint32_t) override { finish(); }
    void frameEncodeDropped(int64_t, uint32_t) override { finish(); }
    void frameQueuedForWrite(int64_t, uint32_t) override {}
    void writeRequestFailed(int64_t, uint32_t) override { finish(); }
    void frameWritten(int64_t, uint32_t) override
    {
        ++written;
        finish();
    }
    void writeFailed(int64_t, uint32_t) override { finish(); }
    void primaryWriteFailed(int64_t, uint32_t) override { finish(); }
    void redundantWriteFailed(int64_t, uint32_t) override { finish(); }
    void frameWriteDropped(int64_t, uint32_t) override { finish(); }
    void encodeMgrClosed(int64_t, TessarayEncodeMgr*) override {}
    void takeAdded(int64_t, int64_t) override {}
    void setNumWrites(int64_t, int32_t) override {}
    void setDataRate(int64_t, uint32_t) override {}
    void fileListsReady(int64_t, const std::vector<WriterFileEntry>&, const std::vector<WriterFileEntry>&) override {}
    void fileListsCleared(int64_t) override {}
    void recordFilenamesReady(int64_t, const std::string&, const std::string&) override {}
    void begunOpening(int64_t) override {}
    void endedOpening(int64_t) override {}
    void writerError(int64_t, bool, TessarayResult, const std::string&) override {}
    void begunClosing(int64_t) override {}
    void endedClosing(int64_t) override {}
    void fileOpenFailed(int64_t, TessarayResult) override {}
    void masterFileNameChanged(const std::string&) override {}

private:
    void finish()
    {
        std::lock_guard hold(m_lock);
        ++m_finished;
        m_changed.notify_one();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    uint32_t m_finished = 0;
};

std::string benchFolder()
{
    const std::string folder = "/dev/shm/tsy-bench-record-avi-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

RecordParams recordParams(const std::string& path)
{
    RecordParams params;
    TessarayEncoderParams& encoder = params.encoderParams;
    encoder.resolution = TsyResolution::HD1080p;
    encoder.frameRate = TsyRate::Fps59_94;
    encoder.codec = TsyCodec::Uncompressed;
    encoder.quality = 2000;
    encoder.pixelFormat = TsyPixelFormat::YUV10;
    encoder.wrapper = TsyWrapper::AVI;
    for (int32_t c = 0; c < int32_t(kChannels); ++c)
        encoder.audioRouting.push_back({AudioRoutingSource::Digital, c});
    params.primaryPath = path;
    return params;
}

const std::vector<uint8_t>& picture()
{
    static const std::vector<uint8_t> bytes = [] {
        const size_t size = size_t(getPitch(TsyPixelFormat::YUV10, 1920)) * 1080;
        std::vector<uint8_t> v(size);
        for (size_t i = 0; i < size; i += 4) {
            const uint32_t word = 512u | 64u << 10 | 512u << 20; // black
            std::memcpy(&v[i], &word, 4);
        }
        return v;
    }();
    return bytes;
}

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_RecordAvi1080p5994(benchmark::State& state)
{
    const std::string folder = benchFolder();
    const RecordParams params = recordParams(folder + "/take.avi");
    std::vector<uint8_t> pictureBytes = picture();
    auto video = std::make_shared<TessarayVideoFrameBuffer>(pictureBytes.data(), 1080,
                                                            uint32_t(getPitch(TsyPixelFormat::YUV10, 1920)), nullptr,
                                                            false, nullptr);
    std::vector<uint8_t> soundBytes(kSamplesPerFrame * kChannels * 3, 0);
    auto sound = std::make_shared<TessarayAudioFrameBuffer>(soundBytes.data(), kChannels, kSamplesPerFrame, 3, nullptr,
                                                            0, false, nullptr);
    double cpu = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        CountingHandler handler;
        auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
        const double cpuStart = processSeconds();
        manager->open(params);
        for (uint32_t i = 0; i < kFrames; ++i) {
            handler.waitForRoom(i, uint32_t(state.range(0)));
            auto frame = std::make_shared<TessarayFrame>(i, video, sound);
            frame->audioRouting() = params.encoderParams.audioRouting;
            manager->queueFrame(std::move(frame));
        }
        manager->close(false);
        manager->waitClosed();
        cpu += processSeconds() - cpuStart;
        frames += handler.written.load();
        if (handler.written.load() != kFrames)
            state.SkipWithError("frames were lost");
        state.PauseTiming();
        std::filesystem::remove(params.primaryPath);
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["channels_per_core"] = double(frames) / cpu / kChannelRate;
    std::filesystem::remove_all(folder);
}
// The argument is how many frames may be on their way at once: a live input keeps only a few
// there, so the buffer caches are reused; a full queue makes the caches fetch fresh pages.
BENCHMARK(BM_RecordAvi1080p5994)->Arg(3)->Arg(int64_t(TessarayEncodeMgr::kQueueLimit))->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: FFmpeg reads the same number of raw v210 frames and the same sound and writes them
// to AVI unchanged.
void BM_FfmpegAviMux1080p5994(benchmark::State& state)
{
    const std::string folder = benchFolder();
    avipeer::writeRawTake(folder, picture(), kFrames, kChannels, uint64_t(kFrames) * kSamplesPerFrame);
    const std::string command = avipeer::copyIntoAvi(folder, kChannels, folder + "/peer.avi");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ffmpeg failed");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FfmpegAviMux1080p5994)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv, {{"BM_RecordAvi1080p5994/3/real_time", "BM_FfmpegAviMux1080p5994/manual_time", "three frames on their way"}},
        "the ffmpeg program's time a take over ours");
}
