/*
 * Lends out pointers into a buffered window of a file, and copies pieces from arbitrary positions
 * on request. peek and read shorten `length` to what is available, so callers must look at it
 * afterwards. A returned pointer holds its data only until the window is next reloaded.
 */
#include "utils/CachedReader.h"

#include <algorithm>
#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

CachedReader::CachedReader(InputFile* file) : m_buffer(new uint8_t[kBufferSize]) { setFile(file); }

void CachedReader::setFile(InputFile* file)
{
    m_file = file;
    // The size is taken once here; readAt keeps checking against this value until setFile is
    // called again.
    m_size = file ? file->size : 0;
    seek(0);
}

void CachedReader::seek(int64_t position)
{
    m_windowPosition = position;
    m_offset = 0;
    m_valid = 0;
    if (!m_file || !m_file->file || position < 0)
        return;
    if (fseeko(m_file->file, position, SEEK_SET) == 0)
        m_valid = static_cast<int32_t>(fread(m_buffer.get(), 1, kBufferSize, m_file->file));
}

const uint8_t* CachedReader::peek(uint32_t& length)
{
    // Reloading from the current position makes the piece contiguous: with 100 bytes left and 500
    // wanted, those 100 move to the front and the rest follows.
    if (m_valid == 0 || static_cast<uint32_t>(m_valid) < length)
        seek(position());
    if (static_cast<uint32_t>(m_valid) < length)
        length = static_cast<uint32_t>(m_valid);
    return m_buffer.get() + m_offset;
}

const uint8_t* CachedReader::read(uint32_t& length)
{
    const uint8_t* data = peek(length);
    m_offset += static_cast<int32_t>(length);
    m_valid -= static_cast<int32_t>(length);
    return data;
}

bool CachedReader::readAt(int64_t position, uint8_t* out, size_t length)
{
    // Subtracting from the size instead of adding to the position cannot overflow, and the earlier
    // tests keep the difference from being negative.
    if (!m_file || !m_file->file || position < 0 || position > m_size || length > uint64_t(m_size - position))
        return false;
    if (length < size_t(kBufferSize)) {
        if (this->position() != position)
            seek(position);
        auto piece = static_cast<uint32_t>(length);
        const uint8_t* data = read(piece);
        // The file can turn out shorter than its recorded size; then nothing is copied to `out`.
        if (piece != length)
            return false;
        std::copy(data, data + piece, out);
        return true;
    }
    // pread leaves the stream's offset, and so the window, alone.
    const int descriptor = fileno(m_file->file);
    // pread may deliver less than asked, so the loop continues behind what arrived; an interrupted
    // call is repeated, and an early end of file is a failure with `out` partly filled.
    while (length > 0) {
        const ssize_t got = pread(descriptor, out, length, position);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        position += got;
        length -= size_t(got);
    }
    return true;
}
