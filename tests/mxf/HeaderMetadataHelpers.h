#pragma once
// Header metadata in memory files for the tests: written after a header partition pack, and
// read back the way a file reader does.

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfFile.h"
#include "mxf/Partition.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct WrittenHeader {
    std::unique_ptr<mxf::MxfFile> file;
    mxf::Partition partition;
};

// A header partition pack, then the header metadata with `reserve` bytes to grow.
inline WrittenHeader writeHeader(mxf::HeaderMetadata& header, uint32_t kagSize = 1, uint64_t reserve = 0)
{
    WrittenHeader written{mxf::MxfFile::openMemory(), {}};
    written.partition.kagSize = kagSize;
    EXPECT_TRUE(mxf::writePartition(*written.file, written.partition));
    header.write(*written.file, written.partition, reserve);
    return written;
}

// Reads the header metadata after the header partition pack of `file`, with the byte count
// the writer recorded (memory files are not updated in place here).
inline std::unique_ptr<mxf::HeaderMetadata> readHeader(mxf::MxfFile& file, uint64_t headerByteCount,
                                                       const mxf::HeaderMetadata::ReadOptions& options = {})
{
    EXPECT_TRUE(file.seek(0));
    mxf::Partition partition;
    EXPECT_TRUE(mxf::readHeaderPartition(file, &partition));
    auto header = std::make_unique<mxf::HeaderMetadata>();
    header->read(file, headerByteCount, options);
    return header;
}

inline std::unique_ptr<mxf::HeaderMetadata> readBack(WrittenHeader& written)
{
    return readHeader(*written.file, written.partition.headerByteCount);
}
