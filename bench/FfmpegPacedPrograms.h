#pragma once
// The peer of the real-time channel benchmarks: ffmpeg programs at once, each given material at
// its rate (`-re`), judged frame by frame by the rule our channels meet. A channel of ours loses
// a frame the moment it falls further behind the clock than its queue holds, and never catches
// up later; `-re` lets a program that fell behind read faster until it has caught up, so judging
// it by when it finished would let it off. Each program reports every frame it has done
// (`-progress`), and a frame done later than its time plus the frames the same queue of ours
// would hold counts as lost, as does a frame never done. Times count from the program's first
// frame, as ours count from the play or the record, so the start-up costs neither side a frame.


#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

namespace realtime {

using SteadyTime = std::chrono::steady_clock::time_point;

// What one program reported: the frames done by each moment, and how it ended.
struct Progress {
    std::vector<std::pair<int64_t, SteadyTime>> done;
    int status = -1;
};

// Runs `command`, noting the time each of its "frame=" progress lines came.
inline void follow(const std::string& command, Progress& progress)
{
    FILE* pipe = popen(("exec </dev/null 2>/dev/null; " + command).c_str(), "r");
    if (!pipe)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        if (std::strncmp(line, "frame=", 6) == 0)
            progress.done.emplace_back(std::atoll(line + 6), std::chrono::steady_clock::now());
    progress.status = pclose(pipe);
}

// The frames of `frames`, one every `period`, that `progress` did later than `allowance`
// periods after their time from its first frame, or never.
inline int64_t framesLost(const Progress& progress, int64_t frames, int64_t allowance,
                          std::chrono::duration<double> period)
{
    const auto first = std::find_if(progress.done.begin(), progress.done.end(),
                                    [](const auto& report) { return report.first > 0; });
    if (first == progress.done.end())
        return frames;
    int64_t counted = 0;
    int64_t lost = 0;
    for (auto report = first; report != progress.done.end(); ++report) {
        for (int64_t j = counted; j < std::min(report->first, frames); ++j) {
            const auto due = first->second + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 period * double(j + allowance));
            lost += report->second > due ? 1 : 0;
        }
        counted = std::max(counted, std::min(report->first, frames));
    }
    return lost + frames - counted;
}

// Whether a program ended well: on its own, or stopped by `timeout` (124).
inline bool endedWell(int status)
{
    return status != -1 && WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 124);
}

// The frames lost by `programs` ffmpeg programs at once, each `ffmpeg <arguments(p)>` doing
// `frames` frames at `rate`, with `allowance` frames of grace; false when one failed. A program
// still running `spare` seconds past its material's length is stopped as a user would stop it
// (SIGINT, which lets it close its file).
inline bool pacedPrograms(int programs, int64_t frames, int64_t allowance, std::chrono::duration<double> period,
                          int spare, const std::function<std::string(int)>& arguments, int64_t& lost)
{
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(period * double(frames)).count() + spare;
    std::vector<Progress> progress(static_cast<size_t>(programs));
    std::vector<std::thread> followers;
    for (int p = 0; p < programs; ++p)
        followers.emplace_back(follow,
                               "timeout -s INT " + std::to_string(limit) +
                                   " ffmpeg -nostdin -v error -nostats -progress pipe:1 -stats_period 0.001 " +
                                   arguments(p),
                               std::ref(progress[size_t(p)]));
    for (std::thread& follower : followers)
        follower.join();
    lost = 0;
    bool well = true;
    for (const Progress& program : progress) {
        well = well && endedWell(program.status);
        lost += framesLost(program, frames, allowance, period);
    }
    return well;
}

} // namespace realtime
