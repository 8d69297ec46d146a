/*
 * Pulls one DPX frame off disk in two steps: open() fills the header kept in the object, then
 * readImage() takes the image offset from those bytes and seeks for itself, so it can be repeated
 * on the same open file. close() leaves the header bytes as they are. clear() also zeroes them.
 */
#include "video/DpxFileReader.h"

#include "video/DpxPieces.h"
#include "video/RgbBufferFunctions.h"

#include <algorithm>
#include <cstring>

DpxFileReader::~DpxFileReader() { close(); }

void DpxFileReader::clear()
{
    close();
    std::memset(header_, 0, sizeof header_);
}

bool DpxFileReader::open(const char* path)
{
    close();
    if (!path || !(file_ = std::fopen(path, "rb")))
        return false;
    return std::fread(header_, 1, kDpxHeaderSize, file_) == kDpxHeaderSize;
}

uint32_t DpxFileReader::imageOffset() const
{
    if (std::memcmp(header_, "SDPX", 4) == 0)
        return readBigEndian32(header_ + 4);
    uint32_t offset;
    std::memcpy(&offset, header_ + 4, 4);
    return offset;
}

bool DpxFileReader::readImage(uint8_t* buffer, uint32_t capacity, uint32_t* moved)
{
    if (moved)
        *moved = 0;
    if (!file_ || std::fseek(file_, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file_);
    const uint32_t offset = imageOffset();
    // An offset equal to the file size passes as an empty image: nothing is moved and a null
    // buffer is accepted.
    if (size < 0 || offset > uint64_t(size))
        return false;
    // A 10000-byte file with offset 8192 and capacity 4096 gives 1808 bytes; the capacity also
    // keeps the length within 32 bits.
    const size_t length = std::min<uint64_t>(uint64_t(size) - offset, capacity);
    if ((length && !buffer) || std::fseek(file_, long(offset), SEEK_SET) != 0)
        return false;
    if (!moveInPieces(length, [&](size_t at, size_t n) { return std::fread(buffer + at, 1, n, file_); }))
        return false;
    if (moved)
        *moved = uint32_t(length);
    return true;
}

void DpxFileReader::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}
