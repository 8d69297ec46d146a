#include "utils/PathHelpers.h"

namespace {

constexpr const char* kSeparators = "/\\";
constexpr const char* kBlanks = " \t";

bool isSeparator(char c) { return c == '/' || c == '\\'; }

size_t lastSeparator(const std::string& path) { return path.find_last_of(kSeparators); }

std::string afterDrive(const std::string& path)
{
    const size_t colon = path.find(':');
    return colon == std::string::npos ? path : path.substr(colon + 1);
}

} // namespace

void trimString(std::string& text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return;
    text.erase(text.find_last_not_of(kBlanks) + 1);
    text.erase(0, first);
}

std::string normalizePath(std::string& path, NormalizePathOptions options)
{
    if (options.stripTrailingSeparators) {
        while (!path.empty() && isSeparator(path.back()))
            path.pop_back();
    }
    return options.stripDrive ? afterDrive(path) : path;
}

std::string getDriveLetter(const std::string& path)
{
    return path.find(':') == 1 ? path.substr(0, 1) : std::string();
}

std::string changeDriveLetter(std::string& path, const std::string& letter)
{
    path = letter + ":" + normalizePath(path, {.stripDrive = true, .stripTrailingSeparators = true});
    return path;
}

std::string getFileName(const std::string& path, bool withoutExtension)
{
    const size_t separator = lastSeparator(path);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (withoutExtension) {
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string removeFileExtension(std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t separator = lastSeparator(path);
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        path.erase(dot);
    return path;
}

std::string getFileExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    const std::string extension = path.substr(dot + 1);
    return extension.size() <= 3 ? extension : std::string();
}

std::string replaceFileName(std::string& path, const std::string& newName)
{
    const std::string oldExtension = getFileExtension(path);
    const size_t separator = lastSeparator(path);
    if (separator == std::string::npos)
        path += '\\';
    else
        path.erase(separator + 1);
    path += newName;
    if (getFileExtension(path).empty() && !oldExtension.empty())
        path += "." + oldExtension;
    return path;
}

std::string addFileExtension(std::string& path, const std::string& extension)
{
    path += "." + extension;
    return path;
}

std::string replaceFileExtension(std::string& path, const std::string& extension)
{
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos)
        path.erase(dot);
    if (!extension.empty())
        path += "." + extension;
    return path;
}

std::string getDirectory(const std::string& path, bool stripDrive, bool withoutTrailingSeparator)
{
    const size_t separator = lastSeparator(path);
    if (separator == std::string::npos)
        return {};
    const std::string directory = path.substr(0, withoutTrailingSeparator ? separator : separator + 1);
    return stripDrive ? afterDrive(directory) : directory;
}

std::string insertBeforeExtension(std::string& path, const std::string& suffix)
{
    if (suffix.empty())
        return path;
    const size_t dot = path.rfind('.');
    const size_t separator = lastSeparator(path);
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        path += suffix;
    else
        path.insert(dot, suffix);
    return path;
}

std::string replaceAll(std::string& text, const std::string& needle, const std::string& replacement)
{
    if (needle.empty())
        return text;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + replacement.size()))
        text.replace(at, needle.size(), replacement);
    return text;
}

void splitPath(const std::string& path, std::vector<std::string>& parts)
{
    parts.clear();
    std::string rest = afterDrive(path);
    if (!rest.empty() && isSeparator(rest.front()))
        rest.erase(0, 1);
    size_t start = 0;
    for (size_t separator = rest.find_first_of(kSeparators); separator != std::string::npos;
         separator = rest.find_first_of(kSeparators, start)) {
        parts.push_back(rest.substr(start, separator - start));
        start = separator + 1;
    }
}

bool isSafeNameComponent(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

bool isUsableClipId(const std::string& id)
{
    if (!isSafeNameComponent(id) || id.size() > kMaxClipIdLength)
        return false;
    for (const char c : id) {
        if (c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}
