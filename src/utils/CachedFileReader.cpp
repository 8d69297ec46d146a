/*
 * Serves sequential reads from a buffered window of the file and reloads the window when a read or
 * seek leaves it. The stream is shared with the file's owner, so reads rely on it still standing
 * where the last fill left it.
 */
#include "utils/CachedFileReader.h"

#include <cstring>
#include <sys/types.h>

CachedFileReader::CachedFileReader(InputFile& file) : m_file(file), m_buffer(new uint8_t[kBufferSize])
{
    fill(0);
}

// The window at `position`; what lies past the end of the file is zero.
void CachedFileReader::fill(int64_t position)
{
    m_windowPosition = position;
    m_offset = 0;
    readDirect(m_buffer.get(), kBufferSize);
}

void CachedFileReader::readDirect(uint8_t* destination, uint32_t length)
{
    size_t got = 0;
    if (m_file.file)
        got = fread(destination, 1, length, m_file.file);
    // Clears only the part that was not read, which is everything when no file is open.
    memset(destination + got, 0, length - got);
}

void CachedFileReader::read(void* destination, uint32_t length)
{
    auto* out = static_cast<uint8_t*>(destination);
    const uint32_t inWindow = kBufferSize - m_offset;
    // A read that ends exactly at the window's end leaves it empty without reloading; the next
    // read takes the longer path with nothing left to copy.
    if (length <= inWindow) {
        memcpy(out, m_buffer.get() + m_offset, length);
        m_offset += length;
        return;
    }
    memcpy(out, m_buffer.get() + m_offset, inWindow);
    out += inWindow;
    // From here `length` is the remainder: 1000 bytes at offset 65000 of a window at 0 take 536
    // from it, leaving 464 and making `next` 66000.
    length -= inWindow;
    // The stream stands right after the window (or at the end of a shorter file).
    int64_t next = m_windowPosition + kBufferSize + length;
    while (length > kBufferSize) {
        readDirect(out, kBufferSize);
        out += kBufferSize;
        length -= kBufferSize;
    }
    readDirect(out, length);
    // A short read leaves the stream at the end of the file, before `next`; the seek lines it up
    // with the new window.
    if (m_file.file)
        fseeko(m_file.file, next, SEEK_SET);
    fill(next);
}

void CachedFileReader::seek(int64_t position)
{
    // The upper bound is inclusive: the position just after the window counts as an empty rest, so
    // no reload happens yet.
    if (position >= m_windowPosition && position <= m_windowPosition + kBufferSize) {
        m_offset = static_cast<uint32_t>(position - m_windowPosition);
        return;
    }
    if (m_file.file)
        fseeko(m_file.file, position, SEEK_SET);
    fill(position);
}
