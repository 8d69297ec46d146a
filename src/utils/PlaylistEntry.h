#pragma once
// The entries of a playlist: a media clip, or a still-image sequence shown as one clip.
// Both start with the same head; in and out are clip frames, -1 meaning none.

#include "utils/TYDbTakeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlaylistEntry {
    int64_t position = -1; // the clip's index in the playlist
    int32_t in = -1;
    int32_t out = -1;
};

struct PlaylistClipEntry : PlaylistEntry {
    TYDbTakeInfo take; // its `wrapper` gives the clip's wrapping format
    std::string fileName;
};

struct PlaylistSequenceEntry : PlaylistEntry {
    std::vector<TYDbTakeInfo> takes;
    std::vector<std::string> fileNames; // the images in order
    int32_t wrapper = -1;
};

// The two entry lists of one playlist file, which the playlist's clips fill when it is saved.
struct PlaylistContent {
    std::vector<PlaylistClipEntry> clipEntries;
    std::vector<PlaylistSequenceEntry> sequenceEntries;
};
