/*
 * Translates paths around the file manager's walk: the stored root is kept aside, the walk runs on
 * the native root, and each path reported has its native start exchanged for the stored one. The
 * other functions take a stored path apart or tidy a copy of it.
 */
#include "library/StoredListing.h"

#include "system/TessarayFileMgr.h"
#include "utils/PathHelpers.h"

#include <algorithm>

void listStoredDirectory(const std::string& folder, bool reportFiles, bool reportFolders, bool recurse,
                         const StoredListCallback& callback, const std::string& pattern)
{
    std::string storedRoot = folder;
    while (!storedRoot.empty() && (storedRoot.back() == '\\' || storedRoot.back() == '/'))
        storedRoot.pop_back();
    std::string nativeRoot = TessarayFileMgr::getFullPath(folder);
    if (nativeRoot.empty())
        return;
    // The length of this root is what is cut from each path, so it must count the separator.
    if (nativeRoot.back() != '/')
        nativeRoot += '/';
    storedRoot += '\\';
    TessarayFileMgr::listDirectory(
        nativeRoot, reportFiles, reportFolders, recurse,
        [&](const std::string& path, bool isFolder) {
            // The walk reports the paths below the root it was given, so the root is their start.
            std::string rest = path.substr(std::min(nativeRoot.size(), path.size()));
            std::replace(rest.begin(), rest.end(), '/', '\\');
            return callback(storedRoot + rest, isFolder);
        },
        pattern, true);
}

std::string storedSection(const std::string& path, int index)
{
    // For "E:\A\b.mov" and index 1, `start` moves to 3 and the next backslash at 4 ends the
    // section "A"; an index past the last section gives an empty string.
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = path.find('\\', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const size_t end = path.find('\\', start);
    return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string trimmedPath(std::string path)
{
    trimString(path);
    return path;
}

std::string withoutTrailingSeparators(std::string path)
{
    normalizePath(path, {false, true});
    return path;
}
