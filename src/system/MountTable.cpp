/*
 * Parses the kernel's mount list into entries and answers questions about them. readMountTable()
 * splits each line into fields and undoes the path escapes; the other functions work only on the
 * entries and strings they are given and touch no file. Paths are compared as plain text, folder
 * by folder, without resolving links.
 */
#include "system/MountTable.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// mountinfo writes space, tab, newline and backslash in paths as "\ooo" octal escapes.
std::string unescaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The first digit stops at 3 so that the value fits one byte: "\040" gives 0 * 64 + 4 * 8
        // + 0 = 32, a space. A backslash without three such digits after it is kept as it stands.
        const bool octal = text[i] == '\\' && i + 3 < text.size() &&
                           text[i + 1] >= '0' && text[i + 1] <= '3' && text[i + 2] >= '0' && text[i + 2] <= '7' &&
                           text[i + 3] >= '0' && text[i + 3] <= '7';
        if (octal) {
            out += char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One line: id, parent id, major:minor, root, mount point, options, optional fields, "-",
// file system type, source, super options.
bool parseLine(const std::string& line, MountEntry& entry)
{
    std::istringstream in(line);
    std::string id, parent, device, root, mountPoint, options, field;
    if (!(in >> id >> parent >> device >> root >> mountPoint >> options))
        return false;
    // The number of optional fields varies and may be zero, so the file system type can only be
    // found by looking for the "-" before it.
    while (in >> field && field != "-") {
    }
    if (field != "-")
        return false;
    std::string fsType, source;
    if (!(in >> fsType >> source))
        return false;
    const auto colon = device.find(':');
    if (colon == std::string::npos)
        return false;
    // std::stoul throws on text that is no number or is too large; such a line counts as
    // malformed.
    try {
        entry.major = static_cast<unsigned>(std::stoul(device.substr(0, colon)));
        entry.minor = static_cast<unsigned>(std::stoul(device.substr(colon + 1)));
    } catch (const std::exception&) {
        return false;
    }
    // Unescaped only after the split, as a decoded space would have cut the path in two.
    entry.mountPoint = unescaped(mountPoint);
    entry.fsType = fsType;
    entry.source = unescaped(source);
    return true;
}

// The slash test keeps "/media2/a" from counting as under "/media". The root itself is not under
// itself.
bool isUnder(const std::string& path, const std::string& root)
{
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

} // namespace

std::vector<MountEntry> readMountTable(const std::string& path)
{
    std::vector<MountEntry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        MountEntry entry;
        if (parseLine(line, entry))
            entries.push_back(std::move(entry));
    }
    return entries;
}

bool isRecordingVolume(const MountEntry& entry, const std::vector<std::string>& mountRoots)
{
    if (entry.source.rfind("/dev/", 0) != 0)
        return false;
    for (const std::string& root : mountRoots) {
        if (isUnder(entry.mountPoint, root))
            return true;
    }
    return false;
}

// The result points into `table` and is valid only as long as the table is neither changed nor
// destroyed.
const MountEntry* mountHolding(const std::vector<MountEntry>& table, const std::string& path)
{
    const MountEntry* holding = nullptr;
    for (const MountEntry& entry : table) {
        // "/" needs its own test, because isUnder() would look for a second slash after it.
        const bool holds = entry.mountPoint == path || entry.mountPoint == "/" || isUnder(path, entry.mountPoint);
        // With >= a later mount on the same point wins, since it hides the earlier one.
        if (holds && (!holding || entry.mountPoint.size() >= holding->mountPoint.size()))
            holding = &entry;
    }
    return holding;
}

bool isNetworkFileSystem(const std::string& fsType)
{
    static const char* const network[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
    return std::find(std::begin(network), std::end(network), fsType) != std::end(network);
}
