/*
 * Checks the logger from two sides. Most tests run a helper program in a temporary folder and then
 * read what it left: its exit code, its standard error and its log files, which are parsed line by
 * line and searched for the lines of each writer thread. The others call the line layout, the file
 * name formatting and the logging calls directly in the test process, with fixed times so that the
 * expected text is exact.
 */
#include "base/LogFileName.h"
#include "base/TessarayDbg.h"

#include "../support/ChildProgram.h"
#include "../support/TempFolder.h"
#include "../support/TextPattern.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The helper is not told these counts on its command line, so they must agree with what it writes:
// 8 threads of 50 lines give 400 lines a run.
constexpr int kWriterThreads = 8;
constexpr int kWriterLinesPerThread = 50;

// Runs the log-writing program in `folder` with its stderr in folder/stderr.txt; its exit code.
int runLogWriter(const TempFolder& folder, std::vector<std::string> args)
{
    args.insert(args.begin(), {TSY_DBG_LOG_WRITER, folder.path()});
    const int status = runChildProgram(args, folder / "stderr.txt");
    // An exit status lies between 0 and 255, so -1 can only mean that the program did not exit
    // normally, for example when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


struct LogLine {
    unsigned threadId = 0;
    std::string text;
};

// Parses one file line by "%.4f: %s%02d %02d:%02d:%02d%s [t:0x%04x] %s"; false when it does not match.
bool parseLogLine(const std::string& line, LogLine& parsed)
{
    static const Pattern format(R"([0-9]+\.[0-9]{4}: (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec))"
                                R"((0[1-9]|[12][0-9]|3[01]) ([0-9]{2}):[0-5][0-9]:[0-5][0-9](P?) \[t:0x([0-9a-f]{4,})\] (.*))");
    // The groups are numbered from 1: month, day, hour, the P mark, thread id and text. Adding a
    // group to the pattern shifts the indexes used below.
    std::vector<std::string> match;
    if (!format.match(line, &match))
        return false;
    const int hour = std::stoi(match[3]);
    const bool afternoon = match[4] == "P";
    // Hours 13 to 23 are written as 01 to 11 with a P, while midnight stays 00 and noon stays 12,
    // both without it. So "02:05:09P" passes, but "12:30:00P" and "14:05:09" do not.
    if (afternoon ? (hour < 1 || hour > 11) : hour > 12)
        return false;
    parsed.threadId = static_cast<unsigned>(std::stoul(match[5], nullptr, 16));
    parsed.text = match[6];
    return true;
}

// Every line of the file parsed; fails the test on the first line that does not match.
std::vector<LogLine> readLogFile(const std::string& path)
{
    const std::string text = readFileText(path);
    EXPECT_EQ(text.find('\r'), std::string::npos) << "log lines end with a line feed only";
    std::vector<LogLine> lines;
    for (const auto& line : splitLines(text)) {
        LogLine parsed;
        EXPECT_TRUE(parseLogLine(line, parsed)) << line;
        // A line that did not parse is added with empty text, so that the callers' line counts and
        // positions still hold.
        lines.push_back(parsed);
    }
    return lines;
}

// Checks that each writer thread's lines with `label` are all there, once, each thread under its own id.
void expectThreadLines(const std::vector<LogLine>& lines, const std::string& label)
{
    // The pairs of thread and line number already met; a failed insert means that a line was
    // written twice.
    std::set<std::pair<int, int>> seen;
    std::map<int, std::set<unsigned>> idsByThread;
    for (const auto& line : lines) {
        int thread = 0;
        int index = 0;
        char tail[64] = {};
        if (std::sscanf(line.text.c_str(), "thread %d line %d %63s", &thread, &index, tail) == 3 && tail == label) {
            EXPECT_TRUE(seen.insert({thread, index}).second) << line.text;
            idsByThread[thread].insert(line.threadId);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kWriterThreads * kWriterLinesPerThread)) << label;
    std::set<unsigned> allIds;
    for (const auto& [thread, ids] : idsByThread) {
        // One id for each thread here, together with eight different ids in all below, proves that
        // no two threads were logged under the same id.
        EXPECT_EQ(ids.size(), 1u) << "thread " << thread;
        allIds.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(allIds.size(), static_cast<size_t>(kWriterThreads));
}

std::tm localTime(int year, int month, int day, int hour, int minute, int second)
{
    // Takes the calendar's own numbers: 2018 and 3 become tm_year 118 and tm_mon 2. The weekday
    // and the day of the year stay zero, as nothing normalizes the time.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

} // namespace

TEST(Logging, ProgramLogFileHasOneWellFormedLinePerCall)
{
    TempFolder folder;
    ASSERT_EQ(runLogWriter(folder, {"lines", "A"}), 0);

    // The crash reports have their folder beside the executable; the logger makes no other.
    EXPECT_FALSE(fs::exists(folder / "dump"));
    const auto logs = filesIn(folder / "logs");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(Pattern(R"(Tessaray_Log_[0-9]{8}_[0-9]{6}\.txt)").match(logs[0])) << logs[0];

    const auto lines = readLogFile(folder / "logs" + "/" + logs[0]);
    // The threads' 400 lines are followed by three more, checked from the end below. The test must
    // stop here on a wrong count, because indexing back from the end needs those lines to exist.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kWriterThreads * kWriterLinesPerThread + 3));
    expectThreadLines(lines, "A");
    const auto end = lines.end();
    EXPECT_EQ(end[-3].text, std::string(1023, 'x'));
    EXPECT_EQ(end[-2].text, "open failed A");
    EXPECT_EQ(end[-1].text, std::strerror(ENOENT));

    // Before DbgInit the only output is the debugger copy: source file and line, then the bare line.
    const auto errLines = splitLines(readFileText(folder / "stderr.txt"));
    ASSERT_EQ(errLines.size(), 1u);
    EXPECT_TRUE(Pattern(R"(.*DbgLogWriter\.cpp\([0-9]+\) :\[t:0x[0-9a-f]{4,}\] before init)").match(errLines[0]))
        << errLines[0];
}

TEST(Logging, SecondInstanceAppendsToALogOfTheSameName)
{
    TempFolder folder;
    // The runs follow one another, and the name is given with a backslash but read back below with
    // a slash. The second run must keep the first one's 403 lines, which makes 806.
    ASSERT_EQ(runLogWriter(folder, {"lines", "A", "logs\\shared.txt"}), 0);
    ASSERT_EQ(runLogWriter(folder, {"lines", "B", "logs\\shared.txt"}), 0);

    const auto lines = readLogFile(folder / "logs/shared.txt");
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 * (kWriterThreads * kWriterLinesPerThread + 3)));
    expectThreadLines(lines, "A");
    expectThreadLines(lines, "B");
    EXPECT_EQ(lines.back().text, std::strerror(ENOENT));
}

TEST(Logging, ThreadsThatFindNoLogFileOpenOneTogether)
{
    TempFolder folder;
    // A plain file takes the folder's name before the program starts. The log files listed below
    // can exist only if a folder has replaced it during the run.
    std::ofstream(folder / "logs") << "a file where the folder should be";
    ASSERT_EQ(runLogWriter(folder, {"lazy"}), 0);

    EXPECT_NE(readFileText(folder / "stderr.txt").find("logs: dir attrib not set"), std::string::npos);
    const auto logs = filesIn(folder / "logs");
    // One file holding all 400 lines shows that the threads shared a single log instead of each
    // opening its own.
    ASSERT_EQ(logs.size(), 1u);
    const auto lines = readLogFile(folder / "logs" + "/" + logs[0]);
    EXPECT_EQ(lines.size(), static_cast<size_t>(kWriterThreads * kWriterLinesPerThread));
    expectThreadLines(lines, "lazy");
}

TEST(Logging, FailedAssertionIsLoggedAndEndsTheProcess)
{
    TempFolder folder;
    // 255 is a normal exit; an end by signal would come back as -1.
    EXPECT_EQ(runLogWriter(folder, {"assert"}), 255);

    const auto logs = filesIn(folder / "logs");
    ASSERT_EQ(logs.size(), 1u);
    const auto lines = readLogFile(folder / "logs" + "/" + logs[0]);
    ASSERT_EQ(lines.size(), 1u);
    // The log gets the message alone, while the source position and the expression go to standard
    // error.
    EXPECT_EQ(lines[0].text, "demo failed");
    const std::string err = readFileText(folder / "stderr.txt");
    EXPECT_NE(err.find("Assertion Failed\nbase/Demo.cpp(7) :demo failed\nExpression: x == 1"), std::string::npos)
        << err;
}

TEST(Logging, LineLayoutFollowsTheMaskAndTheHourRule)
{
    // Bit 0x80 puts the seconds in front and 0x40 the date and time; the thread id is there under
    // every mask. The seconds are rounded, not cut: 0.00005 prints as 0.0001.
    const struct {
        uint32_t mask;
        std::tm time;
        double seconds;
        const char* expected;
    } rows[] = {
        {0xD4, localTime(2018, 3, 7, 14, 5, 9), 12.5, "12.5000: Mar07 02:05:09P [t:0x1a2c] abc\n"},
        {0xD4, localTime(2018, 3, 7, 12, 30, 0), 1.0, "1.0000: Mar07 12:30:00 [t:0x1a2c] abc\n"},
        {0xD4, localTime(2018, 3, 7, 0, 30, 0), 1.0, "1.0000: Mar07 00:30:00 [t:0x1a2c] abc\n"},
        {0xD4, localTime(2018, 12, 31, 23, 59, 59), 0.00005, "0.0001: Dec31 11:59:59P [t:0x1a2c] abc\n"},
        {0xC0, localTime(2018, 1, 2, 13, 0, 0), 3.25, "3.2500: Jan02 01:00:00P [t:0x1a2c] abc\n"},
        {0x80, localTime(2018, 1, 2, 13, 0, 0), 3.25, "3.2500: [t:0x1a2c] abc\n"},
        {0x40, localTime(2018, 1, 2, 13, 0, 0), 3.25, "Jan02 01:00:00P [t:0x1a2c] abc\n"},
        {0x01, localTime(2018, 1, 2, 13, 0, 0), 3.25, "[t:0x1a2c] abc\n"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(buildDbgLine(row.mask, row.seconds, row.time, 0x1a2c, "abc"), row.expected);
    // Ids shorter than four hexadecimal digits are padded with zeros.
    EXPECT_EQ(buildDbgLine(0x00, 0, std::tm{}, 0x7, "short id"), "[t:0x0007] short id\n");
}

TEST(Logging, LogCallsLeaveErrnoAsTheyFoundIt)
{
    // A value planted by the test: a logging call that let its own system calls change errno would
    // replace it.
    errno = EBADF;
    TSY_LOG("errno check %d", 1);
    EXPECT_EQ(errno, EBADF);
    DbgPrintLastError("errno check %d", 1, 0, "test", 2, 2);
    EXPECT_EQ(errno, EBADF);
    DbgWriteLine("errno check 3", 1, 0, "test", 3);
    EXPECT_EQ(errno, EBADF);
}

TEST(Logging, LogFileNameIsFilledFromTheLocalTime)
{
    const std::tm start = localTime(2018, 6, 26, 18, 4, 39);
    EXPECT_EQ(formatLogFileName(TSY_LOG_NAME_FORMAT, start), "logs/Tessaray_Log_20180626_180439.txt");
    // A format may use fewer fields than it is offered; this one takes the year and the month
    // only.
    EXPECT_EQ(formatLogFileName("Assetprobe_%04i-%02i.txt", start), "Assetprobe_2018-06.txt");
    EXPECT_EQ(formatLogFileName(nullptr, start), "");
}
