#include "mxf/MxfFile.h"

#include "mxf/MxfLog.h"

#include "base/DiskRoom.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace mxf {

// Where the bytes live.
class MxfStorage {
public:
    virtual ~MxfStorage() = default;
    virtual size_t read(uint8_t* data, size_t count) = 0;
    // Fills each of `parts` in turn from `position`; the bytes read in all.
    virtual size_t readAt(int64_t position, std::span<iovec> parts) = 0;
    virtual bool write(const uint8_t* data, size_t count) = 0;
    virtual bool seek(int64_t position) = 0;
    virtual int64_t tell() const = 0;
    virtual int64_t size() = 0;
    virtual bool holdsUpTo(int64_t end)
    {
        const int64_t bytes = size();
        return bytes >= 0 && end <= bytes;
    }
    virtual bool seekable() const = 0;
    virtual bool flush() = 0;
    virtual bool truncate(int64_t size) = 0;
    // Memory always has room.
    virtual bool reserveTo(int64_t) { return true; }
    virtual bool atEnd() = 0;
    virtual const std::vector<uint8_t>& bytes() const = 0;
};

namespace {

const std::vector<uint8_t> kNoBytes;

// A stdio stream with a large buffer of its own: given no buffer, the C library keeps its
// default one of a page whatever size is asked, and a frame then goes out in page-sized system
// calls. Reading after writing (and the reverse) needs a positioning call in between, which the
// stream makes when the direction changes.
class DiskStorage : public MxfStorage {
public:
    explicit DiskStorage(FILE* file)
        : m_file(file), m_room(fileno(file)), m_buffer(std::make_unique<char[]>(kBufferBytes))
    {
        setvbuf(m_file, m_buffer.get(), _IOFBF, kBufferBytes);
    }
    ~DiskStorage() override
    {
        if (fflush(m_file) == 0)
            m_room.release(size());
        fclose(m_file);
    }

    size_t read(uint8_t* data, size_t count) override
    {
        if (!turnTo(Direction::Reading))
            return 0;
        return fread(data, 1, count, m_file);
    }
    size_t readAt(int64_t position, std::span<iovec> parts) override
    {
        // Bytes still in the stream's buffer reach the file first.
        if (position < 0 || (m_direction == Direction::Writing && fflush(m_file) != 0))
            return 0;
        size_t got = 0;
        while (!parts.empty()) {
            const ssize_t part = preadv(fileno(m_file), parts.data(), int(std::min<size_t>(parts.size(), IOV_MAX)),
                                        off_t(position) + off_t(got));
            if (part < 0 && errno == EINTR)
                continue;
            if (part <= 0)
                break;
            got += size_t(part);
            // A short read goes on where it stopped.
            auto left = size_t(part);
            while (!parts.empty() && left >= parts.front().iov_len) {
                left -= parts.front().iov_len;
                parts = parts.subspan(1);
            }
            if (!parts.empty()) {
                parts.front().iov_base = static_cast<uint8_t*>(parts.front().iov_base) + left;
                parts.front().iov_len -= left;
            }
        }
        return got;
    }
    bool write(const uint8_t* data, size_t count) override
    {
        if (!turnTo(Direction::Writing))
            return false;
        m_sizeSeen = -1;
        return fwrite(data, 1, count, m_file) == count;
    }
    bool seek(int64_t position) override
    {
        m_direction = Direction::None;
        return position >= 0 && fseeko(m_file, position, SEEK_SET) == 0;
    }
    int64_t tell() const override { return ftello(m_file); }
    int64_t size() override
    {
        if (m_direction == Direction::Writing && fflush(m_file) != 0)
            return -1;
        struct stat status;
        if (fstat(fileno(m_file), &status) != 0)
            return -1;
        return status.st_size;
    }
    // The size last looked up answers while it is enough: checks of every key's length need
    // not each ask the system. A file cut short since then fails the read that follows.
    bool holdsUpTo(int64_t end) override
    {
        if (end <= m_sizeSeen)
            return true;
        m_sizeSeen = size();
        return m_sizeSeen >= 0 && end <= m_sizeSeen;
    }
    bool seekable() const override { return true; }
    bool flush() override { return fflush(m_file) == 0; }
    bool truncate(int64_t size) override
    {
        // Buffered bytes reach the file first, so that none lands beyond the new end later.
        m_sizeSeen = -1;
        if (fflush(m_file) != 0 || ftruncate(fileno(m_file), size) != 0)
            return false;
        return seek(size);
    }
    bool reserveTo(int64_t end) override { return m_room.reserveTo(end); }
    bool atEnd() override { return feof(m_file) != 0; }
    const std::vector<uint8_t>& bytes() const override { return kNoBytes; }

private:
    enum class Direction { None, Reading, Writing };
    bool turnTo(Direction direction)
    {
        if (m_direction != direction && m_direction != Direction::None
            && fseeko(m_file, 0, SEEK_CUR) != 0)
            return false;
        m_direction = direction;
        return true;
    }

    static constexpr size_t kBufferBytes = size_t(1) << 16;

    FILE* m_file;
    DiskRoom m_room;
    // The stream's buffer, closed with it before this goes.
    std::unique_ptr<char[]> m_buffer;
    Direction m_direction = Direction::None;
    // -1 when unknown or changed by a write.
    int64_t m_sizeSeen = -1;
};

class MemoryStorage : public MxfStorage {
public:
    explicit MemoryStorage(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    size_t read(uint8_t* data, size_t count) override
    {
        const uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        const size_t got = static_cast<size_t>(std::min<uint64_t>(count, available));
        if (got)
            memcpy(data, m_bytes.data() + m_position, got);
        m_position += got;
        m_atEnd = got < count;
        return got;
    }
    size_t readAt(int64_t position, std::span<iovec> parts) override
    {
        size_t got = 0;
        for (const iovec& part : parts) {
            const uint64_t at = uint64_t(position) + got;
            if (position < 0 || at >= m_bytes.size())
                break;
            const size_t take = static_cast<size_t>(std::min<uint64_t>(part.iov_len, m_bytes.size() - at));
            memcpy(part.iov_base, m_bytes.data() + at, take);
            got += take;
        }
        return got;
    }
    bool write(const uint8_t* data, size_t count) override
    {
        if (m_position + count > m_bytes.size())
            m_bytes.resize(m_position + count);
        if (count)
            memcpy(m_bytes.data() + m_position, data, count);
        m_position += count;
        return true;
    }
    bool seek(int64_t position) override
    {
        if (position < 0)
            return false;
        m_position = static_cast<uint64_t>(position);
        m_atEnd = false;
        return true;
    }
    int64_t tell() const override { return static_cast<int64_t>(m_position); }
    int64_t size() override { return static_cast<int64_t>(m_bytes.size()); }
    bool seekable() const override { return true; }
    bool flush() override { return true; }
    bool truncate(int64_t size) override
    {
        if (size < 0)
            return false;
        m_bytes.resize(static_cast<size_t>(size));
        return seek(size);
    }
    bool atEnd() override { return m_atEnd; }
    const std::vector<uint8_t>& bytes() const override { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
    bool m_atEnd = false;
};

// Modes end with "e": the descriptor is closed in child processes (ffmpeg and other helpers).
std::unique_ptr<MxfStorage> openDisk(const std::string& path, const char* mode)
{
    FILE* file = fopen(path.c_str(), mode);
    if (!file) {
        mxfLog(LogLevel::Error, "Failed to open '%s': %s", path.c_str(), strerror(errno));
        return nullptr;
    }
    return std::make_unique<DiskStorage>(file);
}

} // namespace

MxfFile::MxfFile(std::unique_ptr<MxfStorage> storage) : m_storage(std::move(storage)) {}
MxfFile::~MxfFile() = default;

std::unique_ptr<MxfFile> MxfFile::openNew(const std::string& path)
{
    auto storage = openDisk(path, "w+be");
    return storage ? std::unique_ptr<MxfFile>(new MxfFile(std::move(storage))) : nullptr;
}

std::unique_ptr<MxfFile> MxfFile::openRead(const std::string& path)
{
    auto storage = openDisk(path, "rbe");
    return storage ? std::unique_ptr<MxfFile>(new MxfFile(std::move(storage))) : nullptr;
}

std::unique_ptr<MxfFile> MxfFile::openModify(const std::string& path)
{
    auto storage = openDisk(path, "r+be");
    return storage ? std::unique_ptr<MxfFile>(new MxfFile(std::move(storage))) : nullptr;
}

std::unique_ptr<MxfFile> MxfFile::openMemory(std::vector<uint8_t> bytes)
{
    return std::unique_ptr<MxfFile>(new MxfFile(std::make_unique<MemoryStorage>(std::move(bytes))));
}

size_t MxfFile::read(uint8_t* data, size_t count) { return m_storage->read(data, count); }
bool MxfFile::readExact(uint8_t* data, size_t count) { return m_storage->read(data, count) == count; }
size_t MxfFile::readAt(int64_t position, uint8_t* data, size_t count)
{
    iovec parts[] = {{data, count}};
    return m_storage->readAt(position, parts);
}
size_t MxfFile::readAt(int64_t position, uint8_t* data, size_t count, uint8_t* then, size_t thenCount)
{
    iovec parts[] = {{data, count}, {then, thenCount}};
    return m_storage->readAt(position, std::span(parts, thenCount ? 2 : 1));
}
bool MxfFile::write(const uint8_t* data, size_t count) { return m_storage->write(data, count); }
bool MxfFile::seek(int64_t position) { return m_storage->seek(position); }
int64_t MxfFile::tell() const { return m_storage->tell(); }
int64_t MxfFile::size() { return m_storage->size(); }
bool MxfFile::holdsUpTo(int64_t end) { return m_storage->holdsUpTo(end); }
bool MxfFile::isSeekable() const { return m_storage->seekable(); }
bool MxfFile::flush() { return m_storage->flush(); }
bool MxfFile::truncate(int64_t size) { return size >= 0 && m_storage->truncate(size); }
bool MxfFile::reserveTo(int64_t end) { return m_storage->reserveTo(end); }
bool MxfFile::atEnd() { return m_storage->atEnd(); }
const std::vector<uint8_t>& MxfFile::memoryBytes() const { return m_storage->bytes(); }

bool MxfFile::skip(int64_t count)
{
    const int64_t position = tell();
    // Nothing to pass over (padding of fixed-size entries, mostly) asks the stream for no seek.
    return position >= 0 && (count == 0 || seek(position + count));
}

void MxfFile::setMinLlen(uint8_t llen) { m_minLlen = std::clamp<uint8_t>(llen, 1, 9); }

namespace {

template <typename T>
bool readNumber(MxfFile& file, T* value)
{
    uint8_t bytes[sizeof(T)];
    if (!file.readExact(bytes, sizeof bytes))
        return false;
    *value = static_cast<T>(loadBE(bytes, sizeof(T)));
    return true;
}

template <typename T>
bool writeNumber(MxfFile& file, T value)
{
    uint8_t bytes[sizeof(T)];
    storeBE(bytes, value, sizeof(T));
    return file.write(bytes, sizeof bytes);
}

} // namespace

bool MxfFile::readUInt8(uint8_t* value) { return readNumber(*this, value); }
bool MxfFile::readUInt16(uint16_t* value) { return readNumber(*this, value); }
bool MxfFile::readUInt32(uint32_t* value) { return readNumber(*this, value); }
bool MxfFile::readUInt64(uint64_t* value) { return readNumber(*this, value); }
bool MxfFile::readInt8(int8_t* value) { return readNumber(*this, value); }
bool MxfFile::readInt16(int16_t* value) { return readNumber(*this, value); }
bool MxfFile::readInt32(int32_t* value) { return readNumber(*this, value); }
bool MxfFile::readInt64(int64_t* value) { return readNumber(*this, value); }
bool MxfFile::readUl(Ul* ul) { return readExact(ul->bytes, 16); }
bool MxfFile::readUuid(Uuid* uuid) { return readExact(uuid->bytes, 16); }
bool MxfFile::readRational(Rational* value)
{
    return readInt32(&value->numerator) && readInt32(&value->denominator);
}

bool MxfFile::writeUInt8(uint8_t value) { return writeNumber(*this, value); }
bool MxfFile::writeUInt16(uint16_t value) { return writeNumber(*this, value); }
bool MxfFile::writeUInt32(uint32_t value) { return writeNumber(*this, value); }
bool MxfFile::writeUInt64(uint64_t value) { return writeNumber(*this, value); }
bool MxfFile::writeRational(const Rational& value)
{
    return writeInt32(value.numerator) && writeInt32(value.denominator);
}

bool MxfFile::writeZeros(uint64_t count)
{
    static const uint8_t zeros[4096] = {};
    while (count > 0) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(count, sizeof zeros));
        if (!write(zeros, chunk))
            return false;
        count -= chunk;
    }
    return true;
}

} // namespace mxf
