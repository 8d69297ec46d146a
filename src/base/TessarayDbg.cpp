// Placeholder until the logger lands: every line goes to stderr.
#include "base/TessarayDbg.h"

#include <cstdarg>
#include <cstdio>

void DbgPrint(const char* format, int32_t level, uint32_t flags, const char* srcFile, int line, ...)
{
    char text[1024];
    va_list args;
    va_start(args, line);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DbgWriteLine(text, level, flags, srcFile, line);
}

void DbgWriteLine(const char* text, int32_t, uint32_t, const char* srcFile, int line)
{
    fprintf(stderr, "%s(%d) :%s\n", srcFile, line, text);
}
