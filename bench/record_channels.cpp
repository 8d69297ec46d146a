// How many channels record 1080p59.94 ProRes HQ on the card's real-time clock without dropping a
// frame: N capture managers on null outputs, each recording a minute into a QuickTime movie on
// tmpfs (/dev/shm) with two channels of sound, are handed a frame on every tick of one clock of
// the virtual board's real-time kind at 59.94, as a card's inputs hand them over, with pictures
// that FFmpeg makes: a moving picture with fresh camera-like noise in every frame (`noise:1`,
// half a second of them over and over) or bars (`noise:0`). A channel that cannot keep up drops
// frames where its queues are full; its drops are the frames of the take's length (by its
// elapsed timecode) missing from its file as ffprobe counts them, or the drops it reported,
// whichever is more. Each run counts its processor time from the load to the closed files; a
// count whose takes would not fit in the memory the machine can spare (what it counts as
// available, less a margin for the rest of the machine) or in the free tmpfs is not tried (the
// label says so): tmpfs is as large as the machine's memory, not as what is free of it.
// The peer at each count is as many ffmpeg programs encoding the same pictures at their rate
// (`-re`) with prores_ks (HQ) into QuickTime movies on the same tmpfs, with the same sound, in
// the same run, a frame of theirs lost when it is done later than the frames our encoder's queue
// holds after its time (RealTimeChannels.h for the counters, the runs and the climb).

#include "RealTimeChannels.h"
#include "../tests/support/RunTool.h"

#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "capture/CaptureMgrImpl.h"
#include "capture/TessarayEncodeMgr.h"
#include "encode/ProResGlue.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "input/SignalGeneratorEngine.h"
#include "output/NullOutputMgr.h"
#include "sdk/vcard/Clock.h"
#include "utils/FrameGeometry.h"

#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kSoundChannels = 2;
constexpr int32_t k1080p = 5;
constexpr int32_t k5994 = 6;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Frames of the noisy picture made; bars are one.
constexpr int kNoisyPictures = 30;
// ProRes HQ at 1080p59.94 aims at about 0.92 MB a frame.
constexpr uint64_t kFrameBytes = 1'200'000;
// Memory left to the rest of the machine while the takes fill tmpfs.
constexpr uint64_t kMemoryMargin = uint64_t(2) << 30;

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

CaptureLoadParams loadParams(const TessarayInputSrcSettings& input, const std::string& path)
{
    CaptureLoadParams params;
    params.input = input;
    RecordParams& record = params.recordParams[0];
    TessarayEncoderParams& encoder = record.encoderParams;
    encoder.resolution = k1080p;
    encoder.frameRate = k5994;
    encoder.codec = TsyCodec::ProRes;
    encoder.quality = TsyProResQuality::HQ;
    encoder.pixelFormat = TsyPixelFormat::YUV10;
    encoder.wrapper = TsyWrapper::MOV;
    for (int32_t c = 0; c < int32_t(kSoundChannels); ++c)
        encoder.audioRouting.push_back({AudioRoutingSource::Digital, c});
    record.primaryPath = path;
    return params;
}

// The pictures as v210 frames with the generator's sound and timecode, read from the file FFmpeg
// made, which the peer reads too; none when it could not be made.
struct Pictures {
    std::string file;
    std::vector<std::shared_ptr<TessarayFrame>> frames;
};

Pictures makePictures(const std::string& folder, bool noise, const TessarayInputSrcSettings& input)
{
    Pictures pictures;
    const int count = noise ? kNoisyPictures : 1;
    pictures.file = folder + (noise ? "/noise.v210" : "/bars.v210");
    const std::string source = noise ? "testsrc2=s=1920x1080:r=60000/1001,noise=alls=20:allf=t+u"
                                     : "smptehdbars=s=1920x1080:r=60000/1001";
    if (runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i '" + source + "' -frames:v " + std::to_string(count) +
                   " -c:v v210 -f rawvideo " + shellQuote(pictures.file)) != 0)
        return {};
    const size_t pitch = getPitch(TsyPixelFormat::YUV10, kWidth);
    std::ifstream in(pictures.file, std::ios::binary);
    std::vector<char> line(pitch);
    SignalGeneratorEngine engine(input);
    for (int p = 0; p < count; ++p) {
        auto frame = engine.buildFrame(nullptr, nullptr);
        auto* video = static_cast<TessarayVideoFrameBuffer*>(frame->videoBuffer().get());
        const size_t rowBytes = std::min<size_t>(pitch, video->pitch());
        for (int y = 0; y < kHeight && in.read(line.data(), std::streamsize(pitch)); ++y)
            std::memcpy(video->data() + size_t(y) * video->pitch(), line.data(), rowBytes);
        if (!in)
            return {};
        pictures.frames.push_back(std::move(frame));
    }
    return pictures;
}

// One channel: its capture manager on a null output and the drops it reported.
struct Channel {
    explicit Channel(uint64_t index)
        : output(uint32_t(index))
        , manager(createCaptureMgr(index, &output))
        , impl(static_cast<Capture::MgrImpl*>(manager.get()))
    {
        manager->addEncoder(nullptr, "master");
        QObject::connect(manager.get(), &TessarayCaptureMgr::captureError, [this](int code) {
            if (code == TsyCaptureError::DroppedFrames)
                ++dropReports;
        });
    }

    NullOutputMgr output;
    std::shared_ptr<TessarayCaptureMgr> manager;
    Capture::MgrImpl* impl;
    TessarayTimecode timecode;
    std::atomic<int64_t> dropReports{0};
};

int64_t framesInFile(const std::string& path)
{
    const std::string counted = runTool("ffprobe -v error -select_streams v:0 -count_packets -show_entries "
                                        "stream=nb_read_packets -of csv=p=0 " +
                                        shellQuote(path));
    return std::atoll(counted.c_str());
}

// The largest take's bytes in `takeBytes`.
realtime::Run record(const Pictures& pictures, int count, const std::string& folder,
                     const TessarayInputSrcSettings& input, uint64_t& takeBytes)
{
    realtime::Run run;
    realtime::Usage usage(RUSAGE_SELF);
    std::vector<std::unique_ptr<Channel>> channels;
    std::vector<std::string> paths;
    for (int c = 0; c < count; ++c) {
        channels.push_back(std::make_unique<Channel>(uint64_t(c)));
        paths.push_back(folder + "/take" + std::to_string(c) + ".mov");
        channels.back()->timecode = pictures.frames.front()->getTimecode();
        if (channels.back()->manager->load(loadParams(input, paths.back())) != TSY_OK) {
            run.failure = "a channel does not load";
            return run;
        }
    }
    const auto clock = vcard::createRealtimeClock("Bench");
    clock->start({realtime::kRateNum, realtime::kRateDen}, [&](uint64_t k) {
        const auto& picture = pictures.frames[k % pictures.frames.size()];
        for (auto& channel : channels) {
            auto frame = std::make_shared<TessarayFrame>(*picture);
            frame->setFrameId(k);
            frame->setTimecode(TimecodeSourceSdi, channel->timecode);
            ++channel->timecode;
            channel->manager->receive(std::move(frame));
        }
    });
    const auto every = [&](auto holds) {
        return std::all_of(channels.begin(), channels.end(), [&](const auto& c) { return holds(*c->manager); });
    };
    for (auto& channel : channels)
        channel->manager->record();
    if (!realtime::waitFor([&] { return every([](TessarayCaptureMgr& m) { return m.isRecording(); }); }, 10)) {
        run.failure = "a channel does not start recording";
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(realtime::kSeconds));
        for (auto& channel : channels)
            channel->manager->stopRecord();
        const auto idle = [&] { return every([](TessarayCaptureMgr& m) { return m.isIdle(); }); };
        if (!realtime::waitFor(idle, 2 * realtime::kSeconds))
            run.failure = "a channel does not finish its take";
    }
    clock->stop();
    for (auto& channel : channels)
        channel->impl->waitForFrameJobs();
    std::vector<int64_t> lengths;
    for (auto& channel : channels) {
        TessarayTimecode elapsed;
        channel->manager->getElapsedTimecode(elapsed);
        lengths.push_back(int64_t(elapsed.toFrames()) + 1);
        channel->manager->unload();
    }
    run.seconds = usage.seconds();
    run.processor = usage.processor();
    if (run.failure.empty()) {
        run.ran = true;
        for (size_t c = 0; c < channels.size(); ++c)
            run.dropped += std::max(channels[c]->dropReports.load(), lengths[c] - framesInFile(paths[c]));
    }
    channels.clear();
    takeBytes = 0;
    for (const std::string& path : paths) {
        std::error_code error;
        const uint64_t bytes = std::filesystem::file_size(path, error);
        if (!error)
            takeBytes = std::max(takeBytes, bytes);
        std::filesystem::remove(path, error);
    }
    return run;
}

// The bytes the kernel counts as available for new work without swapping; 0 when unknown.
uint64_t availableMemory()
{
    std::ifstream info("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    std::string unit;
    while (info >> key >> kib >> unit)
        if (key == "MemAvailable:")
            return kib * 1024;
    return 0;
}

// Whether `count` takes of `takeBytes` each fit in the memory the machine can spare and in the
// free tmpfs.
bool takesFit(const std::string& folder, int count, uint64_t takeBytes)
{
    struct statvfs space{};
    const uint64_t available = availableMemory();
    const uint64_t takes = uint64_t(count) * takeBytes;
    return statvfs(folder.c_str(), &space) == 0 && takes <= uint64_t(space.f_bavail) * space.f_frsize &&
           available > kMemoryMargin && takes <= available - kMemoryMargin;
}

// A run not made: its takes would not fit.
realtime::Run notFitting()
{
    realtime::Run run;
    run.failure = "the takes would not fit in the memory the machine can spare";
    return run;
}

std::string peerMovie(const std::string& folder, int program)
{
    return folder + "/peer" + std::to_string(program) + ".mov";
}

std::string ffmpegRecords(const Pictures& pictures, const std::string& folder, int program)
{
    return "-y -re -stream_loop -1 -f v210 -video_size 1920x1080 -framerate 60000/1001 -i " +
           shellQuote(pictures.file) + " -re -f lavfi -i sine=f=1000:r=48000:d=" +
           std::to_string(realtime::kSeconds + 1) + " -frames:v " + std::to_string(realtime::kFrames) +
           " -c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le -ac 2 -c:a pcm_s24le " +
           shellQuote(peerMovie(folder, program));
}

// The peer's takes are as large as ours: `takeBytes`.
realtime::Run peerRecords(const Pictures& pictures, const std::string& folder, int count, uint64_t takeBytes)
{
    if (!takesFit(folder, count, takeBytes))
        return notFitting();
    const realtime::Run run =
        realtime::ffmpegPrograms(count, realtime::kFrames, int64_t(TessarayEncodeMgr::kQueueLimit),
                                 [&](int p) { return ffmpegRecords(pictures, folder, p); });
    for (int p = 0; p < count; ++p)
        std::filesystem::remove(peerMovie(folder, p));
    return run;
}

void BM_ChannelsRecordProResHq1080p5994(benchmark::State& state)
{
    const std::string folder = benchFolder();
    const TessarayInputSrcSettings input = generatorInput();
    const Pictures pictures = makePictures(folder, state.range(0) != 0, input);
    if (pictures.frames.empty()) {
        state.SkipWithError("ffmpeg cannot make the pictures");
        std::filesystem::remove_all(folder);
        return;
    }
    // The largest take so far tells whether the next count's takes fit; at first, a rate of
    // ProRes HQ at this raster with room to spare.
    uint64_t takeBytes = uint64_t(realtime::kFrames) * kFrameBytes;
    realtime::climb(
        state, false, std::min(16, 2 * realtime::processorsAllowed()),
        [&](int count) {
            if (!takesFit(folder, count, takeBytes))
                return notFitting();
            return record(pictures, count, folder, input, takeBytes);
        },
        [&](int count) { return peerRecords(pictures, folder, count, takeBytes); });
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_ChannelsRecordProResHq1080p5994)->Apply(realtime::bothPictures);

int main(int argc, char** argv)
{
    return realtime::runClimbs(argc, argv);
}
