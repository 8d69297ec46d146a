#pragma once
// The helper's error lines: the text, then the system's text for the current error.

#include "base/TessarayDbg.h"

#define PROBE_ERROR(format, ...)                                                                                       \
    DbgPrintLastError(format, 1, 0, tsySourcePath(__FILE__), __LINE__ __VA_OPT__(, ) __VA_ARGS__)
