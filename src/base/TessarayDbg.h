#pragma once
// The one logging call of the system. Every line carries the seconds since start,
// the local date and time and the calling thread's id; see DbgWriteLine.

#include <cstdint>
#include <string>

// Output mask bits.
constexpr uint32_t DBG_OUT_DEBUGGER = 0x01; // stderr here, prefixed with source file and line
constexpr uint32_t DBG_OUT_CONSOLE = 0x02;
constexpr uint32_t DBG_OUT_FILE = 0x04;
constexpr uint32_t DBG_OUT_FLUSH = 0x10;
constexpr uint32_t DBG_OUT_DATE_TIME = 0x40;
constexpr uint32_t DBG_OUT_SECONDS = 0x80;

void DbgPrint(const char* format, int32_t level, uint32_t flags, const char* srcFile, int line, ...)
    __attribute__((format(printf, 1, 6)));
void DbgPrintLastError(const char* format, int32_t level, uint32_t flags, const char* srcFile, int line, ...)
    __attribute__((format(printf, 1, 6)));
void DbgWriteLine(const char* text, int32_t level, uint32_t flags, const char* srcFile, int line);
void DbgInit(uint32_t mask, const char* logNameFormat);
void DbgAssert(const char* expression, const char* srcFile, int line, const char* message);
double secondsSinceStart();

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
