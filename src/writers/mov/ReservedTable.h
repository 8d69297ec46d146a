#pragma once
// A sample table that grows in place. It is written once inside the movie atom with a count of
// 0 and a zero-filled reserve behind its fixed fields; entries handed to it wait in memory
// until the next table update writes them into the reserve, raises the atom's count and size,
// and covers the rest of the reserve with a free atom, so the file is a valid movie after every
// update.
//
// A table never writes past its reserve: entries that would not fit are refused (the add call
// returns false and logs why) and nothing already written changes.

#include "writers/mov/MovAtom.h"

#include <cstdint>
#include <vector>

class Reader;

class ReservedTable : public PlacedAtom {
public:
    // The atom, then reserveBytes zero bytes.
    bool write(Writer& writer) override;

    uint32_t writtenCount() const { return m_written; }
    uint32_t reserveBytes() const { return m_reserveBytes; }
    // Entries the reserve still takes beyond those written and those waiting.
    uint32_t room() const;

protected:
    // headerBytes: where the entries start; countOffset: the entry count field (0: none);
    // capacity: the most entries taken (0: as many as the reserve holds).
    ReservedTable(uint32_t type, uint32_t reserveBytes, uint32_t entryBytes, uint32_t headerBytes,
                  uint32_t countOffset, uint32_t capacity = 0);

    virtual uint32_t pendingCount() const = 0;
    // True when `more` entries fit; logs the first refusal (a recording offers every later
    // frame too).
    bool takes(uint64_t more) const;
    // Writes `count` encoded entries behind those written, the free atom over the rest of the
    // reserve, then the count and the atom size that make them visible. Callers keep their
    // entries pending until the table itself has been written (placed()).
    bool commitEntries(Writer& writer, const std::vector<uint8_t>& encoded, uint32_t count);
    int64_t entryOffset(uint32_t index) const { return position() + m_headerBytes + int64_t(m_entryBytes) * index; }
    // Turns the table into `type` with wider entries: the type in the file, then all `count`
    // entries (every one, re-encoded) from the first place. The capacity must fit the reserve
    // at the new width.
    bool rewriteWider(Writer& writer, uint32_t type, uint32_t entryBytes, const std::vector<uint8_t>& encoded,
                      uint32_t count);

    uint32_t m_written = 0;

private:
    uint32_t m_type;
    uint32_t m_reserveBytes;
    uint32_t m_entryBytes;
    uint32_t m_headerBytes;
    uint32_t m_countOffset;
    uint32_t m_capacity;
    uint32_t m_shown = 0; // entries the file's count says
    mutable bool m_refusalLogged = false;
};

// Big-endian encoding of table entries and reading them back for a cut.
void appendBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes);
uint64_t readBigEndian(Reader& reader, int64_t offset, int bytes);

// A table whose entries are one value each, kept in a list until the next update.
template <class Entry>
class ListTable : public ReservedTable {
protected:
    using ReservedTable::ReservedTable;

public:
    // Keeps the first `count` entries that wait for the next update.
    void keepPending(uint32_t count)
    {
        if (count < m_pending.size())
            m_pending.resize(count);
    }

protected:
    uint32_t pendingCount() const override { return uint32_t(m_pending.size()); }
    // Takes all the entries or, when they do not all fit, none.
    bool addEntries(const std::vector<Entry>& entries)
    {
        if (!takes(entries.size()))
            return false;
        m_pending.insert(m_pending.end(), entries.begin(), entries.end());
        return true;
    }
    // Writes the pending entries as `width` big-endian bytes each.
    bool commitPending(Writer& writer, int width)
    {
        if (!m_pending.empty() && !placed())
            return false;
        std::vector<uint8_t> encoded;
        encoded.reserve(m_pending.size() * size_t(width));
        for (Entry entry : m_pending)
            appendBigEndian(encoded, uint64_t(entry), width);
        const uint32_t count = uint32_t(m_pending.size());
        m_pending.clear();
        return commitEntries(writer, encoded, count);
    }
    // Cut: keeps `first` entries and returns those of first to end - 1, read back from the file
    // (only entries in the file can be).
    std::vector<Entry> readBack(uint32_t first, uint32_t end, Reader& reader, int width)
    {
        end = end < m_written ? end : m_written;
        first = first < end ? first : end;
        std::vector<Entry> entries;
        for (uint32_t j = first; j < end; ++j)
            entries.push_back(Entry(readBigEndian(reader, entryOffset(j), width)));
        m_written = first;
        m_pending.clear();
        return entries;
    }

    std::vector<Entry> m_pending;
};
