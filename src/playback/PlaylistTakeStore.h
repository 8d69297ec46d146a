#pragma once
// The drives, folders and takes that loading a playlist asks about, kept in memory until the
// clip database has tables for them. Drive letters compare case-insensitively; folders are
// stored without their drive and with one trailing backslash ("\media\day1\"), or, for a
// folder of this machine without a drive letter, with its own trailing "/".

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
    // The folder's whole path, its drive in front ("E:\media\day1\"); empty for an unknown id.
    std::string folderPath(int64_t pathId) const;
    // Keeps the take under its file name and gives it an id (from 1), stored in `take.id`.
    void addTake(const std::string& fileName, TYDbTakeInfo& take);
    // Null when no take has that file name.
    const TYDbTakeInfo* findTake(const std::string& fileName) const;

    // The folder part of a path: without drive, file name and blanks, ending in a separator.
    static std::string folderOf(std::string path);

private:
    std::map<std::string, int64_t> m_drives;
    std::map<std::pair<std::string, std::string>, int64_t> m_paths;
    std::map<std::string, TYDbTakeInfo> m_takes;
};
