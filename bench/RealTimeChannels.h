#pragma once
// What the real-time channel benchmarks share: a minute of N channels at 1080p59.94 on the card's
// real-time clock, the processor time they used, the peer (N ffmpeg programs at once reading at
// the material's rate, `-re`, judged frame by frame as ours: FfmpegPacedPrograms.h), and the
// climb from one channel upwards that finds the most channels that run the minute without losing
// a frame, ours and the peer's, taking turns in the same run. Each count runs several times on
// each side (`--runs=<n>`, three unless told), and passes only when every run lost nothing, so
// that one lucky or unlucky minute does not decide it; `--channels=<n>` judges that count alone.

#include "FfmpegPacedPrograms.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Polls `holds` until it does or `seconds` have passed; whether it does. Meanwhile the events of
// the waiting thread are handled, where a Qt application runs, as the program's event loop
// would: a manager made on this thread times its own ticks with its timers.
template <class Holds>
bool waitFor(Holds holds, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One minute of N channels.
struct Run {
    bool ran = false;      // false: the run could not be made (the reason is `failure`)
    int64_t dropped = 0;   // frames lost, all channels together (the peer's: late or never done)
    int64_t repeated = 0;  // pictures a playing channel aired again, all channels
    double processor = 0;
    double seconds = 0;
    std::string failure;
    bool clean() const { return ran && dropped == 0 && repeated == 0; }
    double cores() const { return seconds > 0 ? processor / seconds : 0; }
};

inline int processorsAllowed()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// `programs` ffmpeg programs at once, `ffmpeg <arguments(p)>` each given a minute of material at
// its rate, `frames` frames, of which a frame done later than `allowance` frames after its time
// is lost (FfmpegPacedPrograms.h).
inline Run ffmpegPrograms(int programs, int64_t frames, int64_t allowance,
                          const std::function<std::string(int)>& arguments)
{
    const Usage usage(RUSAGE_CHILDREN);
    Run run;
    const std::chrono::duration<double> period(double(kRateDen) / double(kRateNum));
    run.ran = pacedPrograms(programs, frames, allowance, period, 5, arguments, run.dropped);
    run.seconds = usage.seconds();
    run.processor = usage.processor();
    if (!run.ran)
        run.failure = "ffmpeg failed";
    return run;
}

// How a climb judges, from the command line.
struct Judging {
    int runs = 3;     // runs of each count on each side
    int channels = 0; // the one count judged, or 0 to climb
};

inline Judging& judging()
{
    static Judging judging;
    return judging;
}

// The runs of one count on one side, added up.
struct Tally {
    int runs = 0;
    int clean = 0;
    int64_t dropped = 0;
    int64_t repeated = 0;
    double processor = 0;
    double seconds = 0;
    void add(const Run& run)
    {
        ++runs;
        clean += run.clean() ? 1 : 0;
        dropped += run.dropped;
        repeated += run.repeated;
        processor += run.processor;
        seconds += run.seconds;
    }
    bool allClean() const { return runs > 0 && clean == runs; }
    double cores() const { return seconds > 0 ? processor / seconds : 0; }
};

// Climbs from one channel while ours or the peer loses nothing, each side running only while
// it has lost nothing, up to `most` channels (or judges the one count told); a run of ours that
// cannot be made (past the first) ends our climb, and the label says why. Each run prints a line.
// Counters per count, over its runs ("<n>ch_dropped", with `repeats` "<n>ch_repeated",
// "<n>ch_cores", "<n>ch_clean_runs", the peer's "<n>ch_peer_lost", "<n>ch_peer_cores" and
// "<n>ch_peer_clean_runs"), then "channels" and "peer_channels", the most that lost nothing in
// every run, and "ratio", the peer's processor time over ours at the most channels both ran
// without loss (above 1 when ours uses less).
inline void climb(benchmark::State& state, bool repeats, int most, const std::function<Run(int)>& ours,
                  const std::function<Run(int)>& peer)
{
    const Judging& judge = judging();
    const int first = judge.channels > 0 ? judge.channels : 1;
    const int last = judge.channels > 0 ? judge.channels : most;
    int oursBest = 0;
    int peerBest = 0;
    double ratio = 0;
    std::string stopped;
    for (auto _ : state) {
        bool oursOn = true;
        bool peerOn = true;
        for (int n = first; n <= last && (oursOn || peerOn); ++n) {
            const std::string name = std::to_string(n) + "ch_";
            Tally mine;
            Tally theirs;
            bool made = true;
            for (int r = 1; r <= judge.runs; ++r) {
                std::string line = std::to_string(n) + " channels, run " + std::to_string(r) + " of " +
                                   std::to_string(judge.runs) + ":";
                if (oursOn && made) {
                    const Run run = ours(n);
                    if (!run.ran && n == first && mine.runs == 0) {
                        state.SkipWithError(("our first run failed: " + run.failure).c_str());
                        return;
                    }
                    made = run.ran;
                    if (!made)
                        stopped = "; ours stopped at " + std::to_string(n) + ": " + run.failure;
                    else
                        mine.add(run);
                    char figures[160];
                    std::snprintf(figures, sizeof figures, " ours dropped %lld, repeated %lld, %.2f cores;",
                                  static_cast<long long>(run.dropped), static_cast<long long>(run.repeated),
                                  run.cores());
                    line += made ? figures : " ours not made;";
                }
                if (peerOn) {
                    const Run run = peer(n);
                    theirs.add(run);
                    char figures[120];
                    std::snprintf(figures, sizeof figures, " peer lost %lld%s, %.2f cores",
                                  static_cast<long long>(run.dropped), run.ran ? "" : " (failed)", run.cores());
                    line += figures;
                }
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            }
            if (oursOn) {
                oursOn = made && mine.allClean();
                oursBest = oursOn ? n : oursBest;
                if (mine.runs > 0) {
                    state.counters[name + "dropped"] = double(mine.dropped);
                    if (repeats)
                        state.counters[name + "repeated"] = double(mine.repeated);
                    state.counters[name + "cores"] = mine.cores();
                    state.counters[name + "clean_runs"] = mine.clean;
                }
            }
            if (peerOn) {
                state.counters[name + "peer_lost"] = double(theirs.dropped);
                state.counters[name + "peer_cores"] = theirs.cores();
                state.counters[name + "peer_clean_runs"] = theirs.clean;
                peerOn = theirs.allClean();
                peerBest = peerOn ? n : peerBest;
                if (peerOn && oursOn && mine.processor > 0)
                    ratio = theirs.processor / mine.processor;
            }
        }
    }
    state.counters["channels"] = oursBest;
    state.counters["peer_channels"] = peerBest;
    if (ratio > 0)
        state.counters["ratio"] = ratio;
    state.SetLabel(std::string("most channels with no frame ") + (repeats ? "repeated or dropped: " : "dropped: ") +
                   std::to_string(oursBest) + " (peer " + std::to_string(peerBest) + ") in " +
                   std::to_string(judge.runs) + " runs a count on " + std::to_string(processorsAllowed()) +
                   " cores" + stopped);
}

// One climb a picture: bars (`noise:0`) and the noisy one (`noise:1`).
inline void bothPictures(benchmark::internal::Benchmark* climbs)
{
    climbs->ArgName("noise")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

// Runs the benchmarks, taking the climb's own arguments (`--runs=<n>`, `--channels=<n>`) out of
// the command line before Google Benchmark reads the rest.
inline int runClimbs(int argc, char** argv)
{
    Judging& judge = judging();
    int kept = 1;
    for (int a = 1; a < argc; ++a) {
        if (std::strncmp(argv[a], "--runs=", 7) == 0)
            judge.runs = std::max(1, std::atoi(argv[a] + 7));
        else if (std::strncmp(argv[a], "--channels=", 11) == 0)
            judge.channels = std::max(0, std::atoi(argv[a] + 11));
        else
            argv[kept++] = argv[a];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace realtime
