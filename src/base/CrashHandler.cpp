#include "base/CrashHandler.h"

#include "base/TessarayDbg.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCrashExitCode = 255; // the process's -1
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kBacktraceFrames = 64;

constexpr struct {
    int number;
    const char* name;
} kSignals[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}, {SIGABRT, "SIGABRT"}};

// Prepared at installation, read by the handler. The handler runs at most once to its end, so
// nothing it reads changes under it unless the program installs again while crashing.
char g_dumpFolder[PATH_MAX]; // ".../dump"
std::atomic<long> g_utcOffsetSeconds{0};
std::atomic<bool> g_restart{true};
// The id of the thread that handles the crash; 0 until the first fault.
std::atomic<pid_t> g_crashingThread{0};

// Text built on the stack: appending never allocates and stops at the buffer's end.
class SignalSafeText {
public:
    SignalSafeText& text(const char* part)
    {
        while (part && *part && m_length + 1 < sizeof m_buffer)
            m_buffer[m_length++] = *part++;
        m_buffer[m_length] = '\0';
        return *this;
    }
    SignalSafeText& decimal(long long value, int width = 0)
    {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        while (count < width)
            digits[count++] = '0';
        if (negative)
            text("-");
        while (count > 0) {
            const char digit[2] = {digits[--count], '\0'};
            text(digit);
        }
        return *this;
    }
    SignalSafeText& hex(unsigned long long value, int width = 1)
    {
        char digits[20];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value);
        while (count < width)
            digits[count++] = '0';
        text("0x");
        while (count > 0) {
            const char digit[2] = {digits[--count], '\0'};
            text(digit);
        }
        return *this;
    }
    const char* c_str() const { return m_buffer; }
    size_t length() const { return m_length; }

private:
    char m_buffer[PATH_MAX + 128] = {};
    size_t m_length = 0;
};

// The whole text, across short writes and interruptions.
bool writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= size_t(written);
    }
    return true;
}

bool writeAll(int fd, const SignalSafeText& text)
{
    return writeAll(fd, text.c_str(), text.length());
}

// One line into the log file as the logger writes a line without its time fields.
void logLine(pid_t thread, const char* first, const char* second = nullptr)
{
    const int fd = dbgLogFileDescriptor();
    if (fd < 0)
        return;
    SignalSafeText line;
    line.text("[t:").hex(unsigned(thread), 4).text("] ").text(first).text(second).text("\n");
    writeAll(fd, line);
}

// The line, then the system's text for `error` as a second line.
void logLineWithReason(pid_t thread, int error, const char* first, const char* second = nullptr)
{
    logLine(thread, first, second);
    const char* reason = strerrordesc_np(error);
    logLine(thread, reason ? reason : "Unknown error");
}

const char* signalName(int number)
{
    for (const auto& signal : kSignals)
        if (signal.number == number)
            return signal.name;
    return "?";
}

// From days since 1970-01-01 to the civil date (proleptic Gregorian), without the C library's
// time functions, which may take locks.
void civilFromDays(long long days, int& month, int& day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
}

bool writeReport(int fd, int number, const siginfo_t* info, pid_t thread, const char* name)
{
    SignalSafeText head;
    head.text("Tessaray crash report ").text(name).text("\n");
    head.text("Signal: ").decimal(number).text(" (").text(signalName(number)).text("), code ");
    head.decimal(info ? info->si_code : 0).text("\n");
    head.text("Fault address: ").hex(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr)).text("\n");
    head.text("Thread: ").decimal(thread).text("\n");
    // What happens after the report, whatever the switch says: the program is not started again.
    head.text("Restart after crash: none (")
        .text(g_restart.load() ? "switched on, but the program never starts itself again" : "switched off")
        .text(")\n");
    head.text("Backtrace:\n");
    if (!writeAll(fd, head))
        return false;
    void* frames[kBacktraceFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kBacktraceFrames), fd);
    return true;
}

[[noreturn]] void handleCrash(int number, siginfo_t* info, void*)
{
    const int errorAtCrash = errno;
    const pid_t thread = gettid();
    pid_t first = 0;
    if (!g_crashingThread.compare_exchange_strong(first, thread)) {
        if (first == thread)
            _exit(kCrashExitCode); // the handler itself faulted
        // Another thread is writing the report and will end the process.
        logLine(thread, "secondary crash - exiting thread.");
        for (;;)
            pause();
    }

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char name[64];
    crashDumpName(now.tv_sec, g_utcOffsetSeconds.load(), name, sizeof name);
    SignalSafeText path;
    path.text(g_dumpFolder).text("/").text(name);
    logLineWithReason(thread, errorAtCrash, "Crash detected. Writing crash report to ", path.c_str());

    mkdir(g_dumpFolder, 0755);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        logLineWithReason(thread, errno, "Failed to create crash report.");
    } else {
        if (!writeReport(fd, number, info, thread, name))
            logLineWithReason(thread, errno, "Failed to write crash report.");
        close(fd);
    }
    _exit(kCrashExitCode);
}

// The folder holding the running executable, "" when it cannot be read.
std::string executableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string full(path, size_t(length));
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

// A stack of its own for the calling thread's handler, so that a stack overflow can still be
// reported. Mapped rather than allocated: it must outlive every destructor that runs at exit.
void ensureAlternateStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        TSY_LOG("Crash handler: no alternate signal stack (%s)", strerror(errno));
        return;
    }
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        TSY_LOG("Crash handler: no alternate signal stack (%s)", strerror(errno));
        munmap(memory, kAltStackSize);
    }
}

} // namespace

void installCrashHandler(const std::string& folder)
{
    const std::string dumpFolder = (folder.empty() ? executableFolder() : folder) + "/" + TSY_DUMP_FOLDER;
    if (dumpFolder.size() + 64 >= sizeof g_dumpFolder) {
        TSY_LOG("Crash handler not installed: the folder %s is too long", dumpFolder.c_str());
        return;
    }
    std::memcpy(g_dumpFolder, dumpFolder.c_str(), dumpFolder.size() + 1);

    // The zone's offset now; the handler cannot ask the C library for it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    g_utcOffsetSeconds.store(local.tm_gmtoff);

    // The first backtrace loads the unwinder, which allocates: never inside the handler.
    void* frame[1];
    backtrace(frame, 1);

    ensureAlternateStack();
    struct sigaction action{};
    action.sa_sigaction = handleCrash;
    // Not deferred: a fault inside the handler re-enters it and ends the process at once.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const auto& signal : kSignals)
        sigaction(signal.number, &action, nullptr);
}

void setRestartOnCrash(bool restart)
{
    g_restart.store(restart);
}

bool restartOnCrash()
{
    return g_restart.load();
}

void crashDumpName(std::time_t utcSeconds, long utcOffsetSeconds, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    const long long local = static_cast<long long>(utcSeconds) + utcOffsetSeconds;
    long long days = local / 86400;
    long long seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    int month = 0;
    int day = 0;
    civilFromDays(days, month, day);
    SignalSafeText name;
    name.text("Tessaray_LastCrash_").decimal(month, 2).text("_").decimal(day, 2).text("_");
    name.decimal(seconds / 3600, 2).text("_").decimal(seconds / 60 % 60, 2).text("_").decimal(seconds % 60, 2);
    name.text(".dmp");
    const size_t length = name.length() < size ? name.length() : size - 1;
    std::memcpy(out, name.c_str(), length);
    out[length] = '\0';
}
