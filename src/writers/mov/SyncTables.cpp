#include "writers/mov/SyncTables.h"

#include "base/FourCC.h"

#include <algorithm>

Stss::Stss(uint32_t reserveBytes)
    : ListTable(fourCC("stss"), uint32_t(std::min<uint64_t>(uint64_t(reserveBytes) + 8, UINT32_MAX)), 4, 16, 12)
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(0));
}

bool Stss::addSyncSamples(const std::vector<uint32_t>& numbers) { return addEntries(numbers); }

bool Stss::writeEntries(Writer& writer) { return commitPending(writer, 4); }

uint32_t Stss::lastSyncAtOrBefore(uint32_t frame, Reader& reader) const
{
    uint32_t result = 0;
    auto passes = [&](uint32_t number) {
        if (number == 0 || frame < number - 1)
            return false;
        result = number - 1;
        return true;
    };
    for (uint32_t i = 0; i < m_written; ++i) {
        if (!passes(uint32_t(readBigEndian(reader, entryOffset(i), 4))))
            return result;
    }
    for (uint32_t number : m_pending) {
        if (!passes(number))
            break;
    }
    return result;
}

bool Stss::truncate(uint32_t frame, Reader& reader)
{
    for (uint32_t i = 0; i < m_written; ++i) {
        if (readBigEndian(reader, entryOffset(i), 4) >= uint64_t(frame) + 1) {
            m_written = i;
            m_pending.clear();
            return true;
        }
    }
    const auto dropped = std::find_if(m_pending.begin(), m_pending.end(),
                                      [&](uint32_t number) { return number >= uint64_t(frame) + 1; });
    if (dropped == m_pending.end())
        return false;
    m_pending.erase(dropped, m_pending.end());
    return true;
}

void Stss::keepPendingUpTo(uint32_t samples)
{
    std::erase_if(m_pending, [samples](uint32_t number) { return number > samples; });
}

uint32_t stssReserveBytes(uint32_t frameLimit, uint32_t keyFrameSpacing)
{
    const uint64_t spacing = keyFrameSpacing ? keyFrameSpacing : 1;
    const uint64_t syncSamples = (uint64_t(frameLimit) + spacing - 1) / spacing;
    return uint32_t(std::min<uint64_t>(syncSamples * 4, UINT32_MAX - 8));
}

Ctts::Ctts(uint32_t reserveBytes) : ListTable(fourCC("ctts"), reserveBytes, 8, 16, 12)
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(0));
}

bool Ctts::addOffsets(const std::vector<int32_t>& offsets) { return addEntries(offsets); }

bool Ctts::writeEntries(Writer& writer)
{
    if (!m_pending.empty() && !placed())
        return false;
    std::vector<uint8_t> encoded;
    for (int32_t offset : m_pending) {
        appendBigEndian(encoded, 1, 4);
        appendBigEndian(encoded, uint32_t(offset), 4);
    }
    const uint32_t count = uint32_t(m_pending.size());
    m_pending.clear();
    return commitEntries(writer, encoded, count);
}

void Ctts::truncate(uint32_t samples)
{
    if (m_written >= samples) {
        m_written = samples;
        m_pending.clear();
    } else if (uint64_t(m_written) + m_pending.size() >= samples) {
        m_pending.resize(samples - m_written);
    }
}

Sdtp::Sdtp(uint32_t reserveBytes) : ListTable(fourCC("sdtp"), reserveBytes, 1, 12, 0)
{
    addVersionAndFlags(*this);
}

bool Sdtp::addFlags(const std::vector<uint8_t>& flags) { return addEntries(flags); }

bool Sdtp::writeEntries(Writer& writer) { return commitPending(writer, 1); }

std::vector<uint8_t> Sdtp::truncate(uint32_t first, uint32_t end, Reader& reader)
{
    return readBack(first, end, reader, 1);
}

Cslg::Cslg() : PlacedAtom(fourCC("cslg"))
{
    addVersionAndFlags(*this);
    for (int i = 0; i < 5; ++i)
        addProperty(int32Field(0));
}

bool Cslg::update(Writer& writer, int32_t least, int32_t greatest, uint32_t endTime)
{
    const int32_t shift = least < 0 ? int32_t(-int64_t(least)) : 0;
    bool ok = rewrite(writer, 12, int32Field(shift));
    for (const Property& field : {int32Field(least), int32Field(greatest), int32Field(0)})
        ok = field.write(writer) && ok;
    return uint32Field(endTime).write(writer) && ok;
}
