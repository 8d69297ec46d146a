#pragma once
// The essence of one OP-Atom media file: its single clip-wrapped essence element and the index
// that cuts it into edit units, constant-size (an edit unit byte count) or variable-size (one
// entry per edit unit). Sound files may carry no usable index; their element is then read as
// one run of samples by byte range.
//
// Every length and offset read from the file is checked against the bytes there: a damaged
// file opens as false or has fewer units, never reads outside its element.

#include "mxf/MxfFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AmtEssenceFile {
public:
    bool open(const std::string& path);
    // For tests and fuzzing: the file's bytes in memory.
    bool openMemory(std::vector<uint8_t> bytes);

    // Edit units the index gives, 0 without an index.
    int64_t unitCount() const;
    // The bytes of edit unit `unit`; false when there is no such unit or it cannot be read.
    bool readUnit(int64_t unit, std::vector<uint8_t>& out);
    // Up to `count` bytes from `offset` within the element; false when none can be read.
    bool readBytes(int64_t offset, int64_t count, std::vector<uint8_t>& out);
    int64_t elementLength() const { return m_elementLength; }

private:
    bool scan();

    std::unique_ptr<mxf::MxfFile> m_file;
    int64_t m_elementStart = -1;
    int64_t m_elementLength = 0;
    uint32_t m_unitBytes = 0; // constant-size index
    std::vector<uint64_t> m_offsets; // variable-size index: start of each unit within the element
};
