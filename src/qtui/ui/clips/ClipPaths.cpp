/*
 * Vets typed names and stored full names by one rule: the drive check splits a path into folders
 * and file and puts each component through the name check.
 */
#include "qtui/ui/clips/ClipPaths.h"

#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <vector>

bool isAcceptableTypedName(const std::string& name)
{
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and a
    // UTF-8 name would count as holding control characters.
    const bool control =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return !control && isSafeNameComponent(name);
}

bool staysOnDrive(const std::string& fullName)
{
    const std::string letter = getDriveLetter(fullName);
    if (letter.empty() || !driveFolder(letter[0]))
        return false;
    std::vector<std::string> folders;
    splitPath(fullName, folders);
    const std::string file = getFileName(fullName);
    if (!file.empty())
        folders.push_back(file);
    return std::all_of(folders.begin(), folders.end(), isAcceptableTypedName);
}
