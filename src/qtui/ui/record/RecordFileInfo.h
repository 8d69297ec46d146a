#pragma once
// Where one file of an encoder's recording goes, as the record side builds it from the name
// templates before a take: the drive, the take number the names were made with, the full path
// with every name token but the take number and the date and time filled in, the extension of
// the wrapping format, the suffix of a redundant copy on the same drive and the directory.
// The capture manager keeps the time left on the file's drive beside it.

#include "qtui/ui/record/NameTokenTable.h"

#include <cstdint>
#include <string>

struct RecordFileInfo {
    int64_t drivePosition = 0;
    int32_t takeNumber = 0;
    std::string filePath;
    std::string extension; // without the dot; empty for folder formats
    std::string suffix;    // empty, or "(copy)"
    std::string directory; // the directory template, tokens filled in
    // Drive-space figures the capture manager keeps for the file's drive.
    int32_t spaceState = 0;
    int64_t freeBytes = -1;
    int64_t totalBytes = -1;
    int32_t spaceWarnings = 0;
    uint32_t secondsLeft = 0;
};

// What one file is made of before the tokens are filled in.
struct RecordFilePieces {
    int64_t drivePosition = 0;
    std::string root;      // the drive's root path; empty when the position has no drive
    std::string directory; // directory template
    std::string name;      // file-name template
    std::string suffix;
    std::string extension;
    int32_t takeNumber = 0;
};

// root + directory, "\" unless that is empty or already ends with one, the name, the suffix,
// and "." with the extension when there is one.
std::string joinRecordPath(const std::string& rootAndDirectory, const std::string& name, const std::string& suffix,
                           const std::string& extension);

// Builds `file` from `pieces` with the tokens filled in. Returns false, with filePath and
// directory left empty, when the filled-in path holds a ".." component: token values and
// folders typed by the operator must not move the files out of the drive's folder.
bool buildRecordFile(RecordFileInfo& file, const RecordFilePieces& pieces, const NameTokenTable& tokens,
                     bool allowSpaces);

// The last component of `path` (after the last "/" or "\", extension kept), blanks and tabs
// trimmed: the file name the interface and the take record show.
std::string recordFileName(const std::string& path);
