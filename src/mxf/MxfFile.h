#pragma once
// Byte access to an MXF file: on disk (new, read, modify) or in memory. 64-bit positions;
// every failure (short read, failed seek or write) is reported through the result.
// Big-endian number helpers read and write the forms KLV uses.
//
// Positions here are file positions. Offsets stored in partition packs count from the header
// partition pack, so readers add runIn() to them.
//
// One file object is used by one thread at a time.

#include "mxf/MxfTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mxf {

class MxfStorage;

class MxfFile {
public:
    // Creates or truncates the file, for reading and writing.
    static std::unique_ptr<MxfFile> openNew(const std::string& path);
    static std::unique_ptr<MxfFile> openRead(const std::string& path);
    // Reads and writes an existing file without truncating it.
    static std::unique_ptr<MxfFile> openModify(const std::string& path);
    // A file held in memory, readable and writable, starting with `bytes`.
    static std::unique_ptr<MxfFile> openMemory(std::vector<uint8_t> bytes = {});

    ~MxfFile();
    MxfFile(const MxfFile&) = delete;
    MxfFile& operator=(const MxfFile&) = delete;

    // Up to `count` bytes; fewer at the end of the file or on an error.
    size_t read(uint8_t* data, size_t count);
    // Exactly `count` bytes or false.
    bool readExact(uint8_t* data, size_t count);
    // Up to `count` bytes from `position`, straight from the file into `data` (no stream buffer
    // between), fewer at the end of the file or on an error; the current position stays.
    size_t readAt(int64_t position, uint8_t* data, size_t count);
    // The same for `count` bytes into `data` and the `thenCount` bytes after them into `then`,
    // in one request: the bytes read in all.
    size_t readAt(int64_t position, uint8_t* data, size_t count, uint8_t* then, size_t thenCount);
    bool write(const uint8_t* data, size_t count);
    bool seek(int64_t position);
    // Moves forward (or back, when negative) from the current position.
    bool skip(int64_t count);
    int64_t tell() const;
    // The current size, including bytes written and not yet flushed; -1 when unknown.
    int64_t size();
    // Whether the file reaches byte `end`, by the size last looked up when that is enough (a
    // file cut short since fails the read that follows), otherwise by the current size.
    bool holdsUpTo(int64_t end);
    bool isSeekable() const;
    bool flush();
    // Cuts the file (or extends it with zeros) to `size` bytes and moves there.
    bool truncate(int64_t size);
    // Makes sure the disk holds the file up to byte `end` before it is written (DiskRoom.h);
    // false when the disk is full. The room left over goes back when the file is closed.
    bool reserveTo(int64_t end);
    // Whether the last read stopped at the end of the file.
    bool atEnd();

    // The smallest BER length-field size this file's writers use: 4 for most files, 9 for
    // OP-Atom track files.
    uint8_t minLlen() const { return m_minLlen; }
    void setMinLlen(uint8_t llen);

    // Bytes before the header partition pack.
    int64_t runIn() const { return m_runIn; }
    void setRunIn(int64_t runIn) { m_runIn = runIn; }

    bool readUInt8(uint8_t* value);
    bool readUInt16(uint16_t* value);
    bool readUInt32(uint32_t* value);
    bool readUInt64(uint64_t* value);
    bool readInt8(int8_t* value);
    bool readInt16(int16_t* value);
    bool readInt32(int32_t* value);
    bool readInt64(int64_t* value);
    bool readUl(Ul* ul);
    bool readUuid(Uuid* uuid);
    bool readRational(Rational* value);

    bool writeUInt8(uint8_t value);
    bool writeUInt16(uint16_t value);
    bool writeUInt32(uint32_t value);
    bool writeUInt64(uint64_t value);
    bool writeInt8(int8_t value) { return writeUInt8(static_cast<uint8_t>(value)); }
    bool writeInt16(int16_t value) { return writeUInt16(static_cast<uint16_t>(value)); }
    bool writeInt32(int32_t value) { return writeUInt32(static_cast<uint32_t>(value)); }
    bool writeInt64(int64_t value) { return writeUInt64(static_cast<uint64_t>(value)); }
    bool writeUl(const Ul& ul) { return write(ul.bytes, 16); }
    bool writeUuid(const Uuid& uuid) { return write(uuid.bytes, 16); }
    bool writeRational(const Rational& value);
    // `count` zero bytes.
    bool writeZeros(uint64_t count);

    // The bytes of a memory file (empty for a disk file).
    const std::vector<uint8_t>& memoryBytes() const;

private:
    explicit MxfFile(std::unique_ptr<MxfStorage> storage);

    std::unique_ptr<MxfStorage> m_storage;
    uint8_t m_minLlen = 4;
    int64_t m_runIn = 0;
};

// Big-endian stores and loads on buffers.
inline void storeBE(uint8_t* out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<uint8_t>(value);
}
inline uint64_t loadBE(const uint8_t* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | in[i];
    return value;
}

} // namespace mxf
