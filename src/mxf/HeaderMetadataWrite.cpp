// Writing header metadata: the primer pack, each set as a local set (2-byte tags, 2-byte
// lengths), then a fill item that leaves room for the header metadata to grow when it is
// rewritten in place.

#include "mxf/HeaderMetadata.h"

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"
#include "mxf/PartitionList.h"

#include <algorithm>

namespace mxf {

namespace {

uint64_t setValueSize(const MetadataSet& set)
{
    uint64_t size = 0;
    for (const ItemValue& item : set.items()) {
        if (item.bytes.size() > UINT16_MAX)
            throw MxfException::format("an item of a %s set holds %zu bytes, more than a local set allows",
                                       set.className().c_str(), item.bytes.size());
        size += 4 + item.bytes.size();
    }
    return size;
}

uint64_t klSize(const MxfFile& file, uint64_t length)
{
    return 16 + writeLlen(file, length);
}

} // namespace

uint16_t HeaderMetadata::registerLocalTag(const Ul& item, uint16_t tag)
{
    const uint16_t registered = m_registeredTags.registerItem(item, tag);
    if (registered == 0 || (tag != 0 && registered != tag))
        throw MxfException::format("local tag 0x%04x cannot be given to item %s", tag, toString(item).c_str());
    return registered;
}

PrimerPack HeaderMetadata::buildPrimer() const
{
    PrimerPack primer = m_registeredTags;
    for (MetadataSet* set : m_order) {
        for (const ItemValue& item : set->items()) {
            // Items the model does not know, and items without a static tag, get dynamic tags.
            const uint16_t staticTag = item.def ? item.def->localTag : 0;
            if (primer.registerItem(item.key, staticTag) == 0)
                throw MxfException::format("no local tag for item %s of a %s set", toString(item.key).c_str(),
                                           set->className().c_str());
        }
    }
    return primer;
}

uint64_t HeaderMetadata::encodedSize(const MxfFile& file) const
{
    const PrimerPack primer = buildPrimer();
    uint64_t size = klSize(file, primer.valueSize()) + primer.valueSize();
    for (MetadataSet* set : m_order) {
        const uint64_t value = setValueSize(*set);
        size += klSize(file, value) + value;
    }
    return size;
}

void HeaderMetadata::writeSets(MxfFile& file, const PrimerPack& primer) const
{
    MXF_REQUIRE(primer.write(file));
    for (MetadataSet* set : m_order) {
        MXF_REQUIRE(writeKl(file, set->key(), setValueSize(*set)));
        for (const ItemValue& item : set->items()) {
            uint16_t tag = 0;
            MXF_REQUIRE(primer.findTag(item.key, &tag));
            MXF_REQUIRE(file.writeUInt16(tag));
            MXF_REQUIRE(file.writeUInt16(static_cast<uint16_t>(item.bytes.size())));
            MXF_REQUIRE(item.bytes.empty() || file.write(item.bytes.data(), item.bytes.size()));
        }
    }
}

void HeaderMetadata::stampGenerationUid()
{
    if (!m_generationUid)
        return;
    // The meta-dictionary describes the object model rather than belonging to it: AAF gives
    // its definitions no generation.
    std::vector<Key> unstamped{requireSetDef("Identification").key};
    for (const char* meta : {"MetaDictionary", "MetaDefinition"}) {
        if (const SetDef* def = m_model->findSetDef(meta))
            unstamped.push_back(def->key);
    }
    for (MetadataSet* set : m_order) {
        if (std::none_of(unstamped.begin(), unstamped.end(), [&](const Key& key) { return set->isSubclassOf(key); }))
            set->setRawItem(kGenerationUidKey, std::vector<uint8_t>(m_generationUid->bytes, m_generationUid->bytes + 16));
    }
}

void HeaderMetadata::write(MxfFile& file, Partition& partition, uint64_t reserveBytes)
{
    stampGenerationUid();
    encodedSize(file); // refuses what cannot be written before a byte is
    m_primer = buildPrimer();
    MXF_REQUIRE(markHeaderStart(file, partition));
    m_writtenStart = partition.headerStart;
    writeSets(file, m_primer);
    MXF_REQUIRE(allocateSpaceToKag(file, static_cast<int64_t>(partition.thisPartition), partition.kagSize,
                                   reserveBytes));
    MXF_REQUIRE(markHeaderEnd(file, partition));
    m_writtenEnd = file.tell();
}

void HeaderMetadata::requireRoom(const MxfFile& file, int64_t start, int64_t end) const
{
    const uint64_t room = end > start ? static_cast<uint64_t>(end - start) : 0;
    const uint64_t size = encodedSize(file);
    // What is left after the sets must be nothing or a whole fill item.
    const uint64_t smallestFill = 16 + file.minLlen();
    if (size > room || (size < room && room - size < smallestFill))
        throw MxfException::format("the header metadata (%llu bytes) does not fit in the %llu bytes reserved for it",
                                   static_cast<unsigned long long>(size), static_cast<unsigned long long>(room));
}

void HeaderMetadata::writeUpTo(MxfFile& file, Partition& partition, int64_t end)
{
    stampGenerationUid();
    requireRoom(file, file.tell(), end);
    m_primer = buildPrimer();
    MXF_REQUIRE(markHeaderStart(file, partition));
    m_writtenStart = partition.headerStart;
    writeSets(file, m_primer);
    MXF_REQUIRE(fillToPosition(file, end));
    MXF_REQUIRE(markHeaderEnd(file, partition));
    m_writtenEnd = file.tell();
}

void HeaderMetadata::rewrite(MxfFile& file)
{
    if (m_writtenStart < 0)
        throw MxfException::format("header metadata is rewritten before it was written");
    stampGenerationUid();
    requireRoom(file, m_writtenStart, m_writtenEnd);
    MXF_REQUIRE(file.seek(m_writtenStart));
    m_primer = buildPrimer();
    writeSets(file, m_primer);
    MXF_REQUIRE(fillToPosition(file, m_writtenEnd));
}

} // namespace mxf
