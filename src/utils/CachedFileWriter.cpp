#include "utils/CachedFileWriter.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

CachedFileWriter::CachedFileWriter(FILE*& stream) : m_stream(stream), m_buffer(new uint8_t[kBufferSize]) {}

CachedFileWriter::~CachedFileWriter() { flush(); }

bool CachedFileWriter::writeToStream(const void* data, uint32_t length)
{
    if (length == 0)
        return true;
    if (m_stream && fwrite(data, 1, length, m_stream) == length)
        return true;
    fail(length);
    // Keep the stream where the next bytes belong, so that later offsets stay right.
    if (m_stream)
        fseeko(m_stream, m_bufferPosition + length, SEEK_SET);
    return false;
}

void CachedFileWriter::fail(uint32_t length)
{
    if (!m_failed)
        TSY_LOG("CachedFileWriter: writing %u bytes at offset %lld failed: %s", length,
                static_cast<long long>(m_bufferPosition), m_stream ? strerror(errno) : "no file");
    m_failed = true;
}

void CachedFileWriter::raiseEndMark(int64_t position)
{
    if (m_endMark != 0 && position > m_endMark)
        m_endMark = position;
}

bool CachedFileWriter::flush()
{
    const uint32_t length = m_buffered;
    // The stream's own buffer is emptied too, so that its errors show here and not at close.
    if (writeToStream(m_buffer.get(), length) && m_stream && fflush(m_stream) != 0)
        fail(length);
    m_bufferPosition += length;
    m_buffered = 0;
    raiseEndMark(m_bufferPosition);
    return !m_failed;
}

bool CachedFileWriter::write(const void* data, uint32_t length)
{
    if (length == 0 || !data)
        return !m_failed;
    auto* bytes = static_cast<const uint8_t*>(data);
    if (m_buffered + static_cast<uint64_t>(length) > kBufferSize) {
        flush();
        // A piece of a block or more goes to the stream whole, in one write from the caller's
        // memory: a picture is one system call, with no tail left behind for the next flush.
        if (length >= kBufferSize) {
            writeToStream(bytes, length);
            m_bufferPosition += length;
            raiseEndMark(m_bufferPosition);
            return !m_failed;
        }
    }
    memcpy(m_buffer.get() + m_buffered, bytes, length);
    m_buffered += length;
    raiseEndMark(position());
    return !m_failed;
}

int64_t CachedFileWriter::streamLength() const
{
    struct stat info {};
    return m_stream && fstat(fileno(m_stream), &info) == 0 ? int64_t(info.st_size) : -1;
}

int64_t CachedFileWriter::size()
{
    flush();
    if (m_endMark != 0 || !m_stream)
        return m_endMark;
    return streamLength();
}

void CachedFileWriter::seek(int64_t position)
{
    flush();
    if (position == m_bufferPosition)
        return;
    m_bufferPosition = position;
    if (m_stream)
        fseeko(m_stream, position, SEEK_SET);
}

bool CachedFileWriter::seekToEnd()
{
    flush();
    if (!m_stream)
        return !m_failed;
    int64_t end = m_endMark != 0 ? m_endMark : streamLength();
    if (end < 0) {
        fseeko(m_stream, 0, SEEK_END);
        end = ftello(m_stream);
    } else if (end != m_bufferPosition) {
        // After a flush the stream stands at the buffer's position: appends at the end (the
        // usual case) move nothing.
        fseeko(m_stream, end, SEEK_SET);
    }
    m_bufferPosition = end;
    return !m_failed;
}

int CachedFileWriter::setPosition(int64_t position)
{
    m_endMark = position;
    m_bufferPosition = position;
    m_buffered = 0;
    return m_stream ? fseeko(m_stream, position, SEEK_SET) : 0;
}
