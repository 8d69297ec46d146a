#pragma once
// The drives, folders and takes that loading a playlist asks about, kept in memory until the
// clip database has tables for them. Drive letters compare case-insensitively; folders are
// stored without their drive and with one trailing backslash ("\media\day1\").

#include "utils/TYDbTakeInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class PlaylistTakeStore {
public:
    void addDrive(const std::string& letter);
    bool knowsDrive(const std::string& letter) const;
    // The folder's id, made when new (ids count from 1).
    int64_t addPath(const std::string& letter, const std::string& folder);
    // Keeps the take under its file name and gives it an id (from 1), stored in `take.id`.
    void addTake(const std::string& fileName, TYDbTakeInfo& take);
    // Null when no take has that file name.
    const TYDbTakeInfo* findTake(const std::string& fileName) const;

    // The folder part of a stored path: without drive, file name and blanks, ending in "\".
    static std::string folderOf(std::string path);

private:
    std::map<std::string, int64_t> m_drives;
    std::map<std::pair<std::string, std::string>, int64_t> m_paths;
    std::map<std::string, TYDbTakeInfo> m_takes;
};
