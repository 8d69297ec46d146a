// A program that faults on purpose, for the crash-handling tests: it installs the crash
// handler with its dump folder in <folder>, logs into <folder>/logs and writes to the address
// <address> on a second thread.
//   CrashProbe <folder> <address>
#include "base/CrashHandler.h"
#include "base/TessarayDbg.h"

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3 || chdir(argv[1]) != 0)
        return 2;
    const uintptr_t address = std::strtoull(argv[2], nullptr, 0);
    installCrashHandler(argv[1]);
    DbgInit(DBG_MAIN_PROGRAM_MASK, TSY_LOG_NAME_FORMAT);
    TSY_LOG("crash probe started");
    std::thread faulting([address] { *reinterpret_cast<volatile int*>(address) = 1; });
    faulting.join();
    return 0;
}
