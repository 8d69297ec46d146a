#pragma once
// Reading one DPX frame file: the 2048-byte header moved in whole, then the image data from the
// offset the header names (bytes 4-7, big-endian when the file starts with "SDPX", as stored
// otherwise). The header is not interpreted beyond those two fields.

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t kDpxHeaderSize = 2048;

class DpxFileReader {
public:
    DpxFileReader() = default;
    ~DpxFileReader();
    DpxFileReader(const DpxFileReader&) = delete;
    DpxFileReader& operator=(const DpxFileReader&) = delete;

    // Zeroes the header and forgets the file (closing it).
    void clear();
    // Closes any open file, opens the path and reads the header: true only when all 2048 bytes
    // were read. The file stays open after a short header; close() ends it.
    bool open(const char* path);
    // Reads the smaller of the image (file size less the image offset) and `capacity` bytes,
    // and tells how many that was in `moved` (when given), so that a caller can blank the rest
    // of its buffer. False without an open file, when the offset lies beyond the end of the
    // file, or on a short read (the buffer is then partly filled).
    bool readImage(uint8_t* buffer, uint32_t capacity, uint32_t* moved = nullptr);
    void close();

    const uint8_t* header() const { return header_; }
    // The image offset as the header gives it, in the file's byte order.
    uint32_t imageOffset() const;

private:
    uint8_t header_[kDpxHeaderSize] = {};
    FILE* file_ = nullptr;
};
