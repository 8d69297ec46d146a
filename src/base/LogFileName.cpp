/*
 * Fills the name format with the local time and makes sure the folder in the result exists before
 * the name is returned.
 */
#include "base/LogFileName.h"

#include "base/CreateDeepDir.h"

#include <algorithm>

namespace {

constexpr size_t kMaxNameSize = 260;

std::string folderOf(const std::string& name)
{
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::string trimmed = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    // "logs/a.txt" gives "logs"; a bare "a.txt" and a root file "/a.txt" both give an empty
    // folder, so nothing is created for them.
    const size_t separator = trimmed.rfind('/');
    return separator == std::string::npos ? std::string() : trimmed.substr(0, separator);
}

} // namespace

std::string formatLogFileName(const char* nameFormat, const std::tm& localTime)
{
    if (!nameFormat)
        return {};
    char name[kMaxNameSize];
    // A name that is too long is cut to fit, not refused: snprintf returns a negative number only
    // for a formatting error.
    if (std::snprintf(name, sizeof name, nameFormat, localTime.tm_year + 1900, localTime.tm_mon + 1,
                      localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec) < 0)
        return {};
    std::string result = name;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string getLogFileName(const char* nameFormat)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = formatLogFileName(nameFormat, local);
    const std::string folder = folderOf(name);
    if (!folder.empty() && !isExistingFolder(folder))
        createDeepDir(folder);
    return name;
}
