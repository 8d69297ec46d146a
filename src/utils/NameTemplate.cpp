#include "utils/NameTemplate.h"

#include "utils/PathHelpers.h"
#include "utils/TessarayTimecode.h"

#include <cstdio>
#include <optional>

const std::array<NameTokenInfo, 27> kNameTokens = {{
    {name_token::project, "Project"},
    {name_token::scene, "Scene"},
    {name_token::subScene, "Sub-Scene"},
    {name_token::inputName, "Input Name"},
    {name_token::inputLabel, "Input Label"},
    {name_token::encoder, "Encoder"},
    {name_token::proxy, "Proxy"},
    {name_token::startTimecode, "8 digit start TC"},
    {name_token::take, "Take counter"},
    {name_token::roll, "Roll counter"},
    {name_token::date, "date in Unix format"},
    {name_token::year, "4 digit year"},
    {name_token::year2, "2 digit year"},
    {name_token::month, "2 digit month"},
    {name_token::day, "2 digit day"},
    {name_token::time, "6 digit time"},
    {name_token::hour, "2 digit hour (0-23)"},
    {name_token::minute, "2 digit minute"},
    {name_token::second, "2 digit second"},
    {name_token::weekday, "day of week"},
    {name_token::weekdayShort, "day of week (short)"},
    {kGlobalWildcardTokens[0], "global user 1"},
    {kGlobalWildcardTokens[1], "global user 2"},
    {kGlobalWildcardTokens[2], "global user 3"},
    {kGlobalWildcardTokens[3], "global user 4"},
    {kGlobalWildcardTokens[4], "global user 5"},
    {kGlobalWildcardTokens[5], "global user 6"},
}};

QString defaultImagePathTemplate() { return QStringLiteral("\\%P\\%I\\"); }
QString defaultImageFileNameTemplate() { return QStringLiteral("%P_%I_%C"); }
QString defaultProjectName() { return QStringLiteral("1"); }

SystemTime systemTimeFromTm(const std::tm& time)
{
    SystemTime out;
    out.year = time.tm_year + 1900;
    out.month = time.tm_mon + 1;
    out.dayOfWeek = time.tm_wday;
    out.day = time.tm_mday;
    out.hour = time.tm_hour;
    out.minute = time.tm_min;
    out.second = time.tm_sec;
    return out;
}

namespace {

std::string digits(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    char text[48];
    snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

std::string weekdayName(int dayOfWeek)
{
    return dayOfWeek >= 0 && dayOfWeek < 7 ? std::string(kWeekdayNames[static_cast<size_t>(dayOfWeek)]) : std::string();
}

// What one filling in knows; without a time the date and time tokens become wildcards.
struct Context {
    const NameTemplateValues& values;
    const SystemTime* time;          // null: search pattern
    const TessarayTimecode* timecode; // null: search pattern
    int weekday;
};

std::optional<std::string> dateOrTime(char letter, const Context& c)
{
    const SystemTime* t = c.time;
    switch (letter) {
    case 'D':
        return t ? digits("%04d%02d%02d", t->year, t->month, t->day) : "????????";
    case 'Y':
        return t ? digits("%04d", t->year) : "????";
    case 'y':
        return t ? digits("%02d", t->year % 100) : "??";
    case 'M':
        return t ? digits("%02d", t->month) : "??";
    case 'd':
        return t ? digits("%02d", t->day) : "??";
    case 'T':
        return t ? digits("%02d%02d%02d", t->hour, t->minute, t->second) : "??????";
    case 'H':
        return t ? digits("%02d", t->hour) : "??";
    case 'm':
        return t ? digits("%02d", t->minute) : "??";
    case 's':
        return t ? digits("%02d", t->second) : "??";
    case 'W':
        return weekdayName(c.weekday);
    case 'w':
        return weekdayName(c.weekday).substr(0, 3);
    case 'C': {
        const TessarayTimecode* tc = c.timecode;
        return tc ? digits("%02d%02d%02d%02d", tc->hours, tc->minutes, tc->seconds, tc->displayFrames(true))
                  : "????????";
    }
    default:
        return std::nullopt;
    }
}

// The value of the token "%" + `letter`, or nothing when that is not a token.
std::optional<std::string> tokenValue(char letter, const Context& c)
{
    const NameTemplateValues& v = c.values;
    switch (letter) {
    case 'P':
        return v.project;
    case 'S':
        return v.scene;
    case 'u':
        return v.subScene;
    case 'I':
        return v.inputName;
    case 'i':
        return v.inputLabel;
    case 'E':
        return v.encoderName.empty() ? v.encoderProfile : v.encoderName;
    case 'x':
        return v.proxy;
    case 't':
        return digits("%03d", v.take);
    case 'R':
        return digits("%03d", v.roll);
    default:
        break;
    }
    for (size_t i = 0; i < kGlobalWildcardTokens.size(); ++i) {
        if (kGlobalWildcardTokens[i][1] == letter)
            return v.globalWildcards[i];
    }
    if (letter >= '1' && letter <= '3')
        return v.userLists[static_cast<size_t>(letter - '1')];
    if (letter >= '4' && letter <= '9')
        return v.projectWildcards[static_cast<size_t>(letter - '4')];
    return dateOrTime(letter, c);
}

std::string fill(const std::string& nameTemplate, const Context& c)
{
    std::string text = nameTemplate;
    trimString(text);
    // One pass from left to right: what a token inserts is never looked at again.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (const auto value = tokenValue(text[i + 1], c)) {
                out += *value;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    replaceAll(out, "\\\\", "\\");
    while (!out.empty() && (out.back() == '/' || out.back() == '\\'))
        out.pop_back();
    return out;
}

} // namespace

std::string expandNameTemplate(const std::string& nameTemplate, const NameTemplateValues& values,
                               const SystemTime& time, const TessarayTimecode& startTimecode)
{
    return fill(nameTemplate, {values, &time, &startTimecode, time.dayOfWeek});
}

std::string nameTemplateSearchPattern(const std::string& nameTemplate, const NameTemplateValues& values,
                                      const SystemTime& utcNow)
{
    return fill(nameTemplate, {values, nullptr, nullptr, utcNow.dayOfWeek});
}
