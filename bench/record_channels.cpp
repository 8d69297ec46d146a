// How many channels of 1080p59.94 uncompressed video (v210, two channels of 24-bit sound) one
// machine records in real time: N capture managers, each fed on its own thread as fast as its
// recording takes the frames (a live input keeps only a few frames on their way), record to AVI
// files on tmpfs (/dev/shm). "fps_per_channel" is the slowest channel's rate; "realtime" is 1
// when every channel kept up with 59.94 frames a second. The peer is FFmpeg copying the same
// number of raw v210 frames and the same two-channel sound per channel into AVI, N processes at
// once, on the same tmpfs (reading them from files there, the page cache); it prints the time
// of its slowest channel over ours ("ratio", above 1 when ours is faster).

#include "AviPeerSupport.h"
#include "PeerRatio.h"
#include "buffers/TessarayFrame.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "capture/CaptureMgrImpl.h"
#include "input/SignalGeneratorEngine.h"
#include "output/NullOutputMgr.h"
#include "utils/FrameGeometry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kFrames = 240;
constexpr uint32_t kSoundChannels = 2;
constexpr double kChannelRate = 60000.0 / 1001.0;
constexpr int32_t k1080p = 5;
constexpr int32_t k5994 = 6;

std::string benchFolder()
{
    const std::string folder = "/dev/shm/tsy-bench-record-channels-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

TessarayInputSrcSettings generatorInput()
{
    static const int8_t kTones[2] = {1, 2};
    const InputSrcSubSettings generator(true, 0, nullptr, nullptr, true, kTones, nullptr, nullptr, false, 0, 0);
    return TessarayInputSrcSettings(k1080p, k5994, false, TsyPixelFormat::YUV10, 0, 1, 0x8001, 4, 0, generator, {}, 0,
                                    0, 0, 21, false);
}

uint64_t pictureBytes()
{
    return uint64_t(getPitch(TsyPixelFormat::YUV10, 1920)) * 1080;
}

CaptureLoadParams loadParams(const TessarayInputSrcSettings& input, const std::string& path)
{
    CaptureLoadParams params;
    params.input = input;
    RecordParams& record = params.recordParams[0];
    TessarayEncoderParams& encoder = record.encoderParams;
    encoder.resolution = k1080p;
    encoder.frameRate = k5994;
    encoder.codec = TsyCodec::Uncompressed;
    encoder.quality = 2000;
    encoder.pixelFormat = TsyPixelFormat::YUV10;
    encoder.wrapper = TsyWrapper::AVI;
    for (int32_t c = 0; c < int32_t(kSoundChannels); ++c)
        encoder.audioRouting.push_back({AudioRoutingSource::Digital, c});
    record.primaryPath = path;
    return params;
}

// One channel: its capture manager on a null output and the generator frame it is fed with.
struct Channel {
    explicit Channel(uint64_t index, const TessarayInputSrcSettings& input)
        : output(uint32_t(index))
        , manager(createCaptureMgr(index, &output))
        , impl(static_cast<Capture::MgrImpl*>(manager.get()))
    {
        manager->addEncoder(nullptr, "Uncomp");
        SignalGeneratorEngine engine(input);
        frame = engine.buildFrame(nullptr, nullptr);
    }

    // One take of `frames` frames; the seconds it took.
    double record(const CaptureLoadParams& params, uint32_t frames)
    {
        const auto start = std::chrono::steady_clock::now();
        manager->load(params);
        manager->record();
        TessarayTimecode timecode = frame->getTimecode();
        for (uint32_t i = 0; i < frames + 2; ++i) {
            while (impl->pendingRecordJobs() + manager->getNumQueuedEnc(0) + manager->getNumQueuedWrite(0) > 3)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            auto next = std::make_shared<TessarayFrame>(*frame);
            next->setTimecode(TimecodeSourceSdi, timecode);
            ++timecode;
            manager->receive(std::move(next));
            impl->waitForFrameJobs();
            if (i == frames)
                manager->stopRecord();
        }
        while (!manager->isIdle()) {
            manager->receive(std::make_shared<TessarayFrame>(*frame));
            impl->waitForFrameJobs();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    NullOutputMgr output;
    std::shared_ptr<TessarayCaptureMgr> manager;
    Capture::MgrImpl* impl;
    std::shared_ptr<TessarayFrame> frame;
};

void BM_RecordChannels1080p5994(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    const std::string folder = benchFolder();
    const TessarayInputSrcSettings input = generatorInput();
    std::vector<std::unique_ptr<Channel>> channels;
    for (size_t i = 0; i < count; ++i)
        channels.push_back(std::make_unique<Channel>(i, input));
    double slowest = 0;
    for (auto _ : state) {
        std::vector<double> seconds(count);
        std::vector<std::thread> feeders;
        for (size_t i = 0; i < count; ++i) {
            feeders.emplace_back([&, i] {
                seconds[i] = channels[i]->record(loadParams(input, folder + "/take" + std::to_string(i) + ".avi"),
                                                 kFrames);
            });
        }
        for (auto& feeder : feeders)
            feeder.join();
        slowest = std::max(slowest, *std::max_element(seconds.begin(), seconds.end()));
        state.PauseTiming();
        bool lost = false;
        for (size_t i = 0; i < count; ++i) {
            const std::string path = folder + "/take" + std::to_string(i) + ".avi";
            lost = lost || std::filesystem::file_size(path) < uint64_t(kFrames) * pictureBytes();
            std::filesystem::remove(path);
        }
        state.ResumeTiming();
        if (lost) {
            state.SkipWithError("frames were lost");
            break;
        }
    }
    peer_ratio::recordOursSeconds(std::to_string(count), slowest);
    const double fps = slowest > 0 ? kFrames / slowest : 0;
    state.counters["fps_per_channel"] = fps;
    state.counters["realtime"] = fps >= kChannelRate ? 1 : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordChannels1080p5994)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: N FFmpeg processes at once, each copying the same number of raw v210 frames into
// an AVI file.
void BM_FfmpegChannels1080p5994(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    const std::string folder = benchFolder();
    // 48 kHz sound at 59.94 frames a second: 800.8 samples a frame.
    avipeer::writeRawTake(folder, std::vector<uint8_t>(pictureBytes(), 0), kFrames, kSoundChannels,
                          uint64_t(kFrames) * 48000 * 1001 / 60000);
    std::string command;
    for (size_t i = 0; i < count; ++i)
        command += avipeer::copyIntoAvi(folder, kSoundChannels, folder + "/peer" + std::to_string(i) + ".avi") + " & ";
    command += "wait";
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ffmpeg failed");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
    }
    peer_ratio::reportPeerSeconds(state, std::to_string(count), slowest);
    state.counters["fps_per_channel"] =
        benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FfmpegChannels1080p5994)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
