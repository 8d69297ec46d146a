#pragma once
// Writing one DPX frame file: the caller's 2048-byte header, then the image data.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class DpxFileWriter {
public:
    enum class Mode {
        Replace,   // creates the file or truncates the one there
        CreateNew, // fails when the file exists; the file is whole or absent (see writeImage)
        InPlace,   // overwrites a file that exists from its start, never shortening it
    };

    DpxFileWriter() = default;
    ~DpxFileWriter();
    DpxFileWriter(const DpxFileWriter&) = delete;
    DpxFileWriter& operator=(const DpxFileWriter&) = delete;

    // Closes any open file, opens the path as `mode` says and writes the 2048 header bytes:
    // true only when all of them were written.
    bool open(const char* path, const uint8_t* header, Mode mode = Mode::Replace);
    // Writes the data after the header. True only when every byte reached the file: the data
    // is flushed, so that a full disk is reported here and not lost at close. A new file
    // (CreateNew) is written unnamed where the file system allows it and takes its name only
    // once it is whole, so that a process killed within it leaves no part of it; a new file
    // whose bytes did not all reach the disk is removed.
    bool writeImage(const uint8_t* data, uint32_t length);
    void close();

private:
    bool openUnnamed(const char* path);
    bool publish();
    void discard();

    FILE* file_ = nullptr;
    Mode mode_ = Mode::Replace;
    std::string path_;
    bool unnamed_ = false;
};
