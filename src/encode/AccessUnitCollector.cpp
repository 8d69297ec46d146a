#include "encode/AccessUnitCollector.h"

#include <algorithm>
#include <cstring>

namespace {
// Fewer bytes than this cannot hold a unit and the start of the next.
constexpr size_t kSmallestCut = 16;
} // namespace

AccessUnitCollector::AccessUnitCollector(ByteStreamFifo& stream, size_t capacity, FindUnitEnd findUnitEnd)
    : m_stream(stream), m_collect(capacity), m_findUnitEnd(std::move(findUnitEnd))
{
}

const uint8_t* AccessUnitCollector::cut(size_t& size)
{
    size = 0;
    if (m_available <= kSmallestCut)
        return nullptr;
    const uint8_t* unit = m_collect.data() + m_consumed;
    const size_t end = m_findUnitEnd(unit, m_available);
    if (end == 0 || end > m_available)
        return nullptr;
    size = end;
    m_consumed += end;
    m_available -= end;
    return unit;
}

void AccessUnitCollector::pull(size_t bytes)
{
    if (m_consumed + m_available + bytes > m_collect.size() && m_consumed > 0) {
        std::memmove(m_collect.data(), m_collect.data() + m_consumed, m_available);
        m_consumed = 0;
    }
    const size_t room = m_collect.size() - m_consumed - m_available;
    m_available += m_stream.read(m_collect.data() + m_consumed + m_available, std::min(bytes, room));
}

const uint8_t* AccessUnitCollector::next(size_t& size)
{
    if (const uint8_t* unit = cut(size))
        return unit;
    const size_t chunk = std::max<size_t>(m_stream.chunkSize(), 1);
    const size_t wholeChunks = m_stream.available() / chunk * chunk;
    if (wholeChunks == 0)
        return nullptr;
    pull(wholeChunks);
    return cut(size);
}

void AccessUnitCollector::pullAll()
{
    pull(m_stream.available());
}

const uint8_t* AccessUnitCollector::remaining(size_t& size)
{
    size = m_available;
    if (m_available == 0)
        return nullptr;
    const uint8_t* rest = m_collect.data() + m_consumed;
    m_consumed += m_available;
    m_available = 0;
    return rest;
}

void AccessUnitCollector::drain(int rounds, const std::function<bool()>& waiting,
                                const std::function<void(const uint8_t* unit, size_t size)>& deliver)
{
    pullAll();
    size_t size = 0;
    for (int round = 0; round < rounds && waiting(); ++round) {
        const uint8_t* unit = next(size);
        if (!unit)
            break;
        deliver(unit, size);
    }
    if (waiting())
        if (const uint8_t* rest = remaining(size))
            deliver(rest, size);
}
