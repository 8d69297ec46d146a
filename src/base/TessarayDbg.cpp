#include "base/TessarayDbg.h"

#include "base/LogFileName.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

constexpr size_t kTextBufferSize = 1024;
constexpr size_t kDebuggerPrefixRoom = 360;
constexpr int kAssertExitCode = 255; // the process's -1

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::atomic<uint32_t> g_mask{DBG_OUT_DEBUGGER};

// The log file. Opening, writing and closing hold g_fileLock, so two threads that find no
// file open at once still open one file, and a line never meets a file being closed. Nothing
// called under the lock logs or takes another lock.
std::mutex g_fileLock;
FILE* g_file = nullptr;
std::atomic<int> g_fileDescriptor{-1}; // g_file's, readable without the lock
bool g_closedAtExit = false; // lines logged by later exit steps do not start a new file

// Set while this thread builds the log file's name: the folder creation may log, and those
// lines skip the file instead of trying to open it again.
thread_local bool t_openingFile = false;

std::chrono::steady_clock::time_point clockStart()
{
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

uint32_t currentThreadId()
{
    thread_local const uint32_t id = static_cast<uint32_t>(gettid());
    return id;
}

// A second instance started in the same second appends to the running one's log instead of
// emptying it. Lines end with a line feed.
void openLogFileIfNone(const char* nameFormat)
{
    if (t_openingFile)
        return;
    t_openingFile = true;
    const std::string name = getLogFileName(nameFormat);
    t_openingFile = false;
    std::lock_guard<std::mutex> guard(g_fileLock);
    if (!g_file && !g_closedAtExit) {
        g_file = std::fopen(name.c_str(), "a");
        if (g_file)
            g_fileDescriptor.store(fileno(g_file));
    }
}

void closeLogFile(bool atExit)
{
    std::lock_guard<std::mutex> guard(g_fileLock);
    g_fileDescriptor.store(-1);
    if (g_file)
        std::fclose(g_file);
    g_file = nullptr;
    g_closedAtExit = g_closedAtExit || atExit;
}

void closeLogFileAtExit() { closeLogFile(true); }

bool logFileToOpen()
{
    std::lock_guard<std::mutex> guard(g_fileLock);
    return !g_file && !g_closedAtExit;
}

void writeToLogFile(const std::string& line, uint32_t mask)
{
    if (logFileToOpen())
        openLogFileIfNone(TSY_LOG_NAME_FORMAT);
    std::lock_guard<std::mutex> guard(g_fileLock);
    if (!g_file)
        return; // dropped; the next line tries again
    std::fwrite(line.data(), 1, line.size(), g_file);
    if (mask & DBG_OUT_FLUSH)
        std::fflush(g_file);
}

// Formats into the 1024-byte buffer (a longer text is cut) and writes the line; with
// `lastError`, a second line holds the system's text for the errno found at the call.
void printFormatted(bool lastError, const char* format, int32_t level, uint32_t flags, const char* srcFile, int line,
                    va_list args)
{
    const int savedErrno = errno;
    char text[kTextBufferSize];
    if (!format || std::vsnprintf(text, sizeof text, format, args) < 0)
        text[0] = '\0';
    DbgWriteLine(text, level, flags, srcFile, line);
    if (lastError)
        DbgWriteLine(strerror_r(savedErrno, text, sizeof text), level, flags, srcFile, line);
    errno = savedErrno;
}

std::tm localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

int dbgLogFileDescriptor()
{
    return g_fileDescriptor.load();
}

double secondsSinceStart()
{
    const auto start = clockStart();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string buildDbgLine(uint32_t mask, double seconds, const std::tm& localTime, uint32_t threadId,
                         const char* text)
{
    if (!text)
        text = "";
    int hour = localTime.tm_hour;
    const char* suffix = "";
    if (hour > 12) {
        hour -= 12;
        suffix = "P";
    }
    const char* month = kMonths[static_cast<unsigned>(localTime.tm_mon) % 12];
    std::string line(std::strlen(text) + kTextBufferSize, '\0');
    int length = 0;
    const bool withSeconds = mask & DBG_OUT_SECONDS;
    if (mask & DBG_OUT_DATE_TIME) {
        if (withSeconds)
            length = std::snprintf(line.data(), line.size(), "%.4f: %s%02d %02d:%02d:%02d%s [t:0x%04x] %s\n", seconds,
                                   month, localTime.tm_mday, hour, localTime.tm_min, localTime.tm_sec, suffix,
                                   threadId, text);
        else
            length = std::snprintf(line.data(), line.size(), "%s%02d %02d:%02d:%02d%s [t:0x%04x] %s\n", month,
                                   localTime.tm_mday, hour, localTime.tm_min, localTime.tm_sec, suffix, threadId,
                                   text);
    } else if (withSeconds) {
        length = std::snprintf(line.data(), line.size(), "%.4f: [t:0x%04x] %s\n", seconds, threadId, text);
    } else {
        length = std::snprintf(line.data(), line.size(), "[t:0x%04x] %s\n", threadId, text);
    }
    line.resize(length > 0 ? std::min<size_t>(length, line.size() - 1) : 0);
    return line;
}

void DbgWriteLine(const char* text, int32_t, uint32_t, const char* srcFile, int line)
{
    const int savedErrno = errno;
    const uint32_t mask = g_mask.load(std::memory_order_relaxed);
    const std::tm local = (mask & DBG_OUT_DATE_TIME) ? localTimeNow() : std::tm{};
    const double seconds = (mask & DBG_OUT_SECONDS) ? secondsSinceStart() : 0.0;
    const std::string built = buildDbgLine(mask, seconds, local, currentThreadId(), text);

    if (mask & DBG_OUT_DEBUGGER) {
        std::string copy(built.size() + kDebuggerPrefixRoom, '\0');
        const int length = std::snprintf(copy.data(), copy.size(), "%s(%d) :%s", srcFile ? srcFile : "", line,
                                         built.c_str());
        if (length > 0)
            std::fwrite(copy.data(), 1, std::min<size_t>(length, copy.size() - 1), stderr);
    }
    if (mask & DBG_OUT_FILE)
        writeToLogFile(built, mask);
    errno = savedErrno;
}

void DbgPrint(const char* format, int32_t level, uint32_t flags, const char* srcFile, int line, ...)
{
    va_list args;
    va_start(args, line);
    printFormatted(false, format, level, flags, srcFile, line, args);
    va_end(args);
}

void DbgPrintLastError(const char* format, int32_t level, uint32_t flags, const char* srcFile, int line, ...)
{
    va_list args;
    va_start(args, line);
    printFormatted(true, format, level, flags, srcFile, line, args);
    va_end(args);
}

void DbgInit(uint32_t mask, const char* logNameFormat)
{
    const int savedErrno = errno;
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(closeLogFileAtExit); });
    clockStart();
    if (g_mask.load() != mask) {
        if (mask & DBG_OUT_FILE) {
            if (logFileToOpen())
                openLogFileIfNone(logNameFormat);
        } else {
            closeLogFile(false);
        }
        g_mask.store(mask);
    }
    errno = savedErrno;
}

void DbgAssert(const char* expression, const char* srcFile, int line, const char* message)
{
    DbgWriteLine(message, 2, 0, srcFile, line);
    std::fprintf(stderr, "Assertion Failed\n%s(%d) :%s\nExpression: %s\n", srcFile ? srcFile : "", line,
                 message ? message : "", expression ? expression : "");
    std::_Exit(kAssertExitCode);
}
