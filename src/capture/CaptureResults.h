#pragma once
// Result codes of the capture engine's record road.

#include "base/TessarayResult.h"

// The system refused a recording path as too long.
constexpr TessarayResult TSY_E_PATH_TOO_LONG = tsyCode(0xE00080AC);
// A queue between two threads of the record road was full: the frame was dropped and reported.
constexpr TessarayResult TSY_E_QUEUE_FULL = tsyCode(0xE00080AD);
// A file of the recording failed a write; the writer error names it.
constexpr TessarayResult TSY_E_WRITE_FAILED = tsyCode(0xE00080AF);
// Record settings that cannot record (no encoder, no writer, no picture size, too many sound
// channels): the load is refused before any file is made.
constexpr TessarayResult TSY_E_CANNOT_RECORD = tsyCode(0xE00080AE);
// The clip database refused a take's row; the writer error names the file. The row is kept and
// written once the database takes it.
constexpr TessarayResult TSY_E_TAKE_ROW_REFUSED = tsyCode(0xE00080B0);
