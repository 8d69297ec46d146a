/*
 * Moves characters between a descriptor and two separate buffers: underflow refills the read side,
 * overflow and sync drain the write side, and setFd resets both. A buffer lives from its first use
 * until the descriptor changes, so the null checks on it double as first-use tests.
 */
#include "utils/FdStreambuf.h"

#include <cerrno>
#include <new>
#include <unistd.h>

FdStreambuf::~FdStreambuf() { setFd(-1); }

void FdStreambuf::setFd(int descriptor)
{
    if (descriptor == m_fd)
        return;
    if (m_fd >= 0) {
        // Pending output has to leave while the descriptor is open and the write buffer still
        // exists.
        sync();
        ::close(m_fd);
    }
    // With empty areas the next read or write lands in underflow or overflow, which allocate
    // again.
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    m_readBuffer.reset();
    m_writeBuffer.reset();
    m_fd = descriptor;
}

FdStreambuf::int_type FdStreambuf::underflow()
{
    if (m_fd < 0)
        return traits_type::eof();
    if (m_readBuffer) {
        // Keep one character of putback across the refill.
        if (gptr() > eback())
            m_readBuffer[0] = gptr()[-1];
    } else {
        m_readBuffer.reset(new (std::nothrow) char[kBufferSize]);
        if (!m_readBuffer)
            return traits_type::eof();
    }
    ssize_t got;
    do {
        // Slot 0 belongs to the putback character, so one read brings at most 4095 bytes.
        got = ::read(m_fd, m_readBuffer.get() + 1, kBufferSize - 1);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return traits_type::eof();
    setg(m_readBuffer.get(), m_readBuffer.get() + 1, m_readBuffer.get() + 1 + got);
    return traits_type::to_int_type(*gptr());
}

FdStreambuf::int_type FdStreambuf::overflow(int_type c)
{
    if (m_fd < 0)
        return traits_type::eof();
    if (!m_writeBuffer) {
        m_writeBuffer.reset(new (std::nothrow) char[kBufferSize]);
        if (!m_writeBuffer)
            return traits_type::eof();
        setp(m_writeBuffer.get(), m_writeBuffer.get() + kBufferSize);
    }
    // sync empties the buffer and resets the put area, which makes room for c.
    if (traits_type::eq_int_type(c, traits_type::eof()) || sync() != 0)
        return traits_type::eof();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FdStreambuf::sync()
{
    if (m_fd < 0 || !m_writeBuffer)
        return 0;
    const char* data = pbase();
    size_t left = static_cast<size_t>(pptr() - pbase());
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return -1;
        data += written;
        left -= static_cast<size_t>(written);
    }
    setp(m_writeBuffer.get(), m_writeBuffer.get() + kBufferSize);
    return 0;
}
