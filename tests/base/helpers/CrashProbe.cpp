// A program that faults on purpose, for the crash-handling tests: it installs the crash
// handler with its dump folder in <folder>, logs into <folder>/logs and writes to the address
// <address> on a further thread; with <threads>, that many threads fault at once, each at its
// own address from <address> on, 64 bytes apart. "overflow" in place of the address runs the
// main thread out of stack instead.
//   CrashProbe <folder> <address>|overflow [threads]
#include "base/CrashHandler.h"
#include "base/TessarayDbg.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A depth no stack reaches, which the compiler cannot see through.
volatile int g_depthLimit = INT_MAX;

// Recurses until the stack is gone; the frame's array and the use of the result after the call
// keep the compiler from turning the recursion into a loop.
int exhaustStack(int depth)
{
    if (depth >= g_depthLimit)
        return 0;
    volatile char frame[1024];
    frame[depth % sizeof frame] = char(depth);
    return exhaustStack(depth + 1) + frame[0];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || chdir(argv[1]) != 0)
        return 2;
    const uintptr_t address = std::strtoull(argv[2], nullptr, 0);
    const int threads = argc == 4 ? std::atoi(argv[3]) : 1;
    installCrashHandler(argv[1]);
    DbgInit(DBG_MAIN_PROGRAM_MASK, TSY_LOG_NAME_FORMAT);
    TSY_LOG("crash probe started");
    if (std::strcmp(argv[2], "overflow") == 0)
        return exhaustStack(0);
    std::atomic<int> waiting{threads};
    std::vector<std::thread> faulting;
    for (int i = 0; i < threads; ++i)
        faulting.emplace_back([&waiting, target = address + 64 * uintptr_t(i)] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            *reinterpret_cast<volatile int*>(target) = 1;
        });
    for (auto& thread : faulting)
        thread.join();
    return 0;
}
