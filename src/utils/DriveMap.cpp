#include "utils/DriveMap.h"

#include "utils/Prefs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace {

// The mount points of found volumes by letter index (A = 0); empty when not bound.
std::mutex volumeLock;
std::array<std::string, 26> volumeFolders;

std::optional<size_t> letterIndex(char letter)
{
    const char lower = char(std::tolower(static_cast<unsigned char>(letter)));
    if (lower < 'd' || lower > 'z')
        return std::nullopt;
    return size_t(lower - 'a');
}

} // namespace

std::optional<std::string> driveFolder(char letter)
{
    if (auto folder = configuredDriveFolder(letter))
        return folder;
    const auto index = letterIndex(letter);
    if (!index)
        return std::nullopt;
    std::lock_guard guard(volumeLock);
    if (volumeFolders[*index].empty())
        return std::nullopt;
    return volumeFolders[*index];
}

void bindVolumeLetter(char letter, const std::string& mountPoint)
{
    if (const auto index = letterIndex(letter)) {
        std::lock_guard guard(volumeLock);
        volumeFolders[*index] = mountPoint;
    }
}

void releaseVolumeLetter(char letter)
{
    bindVolumeLetter(letter, std::string());
}

std::optional<std::string> configuredDriveFolder(char letter)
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

std::string storedPath(const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        return path;
    std::error_code ignored;
    const std::string file = std::filesystem::weakly_canonical(path, ignored).string();
    // The drive whose folder holds the file most closely: a letter bound inside the working
    // folder wins over "C:". With a separator after it, a drive's own folder is held by itself.
    const std::string within = file + '/';
    char best = 0;
    size_t bestLength = 0;
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const auto folder = driveFolder(letter);
        if (!folder)
            continue;
        std::string root = std::filesystem::weakly_canonical(*folder, ignored).string();
        if (root.empty())
            continue;
        if (root.back() != '/')
            root += '/';
        if (within.rfind(root, 0) == 0 && root.size() > bestLength) {
            best = letter;
            bestLength = root.size();
        }
    }
    if (!best)
        return path;
    std::string rest = file.substr(std::min(bestLength, file.size()));
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return std::string{char(std::toupper(static_cast<unsigned char>(best))), ':', '\\'} + rest;
}
