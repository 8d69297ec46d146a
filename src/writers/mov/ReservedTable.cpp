#include "writers/mov/ReservedTable.h"

#include "base/TessarayDbg.h"
#include "utils/CachedFileReader.h"
#include "utils/CachedFileWriter.h"
#include "writers/mov/MovieAtoms.h"

#include <algorithm>

ReservedTable::ReservedTable(uint32_t type, uint32_t reserveBytes, uint32_t entryBytes, uint32_t headerBytes,
                             uint32_t countOffset, uint32_t capacity)
    : PlacedAtom(type), m_type(type), m_reserveBytes(reserveBytes), m_entryBytes(entryBytes),
      m_headerBytes(headerBytes), m_countOffset(countOffset), m_capacity(capacity ? capacity : reserveBytes / entryBytes)
{
    addReservedBytes(reserveBytes);
}

bool ReservedTable::write(Writer& writer)
{
    static const uint8_t zeros[65536] = {};
    if (oversized())
        return false;
    bool ok = PlacedAtom::write(writer);
    for (uint32_t left = m_reserveBytes; left > 0;) {
        const uint32_t block = std::min<uint32_t>(left, sizeof zeros);
        ok = writer.write(zeros, block) && ok;
        left -= block;
    }
    return ok;
}

uint32_t ReservedTable::room() const
{
    const uint64_t used = uint64_t(m_written) + pendingCount();
    return used >= m_capacity ? 0 : uint32_t(m_capacity - used);
}

bool ReservedTable::takes(uint64_t more) const
{
    if (more <= room())
        return true;
    if (m_refusalLogged)
        return false;
    m_refusalLogged = true;
    const char name[5] = {char(m_type >> 24), char(m_type >> 16), char(m_type >> 8), char(m_type), 0};
    TSY_LOG("The \"%s\" table has room for %u entries and %u are taken: %llu more are refused", name,
            m_capacity, m_written + pendingCount(), static_cast<unsigned long long>(more));
    return false;
}

bool ReservedTable::commitEntries(Writer& writer, const std::vector<uint8_t>& encoded, uint32_t count)
{
    // A table cut back since its last update shows its new count even without new entries.
    if (count == 0 && m_shown == m_written)
        return true;
    writer.seek(entryOffset(m_written));
    bool ok = count == 0 || writer.write(encoded.data(), uint32_t(encoded.size()));
    m_written += count;
    m_shown = m_written;
    const uint32_t leftover = m_reserveBytes - m_written * m_entryBytes;
    if (leftover >= 8)
        ok = Free(leftover).write(writer) && ok;
    if (m_countOffset)
        ok = rewrite(writer, m_countOffset, uint32Field(m_written)) && ok;
    return rewrite(writer, 0, uint32Field(m_headerBytes + m_written * m_entryBytes)) && ok;
}

bool ReservedTable::rewriteWider(Writer& writer, uint32_t type, uint32_t entryBytes, const std::vector<uint8_t>& encoded,
                                 uint32_t count)
{
    m_type = type;
    m_entryBytes = entryBytes;
    replaceProperty(0, typeField(type));
    m_written = 0;
    m_shown = UINT32_MAX; // the file's count is rewritten even without entries
    const bool ok = rewrite(writer, 4, uint32Field(type));
    return commitEntries(writer, encoded, count) && ok;
}

void appendBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

uint64_t readBigEndian(Reader& reader, int64_t offset, int bytes)
{
    uint8_t in[8] = {};
    reader.seek(offset);
    reader.read(in, uint32_t(bytes));
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | in[i];
    return value;
}
