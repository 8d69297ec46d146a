/*
 * Keeps the bytes read from a descriptor in a buffer between calls, so that a read that brings
 * several lines serves the following calls without another read.
 */
#include "RequestLines.h"

#include <cerrno>
#include <unistd.h>

bool RequestLines::next(std::string& line)
{
    line.clear();
    for (;;) {
        const size_t end = m_buffer.find('\n', m_scanned);
        if (end != std::string::npos) {
            line.assign(m_buffer, 0, end);
            m_buffer.erase(0, end + 1);
            m_scanned = 0;
            return true;
        }
        // The next search starts at the new bytes, so a long line is not searched again for each
        // chunk.
        m_scanned = m_buffer.size();
        char chunk[4096];
        ssize_t got = 0;
        do
            got = ::read(m_fd, chunk, sizeof chunk);
        while (got < 0 && errno == EINTR);
        if (got <= 0) {
            if (m_buffer.empty())
                return false;
            line.swap(m_buffer);
            m_buffer.clear();
            m_scanned = 0;
            return true;
        }
        m_buffer.append(chunk, size_t(got));
    }
}
