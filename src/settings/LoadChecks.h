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
#include <type_traits>

// Logs "Refused <key> <value>: allowed <allowed>".
void refuseLoadedValue(const char* key, const QString& value, const QString& allowed);

// Logs "Refused <key> <value>: <why>", for a value that cannot be read as its setting's kind.
void refuseUnreadableValue(const char* key, const QString& value, const QString& why);

// A name the setting's table of names does not hold, refused and logged.
void refuseUnknownName(const char* key, const std::string& name);

// True when `value` lies in [low, high]; otherwise refused and logged.
bool acceptLoadedValue(const char* key, int64_t value, int64_t low, int64_t high);

// acceptLoadedValue for a number of any kind, or for every entry of a list of them: the first
// entry outside is logged with its position ("audioDelays[3]") and refuses the whole list.
template <class T>
bool acceptLoadedValues(const char* key, const T& value, int64_t low, int64_t high)
{
    if constexpr (std::is_integral_v<T>) {
        return acceptLoadedValue(key, int64_t(value), low, high);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value >= T(low) && value <= T(high))
            return true;
        refuseLoadedValue(key, QString::number(double(value)), QStringLiteral("%1 to %2").arg(low).arg(high));
        return false;
    } else {
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string entry = std::string(key) + "[" + std::to_string(i) + "]";
            if (!acceptLoadedValues(entry.c_str(), value[i], low, high))
                return false;
        }
        return true;
    }
}

// A setting's timecode text "HH:MM:SS:FF" (";" before the frames for drop frame), two digits
// each, below 24 hours, 60 minutes, 60 seconds and 60 frames; anything else is refused and
// logged.
std::optional<TessarayTimecodeValue> acceptLoadedTimecode(const char* key, const QString& text);

// Logs "Dropped <dropped> entries of <key> beyond the <kept> the hardware mode uses" when
// `dropped` is not 0.
void reportDroppedEntries(const char* key, size_t dropped, size_t kept);
