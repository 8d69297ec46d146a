#pragma once
// The names of an OP-Atom clip's files: where a clip recorded to a path goes (its folder and
// its name), and beside one another in that folder one MXF file per picture track and per
// sound channel and the AAF, each named after the clip's base path (folder and name). The
// writers name their files by these, and the record checks look for the same names before a
// take could overwrite them.

#include <cstdint>
#include <string>

struct OPAtomClipPlace {
    std::string folder; // ends with the separator; "." and it for a path without a folder
    std::string name;

    std::string basePath() const { return folder + name; }
};

// The clip recorded to `path` (blanks around it and separators at its end ignored) is named
// like the path's last component. With `useClipFolders` its files go into a folder of their
// own, the path itself; without, into the path's folder. `separator` ends the folder.
OPAtomClipPlace opAtomClipPlace(std::string path, bool useClipFolders, char separator = '/');

// Base path + "_V01.mxf" for the first picture track, + "_A12.mxf" for the twelfth sound
// channel (`trackIndex` counts each kind from 1).
std::string opAtomTrackFilePath(const std::string& basePath, bool picture, int32_t trackIndex);

// Base path + ".aaf".
std::string opAtomAafPath(const std::string& basePath);
