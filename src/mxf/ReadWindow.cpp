#include "mxf/ReadWindow.h"

#include "mxf/Klv.h"

#include <algorithm>
#include <cstring>

namespace mxf {

namespace {

constexpr int64_t kLongestKl = 16 + kMaxLlen;

} // namespace

void ReadWindow::reserve(size_t size)
{
    if (m_size >= size)
        return;
    m_buffer = std::make_unique_for_overwrite<uint8_t[]>(size);
    m_size = size;
    m_bytes = 0;
}

void ReadWindow::fill(MxfFile& file, int64_t position, int64_t count)
{
    const auto wanted = size_t(std::clamp<int64_t>(count, kLongestKl, kMaxBytes));
    reserve(wanted);
    m_start = position;
    m_bytes = file.readAt(position, m_buffer.get(), wanted);
}

size_t ReadWindow::fillSplit(MxfFile& file, int64_t position, int64_t count, uint8_t* rest, size_t restCount)
{
    const auto wanted = size_t(std::clamp<int64_t>(count, 0, kMaxBytes));
    reserve(wanted);
    m_start = position;
    const size_t got = file.readAt(position, m_buffer.get(), wanted, rest, restCount);
    m_bytes = std::min(got, wanted);
    return got - m_bytes;
}

void ReadWindow::assign(int64_t position, const uint8_t* bytes, size_t count)
{
    reserve(count);
    m_start = position;
    m_bytes = count;
    if (count > 0)
        std::memcpy(m_buffer.get(), bytes, count);
}

bool ReadWindow::holds(int64_t position, uint64_t size) const
{
    return position >= m_start && position - m_start <= int64_t(m_bytes) && size <= m_bytes - size_t(position - m_start);
}

const uint8_t* ReadWindow::held(int64_t position, uint64_t size) const
{
    return holds(position, size) ? m_buffer.get() + (position - m_start) : nullptr;
}

const uint8_t* ReadWindow::at(MxfFile& file, int64_t position, int64_t end, size_t* available)
{
    // A key and length that run past the end are still read whole, so that they are judged.
    if (!holds(position, uint64_t(std::clamp<int64_t>(end - position, 0, kLongestKl))))
        fill(file, position, end - position);
    *available = size_t(m_start + int64_t(m_bytes) - position);
    return m_buffer.get() + (position - m_start);
}

bool ReadWindow::copy(MxfFile& file, int64_t position, uint8_t* out, uint32_t size, int64_t end)
{
    size_t copied = 0;
    if (holds(position, 0)) {
        copied = std::min<size_t>(size, m_bytes - size_t(position - m_start));
        std::memcpy(out, m_buffer.get() + (position - m_start), copied);
    }
    if (copied == size)
        return true;
    const int64_t valueEnd = position + size;
    const auto tail = size_t(std::clamp<int64_t>(end - valueEnd, 0, kMaxBytes));
    reserve(tail);
    const size_t rest = size - copied;
    const size_t got = file.readAt(position + int64_t(copied), out + copied, rest, m_buffer.get(), tail);
    m_start = valueEnd;
    m_bytes = got > rest ? got - rest : 0;
    return got >= rest;
}

} // namespace mxf
