#pragma once
// The ratio a peer's benchmark prints next to ours: the peer's time an iteration over ours
// ("ratio", above 1 when ours is faster). Our benchmark of a case runs first and leaves its
// time under the case's name; the peer's benchmark of the same case reads it. With repetitions
// ours leaves one time a run and the peer reads their median. The clock is read
// once the coder has given back every frame still in flight, which the benchmark's own time
// (and so its "fps") leaves out; "frames_per_second" counts them in.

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

inline std::map<std::string, std::vector<double>>& oursSeconds()
{
    static std::map<std::string, std::vector<double>> seconds;
    return seconds;
}

// Our time of a unit of work (an iteration, a frame, a take) in the case `name`.
inline void recordOursSeconds(const std::string& name, double seconds)
{
    if (seconds > 0)
        oursSeconds()[name].push_back(seconds);
}

// Prints the peer's time of the same unit over the median of ours, when ours has run.
inline void reportPeerSeconds(benchmark::State& state, const std::string& name, double seconds)
{
    const auto ours = oursSeconds().find(name);
    if (ours == oursSeconds().end() || ours->second.empty())
        return;
    std::vector<double> sorted = ours->second;
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    const double median = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    state.counters["ratio"] = seconds / median;
}

inline void recordOurs(const std::string& name, const LoopClock& clock, benchmark::State& state)
{
    const double seconds = clock.secondsPerIteration(state);
    recordOursSeconds(name, seconds);
    state.counters["frames_per_second"] = 1 / seconds;
}

// Prints the ratio when our benchmark of the case has run.
inline void reportPeer(benchmark::State& state, const std::string& name, const LoopClock& clock)
{
    const double seconds = clock.secondsPerIteration(state);
    state.counters["frames_per_second"] = 1 / seconds;
    reportPeerSeconds(state, name, seconds);
}

// The console reporter of a program that prints its ratios after the runs: it keeps the time of
// every run under the run's name, the median where there are repetitions.
class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_last[run.run_name.str()] = run.GetAdjustedRealTime();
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
