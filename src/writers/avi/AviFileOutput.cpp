/*
 * Appended bytes pass through put, which either gathers them or writes them straight to the file;
 * the gathered bytes belong at offset m_written. Write errors are not returned one by one but held
 * in m_failed, so a caller can append and patch freely and ask once, with commit. After a failure,
 * further writes are refused until rollBack or a new open clears the flag.
 */
#include "writers/avi/AviFileOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Pieces at least this large skip the gathering buffer.
constexpr size_t kStraightWriteSize = 65536;

} // namespace

bool AviFileOutput::open(const std::string& path)
{
    close();
    // O_EXCL makes the first attempt succeed only for a new file, which is how created() can tell
    // it from one that was there. Only EEXIST leads to the truncating second attempt.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    m_created = m_fd >= 0;
    if (!m_created && errno == EEXIST)
        m_fd = ::open(path.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    m_written = 0;
    m_committed = 0;
    m_gathered.clear();
    m_failed = false;
    return m_fd >= 0;
}

void AviFileOutput::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_gathered.clear();
}

void AviFileOutput::put(const void* data, size_t length)
{
    if (length >= kStraightWriteSize) {
        // The gathered bytes precede this piece in the file, so they must go out first.
        flushGathered();
        writeAt(m_written, data, length);
        m_written += int64_t(length);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_gathered.insert(m_gathered.end(), bytes, bytes + length);
}

void AviFileOutput::putZeros(size_t length)
{
    const std::vector<uint8_t> zeros(length, 0);
    put(zeros.data(), zeros.size());
}

void AviFileOutput::put16(uint16_t value)
{
    // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12.
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    put(bytes, sizeof bytes);
}

void AviFileOutput::put32(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    put(bytes, sizeof bytes);
}

void AviFileOutput::put64(uint64_t value)
{
    put32(uint32_t(value));
    put32(uint32_t(value >> 32));
}

void AviFileOutput::patch32(int64_t position, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    patch(position, bytes, sizeof bytes);
}

void AviFileOutput::patch(int64_t position, const void* data, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // With 100 bytes in the file, a 4-byte patch at 98 writes two bytes there and copies the other
    // two to the start of the gathered ones.
    if (position < m_written) {
        // The part already handed to the file is written there, the rest goes to what is gathered.
        const size_t inFile = std::min(length, size_t(m_written - position));
        writeAt(position, bytes, inFile);
        position += int64_t(inFile);
        bytes += inFile;
        length -= inFile;
        if (length == 0)
            return;
    }
    // A patch cannot extend the data: one that runs past the end counts as a failure.
    const auto offset = size_t(position - m_written);
    if (offset + length <= m_gathered.size())
        std::memcpy(m_gathered.data() + offset, bytes, length);
    else
        m_failed = true;
}

bool AviFileOutput::commit()
{
    flushGathered();
    if (m_failed)
        return false;
    m_committed = m_written;
    return true;
}

void AviFileOutput::rollBack()
{
    // Only appended bytes are taken back; patches already written below the committed end remain.
    m_gathered.clear();
    if (m_fd >= 0 && m_written != m_committed && ::ftruncate(m_fd, m_committed) != 0) {
        // A device (or a dead disk) that cannot be cut keeps its bytes; the structure written
        // at close still describes only the committed frames.
    }
    // Even if the cut failed, later writes start here and overwrite the leftover bytes.
    m_written = m_committed;
    m_failed = false;
}

void AviFileOutput::flushGathered()
{
    if (m_gathered.empty())
        return;
    // m_written advances even when the write fails, so end() stays consistent; the failure shows
    // at the next commit.
    writeAt(m_written, m_gathered.data(), m_gathered.size());
    m_written += int64_t(m_gathered.size());
    m_gathered.clear();
}

void AviFileOutput::writeAt(int64_t position, const void* data, size_t length)
{
    if (m_fd < 0 || m_failed) {
        m_failed = true;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // pwrite may take only part of the data, so the loop goes on with the rest. An interrupted
    // call is repeated, and a result of 0 counts as failure so that the loop cannot spin.
    while (length > 0) {
        const ssize_t done = ::pwrite(m_fd, bytes, length, position);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            m_failed = true;
            return;
        }
        bytes += done;
        length -= size_t(done);
        position += done;
    }
}
