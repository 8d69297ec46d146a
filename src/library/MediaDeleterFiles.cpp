/*
 * Splits paths into their names to decide what may be deleted: readBundleMembers() sorts the
 * members of a manifest into files and folders, and isDeletableStoredPath() judges one stored
 * path. The deleting itself is left to the caller.
 */
#include "library/MediaDeleterFiles.h"

#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <QString>

#include <algorithm>

namespace {

// Both separators count and empty pieces are dropped, so "\A\\clip.mov" gives "A" and "clip.mov".
std::vector<std::string> namesOf(const std::string& path)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!name.empty())
            names.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

// Judges the text alone: any ".." is refused, so "a/../b" fails although it would end inside, and
// a colon anywhere counts as a drive.
bool staysInside(const std::string& member)
{
    if (member.empty() || member.front() == '/' || member.front() == '\\' || member.find(':') != std::string::npos)
        return false;
    const std::vector<std::string> names = namesOf(member);
    return !names.empty() && std::none_of(names.begin(), names.end(), [](const std::string& n) { return n == ".."; });
}

} // namespace

bool readBundleMembers(const std::string& manifest, BundleMembers& members)
{
    XmlDocument document;
    if (!document.loadFile(QString::fromStdString(nativePath(manifest))))
        return false;
    std::string folder = getDirectory(manifest, false, true);
    for (pugi::xml_node entry : xmlPath(document.root(), "Manifest/FileList").children()) {
        if (entry.type() != pugi::node_element)
            continue;
        const std::string role = xmlText(xmlChild(entry, "Role"));
        if (role.empty())
            continue;
        std::string path = xmlText(xmlChild(entry, "Path"));
        // Such a member enters neither list, and reading goes on; only the first one is kept in
        // outside, which makes removeBundleMembers() delete nothing.
        if (!staysInside(path)) {
            if (members.outside.empty())
                members.outside = path.empty() ? std::string("(no path)") : path;
            continue;
        }
        std::replace(path.begin(), path.end(), '/', '\\');
        (role == "folder" ? members.folders : members.files).push_back(folder + "\\" + path);
    }
    return true;
}

bool isDeletableStoredPath(const std::string& path)
{
    if (getDriveLetter(path).empty())
        return false;
    // Skips the "E:", so "E:\" leaves no name and is refused while "E:\A" leaves one.
    const std::vector<std::string> names = namesOf(path.substr(2));
    return !names.empty() &&
           std::none_of(names.begin(), names.end(), [](const std::string& n) { return n == "." || n == ".."; });
}
