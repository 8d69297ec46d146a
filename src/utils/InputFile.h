#pragma once
// An open file for binary reading and its size, read by the cached readers and the WAV
// reader. File names are UTF-8, as the system passes them to the C library here.

#include <cstdint>
#include <cstdio>
#include <string>

struct InputFile {
    FILE* file = nullptr; // null when closed
    int64_t size = 0;

    InputFile() = default;
    ~InputFile() { close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Closes a file still open, then opens `path` ("rb") and takes its size; false when the
    // path cannot be opened, names a folder or cannot be measured.
    bool open(const std::string& path);
    void close();
};
