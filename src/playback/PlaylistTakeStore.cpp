/*
 * Three maps hand out ids and answer lookups while a playlist loads; drives and folders are never
 * removed, so a map's size plus one is the next free id.
 */
#include "playback/PlaylistTakeStore.h"

#include "utils/PathHelpers.h"

#include <cctype>

namespace {

std::string upper(std::string letter)
{
    for (char& c : letter)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return letter;
}

} // namespace

void PlaylistTakeStore::addDrive(const std::string& letter)
{
    m_drives.emplace(upper(letter), int64_t(m_drives.size() + 1));
}

bool PlaylistTakeStore::knowsDrive(const std::string& letter) const
{
    return m_drives.count(upper(letter)) != 0;
}

int64_t PlaylistTakeStore::addPath(const std::string& letter, const std::string& folder)
{
    // emplace keeps an existing entry, so a known folder returns its old id and the newly computed
    // one is dropped.
    return m_paths.emplace(std::make_pair(upper(letter), folder), int64_t(m_paths.size() + 1)).first->second;
}

std::string PlaylistTakeStore::folderPath(int64_t pathId) const
{
    // The map is keyed by drive and folder, so finding an id takes a scan; an empty drive adds no
    // colon.
    for (const auto& [key, id] : m_paths)
        if (id == pathId)
            return (key.first.empty() ? "" : key.first + ":") + key.second;
    return {};
}

void PlaylistTakeStore::addTake(const std::string& fileName, TYDbTakeInfo& take)
{
    take.id = int64_t(m_takes.size() + 1);
    m_takes[fileName] = take;
}

const TYDbTakeInfo* PlaylistTakeStore::findTake(const std::string& fileName) const
{
    const auto found = m_takes.find(fileName);
    return found == m_takes.end() ? nullptr : &found->second;
}

std::string PlaylistTakeStore::folderOf(std::string path)
{
    trimString(path);
    return getDirectory(path, true, true) + (getDriveLetter(path).empty() ? "/" : "\\");
}
