// Writes a log file the way a program of the system does, in the folder given as the first
// argument, for the logging tests to read back.
//   DbgLogWriter <folder> lines <label> [name format]  one line before DbgInit, then lines
//                                                       from several threads, an overlong
//                                                       line and a DbgPrintLastError pair
//   DbgLogWriter <folder> lazy                          DbgInit cannot open the file ("logs"
//                                                       is a file); the threads' first lines
//                                                       then open it together
//   DbgLogWriter <folder> assert                        a failed assertion
#include "base/TessarayDbg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kLinesPerThread = 50;

void logFromThreads(const char* label)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, label] {
            for (int i = 0; i < kLinesPerThread; ++i)
                TSY_LOG("thread %d line %d %s", t, i, label);
        });
    }
    for (auto& thread : threads)
        thread.join();
}

int writeLines(const char* label, const char* nameFormat)
{
    TSY_LOG("before init");
    DbgInit(DBG_MAIN_PROGRAM_MASK, nameFormat);
    logFromThreads(label);
    const std::string longText(5000, 'x');
    TSY_LOG("%s", longText.c_str());
    if (std::fopen("no/such/file", "rb") == nullptr)
        DbgPrintLastError("open failed %s", 1, 0, tsySourcePath(__FILE__), __LINE__, label);
    return 0;
}

int writeLazily()
{
    DbgInit(DBG_MAIN_PROGRAM_MASK, TSY_LOG_NAME_FORMAT);
    if (unlink("logs") != 0)
        return 2;
    logFromThreads("lazy");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || chdir(argv[1]) != 0)
        return 2;
    const std::string mode = argv[2];
    if (mode == "lines" && argc >= 4)
        return writeLines(argv[3], argc >= 5 ? argv[4] : TSY_LOG_NAME_FORMAT);
    if (mode == "lazy")
        return writeLazily();
    if (mode == "assert") {
        DbgInit(DBG_MAIN_PROGRAM_MASK, TSY_LOG_NAME_FORMAT);
        DbgAssert("x == 1", "base/Demo.cpp", 7, "demo failed");
    }
    return 2;
}
