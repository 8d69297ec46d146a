#include "utils/DriveMap.h"

#include "utils/Prefs.h"

#include <algorithm>
#include <cctype>

std::optional<std::string> driveFolder(char letter)
{
    const char lower = char(std::tolower(static_cast<unsigned char>(letter)));
    if (lower == 'c')
        return std::string(".");
    if (lower < 'd' || lower > 'z')
        return std::nullopt;
    const std::string key = std::string("drive_") + lower;
    std::string folder = readPrefsString(key.c_str());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return std::nullopt;
    return folder;
}

std::string nativePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0])))
        return path;
    const auto folder = driveFolder(path[0]);
    if (!folder)
        return path;
    const std::string rest = path.substr(2);
    if (rest.empty() || rest == "/")
        return *folder;
    return *folder + (rest.front() == '/' ? rest : "/" + rest);
}
