// Endurance of deck control as automation systems use it, one connection a command: each
// iteration is an AMP connection that binds, asks the clip count of the clip database (on the
// connection's own thread) and goes, then a VDCP controller that opens and closes the channel's
// play port over TCP and goes. Ten thousand of each, on the deck-control suite's loopback rig
// (tests/deckctrl/LoopbackControllers.h). Besides the time an iteration takes it gives
// `open_files_added`, the open files of the process after the runs less those before them (give
// or take the last threads still ending: 0 once they have), and `wrong_replies`, the iterations
// answered otherwise than the protocols say. Run with QT_QPA_PLATFORM=offscreen.

#include "../tests/deckctrl/LoopbackControllers.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void ControllersThatComeAndGo(benchmark::State& state)
{
    LoopbackControllers controllers;
    if (!controllers.started()) {
        state.SkipWithError("the deck-control system did not start");
        return;
    }
    // The first of each opens what stays for the system's life.
    controllers.ampConnection();
    controllers.vdcpCycle();
    const size_t before = openFiles();
    size_t wrong = 0;
    for (auto _ : state) {
        wrong += controllers.ampConnection() != LoopbackControllers::kAmpReplies;
        wrong += controllers.vdcpCycle() != LoopbackControllers::kVdcpReplies;
    }
    // The last connections' threads end in their own time, after the timed loop.
    spinUntil([&] { return openFiles() <= before; }, std::chrono::seconds(5));
    state.counters["open_files_added"] = double(openFiles()) - double(before);
    state.counters["wrong_replies"] = double(wrong);
}
BENCHMARK(ControllersThatComeAndGo)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
