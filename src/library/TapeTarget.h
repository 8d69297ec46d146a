#pragma once
// Where a tape goes: one file, whose name ends in the wrapping's extension, or for the wrapping
// formats that write a folder of files, that folder. The target is reserved for the job by
// creating it exclusively, so a tape never writes over a file or folder that was there before,
// not even one that appears between the check and the first byte written.

#include "utils/MediaCodes.h"

#include <string>

// The wrapping writes a folder of files (its extension is empty).
bool isFolderWrapping(TessarayWrapper wrapper);

// The path the tape of `wrapper` is written to: `filePath` without surrounding blanks and tabs,
// in native form; for a file wrapping, with "." and the wrapping's extension appended unless the
// name ends in it already (in any letter case).
std::string tapeTargetPath(const std::string& filePath, TessarayWrapper wrapper);

enum class TapeTargetReservation {
    Reserved, // created empty by this call: the job owns it
    DirectoryExists,
    FileExists,
    Failed, // could not be created (no such folder, no permission)
};

// Creates the target: a folder-based tape's folder (its missing parents too), or an empty file
// whose folder must exist. Nothing that existed is touched.
TapeTargetReservation reserveTapeTarget(const std::string& path, bool folder);
