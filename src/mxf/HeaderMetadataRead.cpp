// Reading header metadata from a file: the primer pack, then each local set, checked against
// the header byte count and the file size before anything is allocated or parsed. Fill and
// dark KLVs between the sets are skipped.

#include "mxf/HeaderMetadata.h"

#include "mxf/Klv.h"
#include "mxf/MxfDataModel.h"
#include "mxf/MxfItemTypes.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

#include <vector>

namespace mxf {

namespace {

// The keys of what comes after the header metadata in a partition: another partition, an index
// table segment, essence or the random index pack.
bool followsHeaderMetadata(const Key& key)
{
    return isPartitionPack(key) || isIndexTableSegment(key) || isEssenceElement(key) || isRandomIndexPack(key);
}

// A product version as an AAF record stores it, its release type a single byte: widened to the
// two bytes of the MXF record, so that the value reads as any other and is written back whole.
void widenAafProductVersion(const ItemDef& def, std::vector<uint8_t>& bytes)
{
    constexpr size_t kAafProductVersionBytes = 9;
    if (def.type == ItemType::ProductVersion && bytes.size() == kAafProductVersionBytes)
        bytes.insert(bytes.end() - 1, 0);
}

} // namespace

void HeaderMetadata::read(MxfFile& file, uint64_t headerByteCount, const ReadOptions& options)
{
    MXF_REQUIRE(m_order.empty());
    const int64_t start = file.tell();
    MXF_REQUIRE(start >= 0);
    Key key;
    uint8_t llen = 0;
    uint64_t length = 0;

    // Writers differ in whether the fill after the partition pack counts: skip it either way.
    if (!readNextNonFillerKl(file, &key, &llen, &length) || !isPrimerPack(key))
        throw MxfException::format("the header metadata does not start with a primer pack");
    const int64_t primerStart = file.tell() - 16 - llen;
    const uint64_t limit = static_cast<uint64_t>(primerStart - start) + headerByteCount;
    auto consumed = [&] { return static_cast<uint64_t>(file.tell() - start); };
    if (length > limit - consumed() || !valueFits(file, length))
        throw MxfException::format("the primer pack runs past the header metadata");
    if (!PrimerPack::read(file, length, &m_primer))
        throw MxfException::format("the primer pack is malformed");
    MXF_REQUIRE(file.seek(primerStart + 16 + llen + static_cast<int64_t>(length)));

    std::set<Uuid> dropped;
    while (consumed() < limit) {
        const int64_t here = file.tell();
        if (!readKl(file, &key, &llen, &length))
            throw MxfException::format("a key and length at offset %lld cannot be read",
                                       static_cast<long long>(here));
        const bool fits = consumed() <= limit && length <= limit - consumed() && valueFits(file, length);
        const bool darkKlv = !isLocalSet(key) && !isFill(key);
        if (followsHeaderMetadata(key) || (darkKlv && !fits)) {
            // Writers differ in what the byte count covers: what follows is not ours to read.
            mxfLog(LogLevel::Warning, "Header metadata ends early at offset %lld with a non-set key %s\n",
                   static_cast<long long>(here), toString(key).c_str());
            MXF_REQUIRE(file.seek(here));
            break;
        }
        if (!fits)
            throw MxfException::format("a KLV at offset %lld runs past the header metadata",
                                       static_cast<long long>(here));
        if (!isLocalSet(key)) {
            // Fill, and dark KLVs whose keys are no set's: UUIDs among them, whose first byte
            // is not that of a label.
            MXF_REQUIRE(skipValue(file, length));
            continue;
        }
        std::vector<uint8_t> value(length);
        if (length > 0 && !file.readExact(value.data(), value.size()))
            throw MxfException::format("the set at offset %lld cannot be read", static_cast<long long>(here));
        readSet(key, value, options, &dropped);
    }
    dropReferencesTo(dropped);
    checkStrongReferences();
}

void HeaderMetadata::readSet(const Key& key, const std::vector<uint8_t>& value, const ReadOptions& options,
                             std::set<Uuid>* dropped)
{
    const SetDef* def = m_model->findSetDef(key);
    if (!def && !options.keepUnknownSets)
        return;
    std::unique_ptr<MetadataSet> set = makeSet(key);
    size_t at = 0;
    while (at < value.size()) {
        if (value.size() - at < 4)
            throw MxfException::format("an item of a %s set is cut short", set->className().c_str());
        const uint16_t tag = static_cast<uint16_t>(loadBE(&value[at], 2));
        const uint16_t size = static_cast<uint16_t>(loadBE(&value[at + 2], 2));
        at += 4;
        if (size > value.size() - at)
            throw MxfException::format("item 0x%04x of a %s set runs past the set", tag, set->className().c_str());
        std::vector<uint8_t> bytes(value.begin() + at, value.begin() + at + size);
        at += size;

        Ul itemKey;
        if (!m_primer.findItem(tag, &itemKey)) {
            mxfLog(LogLevel::Warning, "Item 0x%04x of a %s set is not in the primer pack; skipped\n", tag,
                   set->className().c_str());
            continue;
        }
        const ItemDef* itemDef = m_model->findItemDef(itemKey);
        if (itemDef)
            itemKey = itemDef->key; // the registered form, whatever version byte the file wrote
        else if (!options.keepDarkItems)
            continue;
        if (set->haveItem(itemKey)) {
            mxfLog(LogLevel::Warning, "Item 0x%04x of a %s set appears twice; the first is kept\n", tag,
                   set->className().c_str());
            continue;
        }
        if (itemDef)
            widenAafProductVersion(*itemDef, bytes);
        if (itemDef && !isValidValueSize(itemDef->type, bytes.data(), bytes.size())) {
            // A value that does not fit its type is kept and written back, but never
            // interpreted.
            mxfLog(LogLevel::Warning, "Item %s of a %s set has %zu bytes, not a valid %s value\n",
                   itemDef->name.c_str(), set->className().c_str(), bytes.size(),
                   std::string(itemTypeTraits(itemDef->type).name).c_str());
            if (itemKey == kInstanceUidKey)
                throw MxfException::format("a %s set has a malformed InstanceUID", set->className().c_str());
            itemDef = nullptr;
        }
        set->m_items.push_back({itemKey, itemDef, std::move(bytes)});
    }
    if (!set->haveItem(kInstanceUidKey))
        throw MxfException::format("a %s set has no InstanceUID", set->className().c_str());
    const Uuid uid = set->instanceUid();
    for (const Key& droppedClass : options.droppedClasses) {
        if (def && m_model->isSubclassOf(def->key, droppedClass)) {
            dropped->insert(uid);
            return;
        }
    }
    if (m_byUid.count(uid)) {
        mxfLog(LogLevel::Warning, "A second set with InstanceUID %s is skipped\n", toString(uid).c_str());
        return;
    }
    adopt(std::move(set));
}

void HeaderMetadata::dropReferencesTo(const std::set<Uuid>& dropped)
{
    if (dropped.empty())
        return;
    for (MetadataSet* set : m_order) {
        std::erase_if(set->m_items, [&](ItemValue& item) {
            if (!item.def || !(isStrongRefType(item.def->type) || isWeakRefType(item.def->type)))
                return false;
            if (!isArrayType(item.def->type))
                return dropped.count(set->refUids(item).front()) > 0;
            std::vector<Uuid> uids = decodeUuidArray(item.bytes);
            std::erase_if(uids, [&](const Uuid& uid) { return dropped.count(uid) > 0; });
            item.bytes = encodeUuidArray(uids);
            return false;
        });
    }
}

bool readHeaderMetadata(MxfFile& file, uint64_t headerByteCount, HeaderMetadata* header)
{
    try {
        header->read(file, headerByteCount);
        return true;
    } catch (const MxfException& error) {
        mxfLog(LogLevel::Error, "Header metadata cannot be read: %s\n", error.what());
        return false;
    }
}

} // namespace mxf
