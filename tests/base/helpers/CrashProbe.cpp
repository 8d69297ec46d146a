// A program that faults on purpose, for the crash-handling tests: it installs the crash
// handler with its dump folder in <folder>, logs into <folder>/logs and writes to the address
// <address> on a further thread; with <threads>, that many threads fault at once, each at its
// own address from <address> on, 64 bytes apart.
//   CrashProbe <folder> <address> [threads]
#include "base/CrashHandler.h"
#include "base/TessarayDbg.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || chdir(argv[1]) != 0)
        return 2;
    const uintptr_t address = std::strtoull(argv[2], nullptr, 0);
    const int threads = argc == 4 ? std::atoi(argv[3]) : 1;
    installCrashHandler(argv[1]);
    DbgInit(DBG_MAIN_PROGRAM_MASK, TSY_LOG_NAME_FORMAT);
    TSY_LOG("crash probe started");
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
