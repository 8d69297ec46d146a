/*
 * Turns the values of three enums into the text the log shows. All three functions use one
 * bounds-checked lookup, and a table's position is the enum's value, so a new enum value needs its
 * name at the same place in the table.
 */
#include "capture/CaptureState.h"

#include "capture/RecFrame.h"

#include <array>

namespace {

// A value below 0 or past the end gives the fallback text and reads nothing outside the table:
// with 12 state names, 11 gives PREROLL and 12 gives "Unknown".
template <size_t N> const char* nameIn(const std::array<const char*, N>& names, int32_t value, const char* other)
{
    return value >= 0 && size_t(value) < N ? names[size_t(value)] : other;
}

constexpr std::array<const char*, 12> kStateNames = {
    "IDLE",      "LOADED",       "REC_WAIT",          "REC_CRASH", "REC_CRASH_WAIT", "REC_WAIT_EDL_FRAME",
    "RECORDING", "PAUSED",       "RESUME_CRASH", "RESUME_CRASH_WAIT", "STOP_WAIT", "PREROLL"};

constexpr std::array<const char*, 13> kEventNames = {
    "RECORD",           "RECORD_EDL",         "REC_WAIT",             "STOP",
    "SEGBREAK",         "PAUSE",              "RESUME",               "RESUME_EDL",
    "STOPPED",          "LOW_DISK_PRIMARY",   "LOW_DISK_SECONDARY",   "REMOVED_DISK_PRIMARY",
    "REMOVED_DISK_SECONDARY"};

constexpr std::array<const char*, 7> kJobNames = {"NONE",          "START_REC",    "PAUSE_REC", "STOP_REC",
                                                  "START_EDL_SEG", "STOP_EDL_SEG", "SEG_BREAK"};

} // namespace

const char* captureStateName(CaptureState state)
{
    return nameIn(kStateNames, int32_t(state), "Unknown");
}

const char* Capture::asyncEventName(AsyncEventType type)
{
    return nameIn(kEventNames, int32_t(type), "INVALID");
}

const char* recordThreadEventName(RecordThreadEvent job)
{
    return nameIn(kJobNames, int32_t(job), "UNKNOWN");
}
