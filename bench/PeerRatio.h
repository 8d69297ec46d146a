#pragma once
// The ratio a peer's benchmark prints next to ours: the peer's time an iteration over ours
// ("ratio", above 1 when ours is faster). Our benchmark of a case runs first and leaves its
// time under the case's name; the peer's benchmark of the same case reads it. The clock is read
// once the coder has given back every frame still in flight, which the benchmark's own time
// (and so its "fps") leaves out; "frames_per_second" counts them in.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>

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

inline std::map<std::string, double>& oursSeconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

inline void recordOurs(const std::string& name, const LoopClock& clock, benchmark::State& state)
{
    const double seconds = clock.secondsPerIteration(state);
    oursSeconds()[name] = seconds;
    state.counters["frames_per_second"] = 1 / seconds;
}

// Prints the ratio when our benchmark of the case has run.
inline void reportPeer(benchmark::State& state, const std::string& name, const LoopClock& clock)
{
    const double seconds = clock.secondsPerIteration(state);
    state.counters["frames_per_second"] = 1 / seconds;
    const auto ours = oursSeconds().find(name);
    if (ours != oursSeconds().end() && ours->second > 0)
        state.counters["ratio"] = seconds / ours->second;
}

} // namespace peer_ratio
