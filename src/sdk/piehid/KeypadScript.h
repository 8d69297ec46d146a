#pragma once
// The scripted keypad of the stand-in library: a text file that the environment variable
// TSY_PIE_SCRIPT names, played to the program as a keypad's input reports. One step per line:
//   "00 00 00 01 00 00 00 00 00"  one input report, byte by byte in hexadecimal, report ID
//                                 first (shorter than the read length: the rest is zero);
//   "unplug"                      the keypad is pulled out; it is plugged in again before the
//                                 enumeration after next, and plays the rest of the script;
//   blank lines and lines starting with '#' are skipped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Every report read from a keypad, scripted or not, holds this many bytes: the report ID and
// 32 bytes, room for the keypad's reports. Output reports are as long.
inline constexpr size_t kKeypadReportLength = 33;

struct KeypadScriptStep {
    std::vector<uint8_t> report; // empty for an unplug
    bool unplug = false;
};

// The steps of a script; none when a line is neither a report of at most kKeypadReportLength
// bytes nor "unplug".
std::optional<std::vector<KeypadScriptStep>> parseKeypadScript(std::string_view text);
