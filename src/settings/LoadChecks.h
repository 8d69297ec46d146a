#pragma once
// What loading a project does with what its settings cannot use. A value outside the range
// its setting allows is refused: the setting keeps what it held and one log line names the
// key, the value and the allowed range. Entries of a list beyond those the hardware mode has
// a place for are dropped with one log line per list. The rest of the file loads as usual:
// neither makes the load fail.

#include "utils/TessarayTimecode.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Logs "Refused <key> <value>: allowed <allowed>".
void refuseLoadedValue(const char* key, const QString& value, const QString& allowed);

// A name the setting's table of names does not hold, refused and logged.
void refuseUnknownName(const char* key, const std::string& name);

// True when `value` lies in [low, high]; otherwise refused and logged.
bool acceptLoadedValue(const char* key, int64_t value, int64_t low, int64_t high);

// A setting's timecode text "HH:MM:SS:FF" (";" before the frames for drop frame), two digits
// each, below 24 hours, 60 minutes, 60 seconds and 60 frames; anything else is refused and
// logged.
std::optional<TessarayTimecodeValue> acceptLoadedTimecode(const char* key, const QString& text);

// Logs "Dropped <dropped> entries of <key> beyond the <kept> the hardware mode uses" when
// `dropped` is not 0.
void reportDroppedEntries(const char* key, size_t dropped, size_t kept);
