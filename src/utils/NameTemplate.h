#pragma once
// The vocabulary of file-name templates: the two-character tokens that stand for values known
// when a recording starts, the default templates and names, and the one expansion routine
// that every user of a template calls. Tokens are case-sensitive ("%M" month, "%m" minute).
// All constants are immutable and exist once in the process.

#include "utils/SystemTime.h"

#include <QString>
#include <array>
#include <ctime>
#include <string>
#include <string_view>

class TessarayTimecode;

namespace name_token {
inline constexpr std::string_view date = "%D"; // YYYYMMDD
inline constexpr std::string_view year = "%Y";
inline constexpr std::string_view year2 = "%y";
inline constexpr std::string_view month = "%M";
inline constexpr std::string_view day = "%d";
inline constexpr std::string_view time = "%T"; // HHMMSS
inline constexpr std::string_view hour = "%H";
inline constexpr std::string_view minute = "%m";
inline constexpr std::string_view second = "%s";
inline constexpr std::string_view inputName = "%I";
inline constexpr std::string_view inputLabel = "%i";
inline constexpr std::string_view encoder = "%E";
inline constexpr std::string_view project = "%P";
inline constexpr std::string_view scene = "%S";
inline constexpr std::string_view subScene = "%u";
inline constexpr std::string_view take = "%t";
inline constexpr std::string_view roll = "%R";
inline constexpr std::string_view proxy = "%x";
inline constexpr std::string_view weekday = "%W";
inline constexpr std::string_view weekdayShort = "%w";
inline constexpr std::string_view startTimecode = "%C"; // HHMMSSFF
} // namespace name_token

// Tokens of global wildcards 1 to 6; the letters are not consecutive.
inline constexpr std::array<std::string_view, 6> kGlobalWildcardTokens = {"%A", "%B", "%F", "%J", "%K", "%L"};
// Sunday = 0, as in broken-down times.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                                  "Thursday", "Friday", "Saturday"};

// A token and its name in the interface, in the order the interface lists them.
struct NameTokenInfo {
    std::string_view token;
    std::string_view label;
};
extern const std::array<NameTokenInfo, 27> kNameTokens;

// Default name template of one encoder.
namespace name_template_default {
inline constexpr std::string_view primaryPath = "\\%P\\%I\\%E";
inline constexpr std::string_view secondaryPath = "\\%P\\%I\\%E";
inline constexpr std::string_view fileName = "%P_%I_%E_%t";
inline constexpr std::string_view tapeId = "%P_%I";
inline constexpr std::string_view primarySegSuffix = "_seg";
inline constexpr std::string_view primaryEdlSuffix = "_edl";
inline constexpr std::string_view secondarySegSuffix = "_seg";
inline constexpr std::string_view secondaryEdlSuffix = "_edl";
inline constexpr bool suffixSwitchesOn = true;
} // namespace name_template_default

// Default still-image templates, default project and trigger files.
QString defaultImagePathTemplate();     // "\%P\%I\"
QString defaultImageFileNameTemplate(); // "%P_%I_%C"
QString defaultProjectName();           // "1"
inline constexpr std::string_view kDefaultEditListFile = "editlist.tyl";
inline constexpr std::string_view kDefaultScheduleFile = "schedule.sch";

// What the tokens stand for when one template is filled in.
struct NameTemplateValues {
    std::string project, scene, subScene;
    std::string inputName, inputLabel;
    std::string encoderName, encoderProfile; // "%E": the name, or the profile when the name is empty
    std::string proxy;
    int take = 0, roll = 0;
    std::array<std::string, 6> globalWildcards;  // "%A" ... "%L"
    std::array<std::string, 3> userLists;        // "%1" ... "%3"
    std::array<std::string, 6> projectWildcards; // "%4" ... "%9"
};

// The broken-down time of the C library (year from 1900, month from 0) as a SystemTime.
SystemTime systemTimeFromTm(const std::tm& time);

// Trims the template, replaces every token once (inserted values are not searched again),
// reduces doubled backslashes and removes trailing separators.
std::string expandNameTemplate(const std::string& nameTemplate, const NameTemplateValues& values,
                               const SystemTime& time, const TessarayTimecode& startTimecode);

// The same with the date and time tokens turned into "?" wildcards, to find files named from
// the template; "%W" and "%w" take the weekday of `utcNow`.
std::string nameTemplateSearchPattern(const std::string& nameTemplate, const NameTemplateValues& values,
                                      const SystemTime& utcNow);
