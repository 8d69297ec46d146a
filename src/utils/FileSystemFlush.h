#pragma once
// Pushing what the system still holds in its write buffers for one file system to its disk, so
// that a recording just closed survives a drive pulled out or a power cut.

#include <string>

enum class FileSystemFlush {
    Done,
    CannotOpen, // missing, not readable, or not a folder
    Failed,     // the file system reported an error while writing back
};

// Flushes the whole file system that holds `folder`, which must be a folder, not a file.
FileSystemFlush flushFileSystem(const std::string& folder);
