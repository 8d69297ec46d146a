#pragma once
// What the real-time channel benchmarks share: a minute of N channels at 1080p59.94 on the card's
// real-time clock, the processor time they used, the peer (N ffmpeg programs at once reading at
// the material's rate, `-re`), and the climb from one channel upwards that finds the most
// channels that run the minute without losing a frame, ours and the peer's, taking turns at each
// count in the same run.

#include "../tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace realtime {

constexpr int kSeconds = 60;
constexpr int64_t kRateNum = 60000;
constexpr int64_t kRateDen = 1001;
// The frames of a minute at 59.94.
constexpr int64_t kFrames = kSeconds * kRateNum / kRateDen;

inline double processorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor time and real time from its construction: of this program (RUSAGE_SELF) or of the
// programs it has waited for (RUSAGE_CHILDREN).
class Usage {
public:
    explicit Usage(int who) : m_who(who) {}
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }
    double processor() const { return processorSeconds(m_who) - m_processor; }

private:
    int m_who;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    double m_processor = processorSeconds(m_who);
};

// Polls `holds` until it does or `seconds` have passed; whether it does.
template <class Holds>
bool waitFor(Holds holds, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One minute of N channels.
struct Run {
    bool ran = false;      // false: the run could not be made (the reason is `failure`)
    int64_t dropped = 0;   // frames lost, all channels together
    int64_t repeated = 0;  // pictures a playing channel aired again, all channels
    double late = 0;       // the peer's: seconds its slowest program ran past the material's length
    double processor = 0;
    double seconds = 0;
    std::string failure;
    bool clean() const { return ran && dropped == 0 && repeated == 0 && late <= 1; }
    double cores() const { return seconds > 0 ? processor / seconds : 0; }
};

inline int processorsAllowed()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// `programs` copies of the ffmpeg command `command(p)` at once, each given a minute of material
// at its rate: the peer keeps up when the slowest finished within a second of the minute (its
// start-up counts; `-re` lets a program that fell behind read faster to catch up, which a card
// does not allow, so this is the kinder test). A program still running two seconds after the
// minute is stopped as a user would stop it (SIGINT, which lets it close its file).
inline Run ffmpegPrograms(int programs, const std::function<std::string(int)>& command)
{
    const std::string stop = "timeout -s INT " + std::to_string(kSeconds + 2) + " ";
    // Waited for one by one, so that any program's failure fails the run; 124 is a stopped one.
    std::string all;
    std::string waits = "s=0; for p in";
    for (int p = 0; p < programs; ++p) {
        all += stop + command(p) + " & p" + std::to_string(p) + "=$!; ";
        waits += " $p" + std::to_string(p);
    }
    const Usage usage(RUSAGE_CHILDREN);
    Run run;
    run.ran = runQuietly(all + waits + "; do wait $p; r=$?; [ $r -eq 0 ] || [ $r -eq 124 ] || s=1; done; exit $s") == 0;
    run.seconds = usage.seconds();
    run.processor = usage.processor();
    run.late = std::max(0.0, run.seconds - double(kFrames) * kRateDen / kRateNum);
    if (!run.ran)
        run.failure = "ffmpeg failed";
    return run;
}

// Climbs from one channel while ours or the peer loses nothing, each side running only while
// it has lost nothing, up to `most` channels; a run of ours that cannot be made (past the first)
// ends our climb, and the label says why. Counters per count ("<n>ch_dropped", with
// `repeats` "<n>ch_repeated", "<n>ch_cores", the peer's "<n>ch_peer_cores" and
// "<n>ch_peer_late_s"), then "channels" and "peer_channels", the most that lost nothing, and
// "ratio", the peer's processor time over ours at the most channels both ran without loss
// (above 1 when ours uses less).
inline void climb(benchmark::State& state, bool repeats, int most, const std::function<Run(int)>& ours,
                  const std::function<Run(int)>& peer)
{
    int oursBest = 0;
    int peerBest = 0;
    double ratio = 0;
    std::string stopped;
    for (auto _ : state) {
        bool oursOn = true;
        bool peerOn = true;
        for (int n = 1; n <= most && (oursOn || peerOn); ++n) {
            const std::string name = std::to_string(n) + "ch_";
            Run mine;
            if (oursOn) {
                mine = ours(n);
                if (!mine.ran && n == 1) {
                    state.SkipWithError(("our run of one channel failed: " + mine.failure).c_str());
                    return;
                }
                oursOn = mine.clean();
                oursBest = oursOn ? n : oursBest;
                if (!mine.ran) {
                    stopped = "; ours stopped at " + std::to_string(n) + ": " + mine.failure;
                } else {
                    state.counters[name + "dropped"] = double(mine.dropped);
                    if (repeats)
                        state.counters[name + "repeated"] = double(mine.repeated);
                    state.counters[name + "cores"] = mine.cores();
                }
            }
            if (peerOn) {
                const Run theirs = peer(n);
                state.counters[name + "peer_cores"] = theirs.cores();
                state.counters[name + "peer_late_s"] = theirs.late;
                peerOn = theirs.clean();
                peerBest = peerOn ? n : peerBest;
                if (peerOn && mine.clean() && mine.processor > 0)
                    ratio = theirs.processor / mine.processor;
            }
        }
    }
    state.counters["channels"] = oursBest;
    state.counters["peer_channels"] = peerBest;
    if (ratio > 0)
        state.counters["ratio"] = ratio;
    state.SetLabel(std::string("most channels with no frame ") + (repeats ? "repeated or dropped: " : "dropped: ") +
                   std::to_string(oursBest) + " (peer " + std::to_string(peerBest) + ") on " +
                   std::to_string(processorsAllowed()) + " cores" + stopped);
}

// One climb a picture: bars (`noise:0`) and the noisy one (`noise:1`).
inline void bothPictures(benchmark::internal::Benchmark* climbs)
{
    climbs->ArgName("noise")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

} // namespace realtime
