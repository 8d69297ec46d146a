#pragma once
// The ratio a peer's benchmark prints next to ours: the peer's time for the same work over ours
// ("ratio", above 1 when ours is faster). The program runs both, then prints the ratio of every
// case from the times the reporter kept: the median where the runs repeat, else the last full
// run, so that the short runs that size a benchmark's iterations count on neither side. A coder's
// clock is read once it has given back every frame still in flight, which the benchmark's own
// time leaves out: its "frames_per_second" counts them in, and the ratio is read from it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace peer_ratio {

// Started just before a benchmark's loop.
class LoopClock {
public:
    double secondsPerIteration(const benchmark::State& state) const
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
        return elapsed.count() / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Codes one frame before the clock starts, so that a coder that starts on its first frame does
// so outside the timing on both sides, then one an iteration. A failed frame ends the run with
// an error and gives no clock.
template <class CodeOne>
std::optional<LoopClock> timeCoding(benchmark::State& state, CodeOne codeOne)
{
    if (!codeOne()) {
        state.SkipWithError("the coder failed its first frame");
        return std::nullopt;
    }
    const LoopClock clock;
    for (auto _ : state)
        if (!codeOne()) {
            state.SkipWithError("the coder failed a frame");
            return std::nullopt;
        }
    return clock;
}

// The clock's time of a frame as the run's "frames_per_second", `frames` to an iteration; where a
// run has it, the ratio is read from it in place of the run's own time.
inline void countFrames(benchmark::State& state, const LoopClock& clock, int frames = 1)
{
    state.counters["frames_per_second"] = double(frames) / clock.secondsPerIteration(state);
}

// The console reporter of a program that prints its ratios after the runs: it keeps the time of
// every run under the run's name, the median where there are repetitions, in seconds: a frame's
// where the run counts "frames_per_second", else an iteration's real time.
class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.str()] = seconds(run);
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_last[run.run_name.str()] = seconds(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of the run `name`, 0 when it did not run.
    double time(const std::string& name) const
    {
        const auto median = m_medians.find(name);
        if (median != m_medians.end())
            return median->second;
        const auto last = m_last.find(name);
        return last == m_last.end() ? 0 : last->second;
    }

private:
    static double seconds(const Run& run)
    {
        const auto frames = run.counters.find("frames_per_second");
        if (frames != run.counters.end() && frames->second.value > 0)
            return 1 / frames->second.value;
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, double> m_medians, m_last;
};

// A case whose ratio a program prints after its runs: the names of our run and of the peer's
// (with "/real_time" where the benchmark times real time) and the case's name on the line.
struct RatioCase {
    std::string ours, peer, name;
};

// Runs the benchmarks the command line picks, then prints "<name>: ratio <peer's time over
// ours> (<whose>)" for every case whose two runs both ran, from the medians when they repeat,
// so that the short runs that size a benchmark's iterations count on neither side.
inline int runPrintingRatios(int argc, char** argv, const std::vector<RatioCase>& cases, const char* whose)
{
    benchmark::Initialize(&argc, argv);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioCase& ratioCase : cases) {
        const double ours = reporter.time(ratioCase.ours);
        const double peer = reporter.time(ratioCase.peer);
        if (ours > 0 && peer > 0)
            std::printf("%s: ratio %.2f (%s)\n", ratioCase.name.c_str(), peer / ours, whose);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace peer_ratio
