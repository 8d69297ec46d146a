#pragma once
// What the playback benchmarks share: the 1080p59.94 ProRes HQ movies FFmpeg makes once (a
// moving, noisy picture, and bars), the rates they report, and the peer: ffmpeg programs decoding that
// movie at once into v210, the picture our playback delivers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace playbackbench {

constexpr int kFrames = 120;
constexpr double kRealTimeFps = 60000.0 / 1001.0;

// The movie of `kFrames` frames FFmpeg makes once from the lavfi source `picture`, in a folder
// the programs leave behind for the FFmpeg comparison; empty when ffmpeg could not make it.
inline std::string madeMovie(const std::string& name, const std::string& picture)
{
    const auto folder = std::filesystem::temp_directory_path() / "tsy_playback_bench";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / name).string();
    if (std::filesystem::exists(file))
        return file;
    // Made under another name and renamed, so that a run stopped while making it leaves none.
    const std::string partial = file + ".part.mov";
    const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i '" + picture + "' -frames:v " +
                             std::to_string(kFrames) + " -pix_fmt yuv422p10le -c:v prores_ks -profile:v 3 " + partial;
    if (std::system(make.c_str()) != 0)
        return {};
    std::filesystem::rename(partial, file);
    return file;
}

// A moving, noisy picture.
inline const std::string& movie()
{
    static const std::string path =
        madeMovie("hq1080p5994.mov", "testsrc2=s=1920x1080:r=60000/1001,noise=alls=8:allf=t");
    return path;
}

// Colour bars, the easy picture, scrolling a few pixels a frame so that every frame differs.
inline const std::string& barsMovie()
{
    static const std::string path =
        madeMovie("hq1080p5994-bars.mov", "smptehdbars=s=1920x1080:r=60000/1001,scroll=h=0.002");
    return path;
}

// `movie` `times` over in one movie beside it, made once by copying its frames (no coding).
inline std::string repeatedMovie(const std::string& movie, int times)
{
    const std::string file = movie.substr(0, movie.size() - 4) + "-x" + std::to_string(times) + ".mov";
    if (std::filesystem::exists(file))
        return file;
    const std::string partial = file + ".part.mov";
    const std::string copy = "ffmpeg -nostdin -v error -y -stream_loop " + std::to_string(times - 1) + " -i " + movie +
                             " -c copy " + partial;
    if (std::system(copy.c_str()) != 0)
        return {};
    std::filesystem::rename(partial, file);
    return file;
}

// Frames per second, and the same as a multiple of real time.
inline void setRates(benchmark::State& state, int64_t frames)
{
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(double(frames) / kRealTimeFps, benchmark::Counter::kIsRate);
}

// `programs` ffmpeg programs decoding the movie at once; the rate is each one's.
inline void ffmpegDecodes(benchmark::State& state, int programs)
{
    if (movie().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    std::string decode;
    for (int p = 0; p < programs; ++p)
        decode += "ffmpeg -nostdin -v error -i " + movie() + " -c:v v210 -f null - & ";
    decode += "wait";
    for (auto _ : state) {
        if (std::system(decode.c_str()) != 0) {
            state.SkipWithError("ffmpeg could not decode the movie");
            return;
        }
    }
    setRates(state, int64_t(state.iterations()) * kFrames);
}

} // namespace playbackbench
