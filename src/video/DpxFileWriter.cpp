#include "video/DpxFileWriter.h"

#include "video/DpxFileReader.h"
#include "video/DpxPieces.h"

DpxFileWriter::~DpxFileWriter() { close(); }

bool DpxFileWriter::open(const char* path, const uint8_t* header, Mode mode)
{
    close();
    const char* how = mode == Mode::Replace ? "wb" : mode == Mode::CreateNew ? "wbx" : "rb+";
    if (!path || !header || !(file_ = std::fopen(path, how)))
        return false;
    return std::fwrite(header, 1, kDpxHeaderSize, file_) == kDpxHeaderSize;
}

bool DpxFileWriter::writeImage(const uint8_t* data, uint32_t length)
{
    if (!file_ || (!data && length))
        return false;
    return moveInPieces(length, [&](size_t at, size_t n) { return std::fwrite(data + at, 1, n, file_); }) &&
           std::fflush(file_) == 0;
}

void DpxFileWriter::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}
