// Names of the automation, timecode and remote-control codes.

#include "settings/EnumNameTables.h"

// The tables get their names only from initAutomationEnumNames, which must run before a name is
// looked up in them.
EnumNameTable timecodeSourceNames;
EnumNameTable recordTriggerNames;
EnumNameTable deviceSourceNames;
EnumNameTable genTimecodeTypeNames;
EnumNameTable genTimecodeSourceNames;
EnumNameTable remoteModeNames;

namespace {

constexpr EnumNameLiteral kTimecodeSources[] = {
    {"sdi", 1},      {"extltc", 2},   {"adrienne", 3},     {"trigger_timer", 4}, {"rs422", 5},     {"gen", 6},
    {"playback", 7}, {"playlist", 8}, {"irig_systime", 9}, {"irig_vanc", 10},    {"irig_clip", 11},
};

// A name here does not make the choice available: "schedule" converts to 3, yet
// AutomationSettings::setTrigger ignores a trigger missing from its own list.
constexpr EnumNameLiteral kRecordTriggers[] = {
    {"no", 0}, {"device", 1}, {"edl", 2}, {"schedule", 3}, {"input_rec_run", 4}, {"rs422", 5},
};

constexpr EnumNameLiteral kDeviceSources[] = {{"sony", 1}, {"panasonic", 2}, {"red", 3}, {"arri", 4}, {"canon", 5}};

constexpr EnumNameLiteral kGenTimecodeTypes[] = {
    {"free_run", 1}, {"rec_run", 2}, {"per_take", 3}, {"telecine", 4}, {"avid", 5},
};

constexpr EnumNameLiteral kGenTimecodeSources[] = {{"local", 1}, {"utc", 2}, {"master_clock", 3}, {"preset", 4}};

// Code 0 has a name here, as in the record triggers; the other tables start at 1, so a 0 finds no
// name in them.
constexpr EnumNameLiteral kRemoteModes[] = {{"off", 0}, {"master", 1}, {"slave", 2}, {"slave-vdcp", 3}};

} // namespace

void initAutomationEnumNames()
{
    fillEnumNameTable(timecodeSourceNames, kTimecodeSources);
    fillEnumNameTable(recordTriggerNames, kRecordTriggers);
    fillEnumNameTable(deviceSourceNames, kDeviceSources);
    fillEnumNameTable(genTimecodeTypeNames, kGenTimecodeTypes);
    fillEnumNameTable(genTimecodeSourceNames, kGenTimecodeSources);
    fillEnumNameTable(remoteModeNames, kRemoteModes);
}
