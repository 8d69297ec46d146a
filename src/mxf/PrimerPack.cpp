#include "mxf/PrimerPack.h"

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

namespace mxf {

namespace {
constexpr uint32_t kPrimerEntrySize = 2 + 16;
}

bool PrimerPack::add(uint16_t tag, const Ul& item)
{
    if (!m_byTag.emplace(tag, item).second)
        return false;
    m_byItem.emplace(item, tag);
    m_entries.push_back({tag, item});
    return true;
}

uint16_t PrimerPack::registerItem(const Ul& item, uint16_t staticTag)
{
    uint16_t known;
    if (findTag(item, &known))
        return known;
    if (staticTag != 0) {
        if (!add(staticTag, item)) {
            mxfLog(LogLevel::Error, "Local tag 0x%04x is already used for another item", staticTag);
            return 0;
        }
        return staticTag;
    }
    while (m_nextDynamic >= kFirstDynamicTag && m_byTag.count(m_nextDynamic))
        --m_nextDynamic;
    if (m_nextDynamic < kFirstDynamicTag) {
        mxfLog(LogLevel::Error, "No dynamic local tag left for item %s", toString(item).c_str());
        return 0;
    }
    const uint16_t tag = m_nextDynamic--;
    add(tag, item);
    return tag;
}

bool PrimerPack::findTag(const Ul& item, uint16_t* tag) const
{
    const auto found = m_byItem.find(item);
    if (found == m_byItem.end())
        return false;
    *tag = found->second;
    return true;
}

bool PrimerPack::findItem(uint16_t tag, Ul* item) const
{
    const auto found = m_byTag.find(tag);
    if (found == m_byTag.end())
        return false;
    *item = found->second;
    return true;
}

uint64_t PrimerPack::valueSize() const { return 8 + uint64_t(kPrimerEntrySize) * m_entries.size(); }

bool PrimerPack::write(MxfFile& file) const
{
    MXF_CHECK(writeKl(file, kPrimerPackKey, valueSize()));
    MXF_CHECK(file.writeUInt32(static_cast<uint32_t>(m_entries.size())));
    MXF_CHECK(file.writeUInt32(kPrimerEntrySize));
    for (const PrimerEntry& entry : m_entries) {
        MXF_CHECK(file.writeUInt16(entry.tag));
        MXF_CHECK(file.writeUl(entry.item));
    }
    return true;
}

bool PrimerPack::read(MxfFile& file, uint64_t length, PrimerPack* primer)
{
    MXF_CHECK(length >= 8 && valueFits(file, length));
    uint32_t count;
    uint32_t entrySize;
    MXF_CHECK(file.readUInt32(&count));
    MXF_CHECK(file.readUInt32(&entrySize));
    MXF_CHECK(count == 0 || entrySize == kPrimerEntrySize);
    MXF_CHECK(uint64_t(count) * kPrimerEntrySize <= length - 8);
    PrimerPack read;
    for (uint32_t i = 0; i < count; ++i) {
        PrimerEntry entry;
        MXF_CHECK(file.readUInt16(&entry.tag));
        MXF_CHECK(file.readUl(&entry.item));
        Ul known;
        if (read.findItem(entry.tag, &known)) {
            MXF_CHECK(known == entry.item);
            continue;
        }
        MXF_CHECK(entry.tag != 0);
        read.add(entry.tag, entry.item);
    }
    MXF_CHECK(skipValue(file, length - 8 - uint64_t(count) * kPrimerEntrySize));
    *primer = std::move(read);
    return true;
}

} // namespace mxf
