// The crash report of a program that faults: the helper program faults on its second thread
// and is judged by its exit code, its dump file and its log.

#include "base/CrashHandler.h"

#include "../support/ChildProgram.h"
#include "../support/TempFolder.h"
#include "../support/TextPattern.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The sanitizers catch faults themselves, and the address sanitizer gives every thread a signal
// stack of its own: the child must leave both to the program's handler.
std::vector<std::string> childEnvironment()
{
    std::vector<std::string> entries;
    bool asan = false;
    bool tsan = false;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (text.rfind("ASAN_OPTIONS=", 0) == 0) {
            text += ":handle_segv=0:use_sigaltstack=0";
            asan = true;
        } else if (text.rfind("TSAN_OPTIONS=", 0) == 0) {
            text += ":handle_segv=0";
            tsan = true;
        }
        entries.push_back(text);
    }
    if (!asan)
        entries.push_back("ASAN_OPTIONS=handle_segv=0:use_sigaltstack=0");
    if (!tsan)
        entries.push_back("TSAN_OPTIONS=handle_segv=0");
    return entries;
}

// Runs the faulting program in `folder`, its standard error in folder/stderr.txt; its wait status.
int runCrashProbe(const TempFolder& folder, const char* address, const char* threads = "1")
{
    return runChildProgram({TSY_CRASH_PROBE, folder.path(), address, threads}, folder / "stderr.txt",
                           childEnvironment());
}

std::string logText(const TempFolder& folder)
{
    std::string text;
    for (const auto& entry : fs::directory_iterator(folder / "logs"))
        text += readFileText(entry.path().string());
    return text;
}

// The line after the first line that matches `pattern`; "" when there is none.
std::string lineAfter(const std::vector<std::string>& lines, const Pattern& pattern)
{
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (pattern.match(lines[i]))
            return lines[i + 1];
    return {};
}

// Runs the faulting program in `folder` and expects it to end with exit code 255.
void expectCrashRunEnds255(const TempFolder& folder, const char* address, const char* threads = "1")
{
    const int status = runCrashProbe(folder, address, threads);
    EXPECT_TRUE(WIFEXITED(status)) << readFileText(folder / "stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 255);
}

// The lines of the one report the run left, its name in `name`; none unless there is exactly one.
std::vector<std::string> onlyReport(const TempFolder& folder, std::string& name)
{
    const std::vector<std::string> dumps = filesIn(folder / "dump");
    EXPECT_EQ(dumps.size(), 1u);
    if (dumps.size() != 1)
        return {};
    name = dumps[0];
    return splitLines(readFileText(folder / ("dump/" + name)));
}

TEST(CrashHandler, FaultOnSecondThreadWritesReportAndEnds255)
{
    TempFolder folder;
    expectCrashRunEnds255(folder, "0x10");
    std::string name;
    const std::vector<std::string> lines = onlyReport(folder, name);
    EXPECT_TRUE(Pattern("Tessaray_LastCrash_([0-9]{2}_){4}[0-9]{2}\\.dmp").match(name)) << name;
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Tessaray crash report " + name);
    EXPECT_EQ(lines[1], "Signal: 11 (SIGSEGV), code 1");
    EXPECT_EQ(lines[2], "Fault address: 0x10");
    EXPECT_TRUE(Pattern("Thread: [1-9][0-9]*").match(lines[3])) << lines[3];
    EXPECT_EQ(lines[4], "Restart after crash: none (switched on, but the program never starts itself again)");
    EXPECT_EQ(lines[5], "Backtrace:");
    EXPECT_FALSE(lines[6].empty());

    const std::string log = logText(folder);
    EXPECT_NE(log.find("crash probe started"), std::string::npos) << log;
    // The crash line, and the system's text for the error code current at the crash.
    const std::string reason = lineAfter(
        splitLines(log), Pattern(".*\\] Crash detected\\. Writing crash report to " + folder.path() + "/dump/" + name));
    EXPECT_TRUE(Pattern("\\[t:0x[0-9a-f]+\\] .+").match(reason)) << log;
}

TEST(CrashHandler, FaultsOnSeveralThreadsAtOnceWriteOneReport)
{
    TempFolder folder;
    expectCrashRunEnds255(folder, "0x10", "4");
    std::string name;
    const std::vector<std::string> lines = onlyReport(folder, name);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Signal: 11 (SIGSEGV), code 1");
    // The threads that fault after the first one may or may not get as far as their line before
    // the process ends; none of them writes a report.
    const std::string log = logText(folder);
    EXPECT_EQ(log.find("Crash detected."), log.rfind("Crash detected.")) << log;
}

TEST(CrashHandler, StackOverflowOnTheInstallingThreadIsReported)
{
    TempFolder folder;
    expectCrashRunEnds255(folder, "overflow");
    std::string name;
    const std::vector<std::string> lines = onlyReport(folder, name);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("Signal: 11 (SIGSEGV)", 0), 0u) << lines[1];
}

TEST(CrashHandler, DumpThatCannotBeCreatedIsLoggedAndProcessStillEnds255)
{
    TempFolder folder;
    writeFileBytes(folder / "dump", {'x'}); // a file where the folder should be
    expectCrashRunEnds255(folder, "0x10");
    const std::string log = logText(folder);
    const std::string reason = lineAfter(splitLines(log), Pattern(".*\\] Failed to create crash report\\."));
    EXPECT_TRUE(reason.ends_with("] Not a directory")) << log;
}

TEST(CrashHandler, DumpNameIsTheLocalMonthDayAndTime)
{
    const struct {
        int year, month, day, hour, minute, second; // UTC
        long offset;
        const char* name;
    } rows[] = {
        {2018, 6, 26, 16, 4, 39, 7200, "Tessaray_LastCrash_06_26_18_04_39.dmp"},
        {2024, 2, 28, 23, 30, 0, 3600, "Tessaray_LastCrash_02_29_00_30_00.dmp"},
        {2027, 1, 1, 2, 0, 0, -5 * 3600, "Tessaray_LastCrash_12_31_21_00_00.dmp"},
        {1969, 12, 31, 23, 59, 59, 0, "Tessaray_LastCrash_12_31_23_59_59.dmp"},
    };
    for (const auto& row : rows) {
        std::tm utc{};
        utc.tm_year = row.year - 1900;
        utc.tm_mon = row.month - 1;
        utc.tm_mday = row.day;
        utc.tm_hour = row.hour;
        utc.tm_min = row.minute;
        utc.tm_sec = row.second;
        char name[64];
        crashDumpName(timegm(&utc), row.offset, name, sizeof name);
        EXPECT_STREQ(name, row.name);
    }
    char small[8];
    crashDumpName(0, 0, small, sizeof small);
    EXPECT_STREQ(small, "Tessara");
}

} // namespace
