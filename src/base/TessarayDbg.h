#pragma once
// The one logging call of the system. Every line carries the seconds since start,
// the local date and time and the calling thread's id; see DbgWriteLine.
//
// Lines go by the output mask: to stderr (the debugger copy, prefixed with the caller's
// source file and line) and to the log file under "logs". Any thread may log at any time;
// every call leaves errno as it found it.

#include <cstdint>
#include <ctime>
#include <string>

// Output mask bits.
constexpr uint32_t DBG_OUT_DEBUGGER = 0x01; // stderr here, prefixed with source file and line
constexpr uint32_t DBG_OUT_CONSOLE = 0x02;  // no console is ever held, so this bit writes nothing
constexpr uint32_t DBG_OUT_FILE = 0x04;
constexpr uint32_t DBG_OUT_FLUSH = 0x10;
constexpr uint32_t DBG_OUT_DATE_TIME = 0x40;
constexpr uint32_t DBG_OUT_SECONDS = 0x80;

// The main program's mask and log name (relative to the working folder; either separator).
constexpr uint32_t DBG_MAIN_PROGRAM_MASK = 0xD4;
constexpr const char* TSY_LOG_NAME_FORMAT = "logs\\Tessaray_Log_%04i%02i%02i_%02i%02i%02i.txt";
// The crash reports' folder, which the crash handler makes beside the executable when it writes
// the first one (see CrashHandler.h); the logger makes none.
constexpr const char* TSY_DUMP_FOLDER = "dump";

// Formats into 1024 bytes (longer texts are cut to 1023 characters) and writes the line.
// `level` only chose a console colour; `flags` is not read (callers pass 0).
void DbgPrint(const char* format, int32_t level, uint32_t flags, const char* srcFile, int line, ...)
    __attribute__((format(printf, 1, 6)));
// As DbgPrint, then a second line with the system's text for the errno current at the call.
void DbgPrintLastError(const char* format, int32_t level, uint32_t flags, const char* srcFile, int line, ...)
    __attribute__((format(printf, 1, 6)));
// Writes one finished text by the output mask.
void DbgWriteLine(const char* text, int32_t level, uint32_t flags, const char* srcFile, int line);
// Start-up call of each program: sets the mask and, with the file bit, opens the log file
// named by `logNameFormat` (printf-style, filled with year, month, day, hour, minute, second).
void DbgInit(uint32_t mask, const char* logNameFormat);
// Reports a failed assertion as a level-2 line and ends the process with exit code 255
// (there is nobody to answer an Abort/Retry/Ignore question here).
[[noreturn]] void DbgAssert(const char* expression, const char* srcFile, int line, const char* message);
// Seconds since the logger's clock was started (its first use).
double secondsSinceStart();
// The open log file's descriptor, -1 when there is none. Safe inside a signal handler: the
// crash handler writes its line there.
int dbgLogFileDescriptor();

// One line as the mask's time bits build it, ending with a line feed. Hours 13 to 23 print
// as 1 to 11 with the suffix "P"; 0 to 12 print as they are.
std::string buildDbgLine(uint32_t mask, double seconds, const std::tm& localTime, uint32_t threadId,
                         const char* text);

// The caller's source file below the source root ("base/TessarayMsgThread.cpp").
constexpr const char* tsySourcePath(const char* path)
{
    const char* found = path;
    for (const char* p = path; *p; ++p) {
        if (p[0] == 's' && p[1] == 'r' && p[2] == 'c' && p[3] == '/')
            found = p + 4;
    }
    return found;
}

// Logs one ordinary (level 1) line with the caller's file and line.
#define TSY_LOG(format, ...) DbgPrint(format, 1, 0, tsySourcePath(__FILE__), __LINE__ __VA_OPT__(, ) __VA_ARGS__)
