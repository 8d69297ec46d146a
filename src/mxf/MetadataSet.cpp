#include "mxf/MetadataSet.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfLog.h"

#include <algorithm>
#include <cstring>

namespace mxf {

void throwWrongSetClass(const MetadataSet* set, const char* expected)
{
    if (!set)
        throw MxfException::format("no set where a %s was expected", expected);
    throw MxfException::format("a set of class '%s' is not a %s", set->className().c_str(), expected);
}

MetadataSet::MetadataSet(HeaderMetadata& owner, const SetDef* def, const Key& key)
    : m_owner(&owner), m_def(def), m_key(key)
{
}

MetadataSet::~MetadataSet() = default;

std::string MetadataSet::className() const
{
    return m_def ? m_def->name : "unknown set " + toString(m_key);
}

bool MetadataSet::isSubclassOf(const Key& key) const
{
    return m_owner->dataModel().isSubclassOf(m_key, key);
}

Uuid MetadataSet::instanceUid() const
{
    const ItemValue* item = findItem(kInstanceUidKey);
    if (!item)
        throw MxfException::format("a set of class '%s' has no InstanceUID", className().c_str());
    return ValueCodec<Uuid>::decode(ItemType::Uuid, item->bytes);
}

void MetadataSet::setInstanceUid(const Uuid& uid)
{
    const ItemValue* item = findItem(kInstanceUidKey);
    const std::optional<Uuid> oldUid =
        item ? std::optional(ValueCodec<Uuid>::decode(ItemType::Uuid, item->bytes)) : std::nullopt;
    if (oldUid == uid)
        return;
    m_owner->instanceUidChanged(this, oldUid, uid);
    std::vector<uint8_t> bytes(uid.bytes, uid.bytes + 16);
    if (item) {
        const_cast<ItemValue*>(item)->bytes = std::move(bytes);
    } else {
        m_items.push_back({kInstanceUidKey, m_owner->dataModel().findItemDef(kInstanceUidKey), std::move(bytes)});
    }
}

bool MetadataSet::haveItem(std::string_view name) const
{
    const ItemDef* def = m_def ? m_owner->dataModel().findItemDef(*m_def, name) : nullptr;
    return def && findItem(def->key);
}

bool MetadataSet::haveItem(const Ul& key) const
{
    return findItem(key) != nullptr;
}

const std::vector<uint8_t>* MetadataSet::rawItem(const Ul& key) const
{
    const ItemValue* item = findItem(key);
    return item ? &item->bytes : nullptr;
}

void MetadataSet::setRawItem(const Ul& label, std::vector<uint8_t> bytes)
{
    const ItemDef* def = m_owner->dataModel().findItemDef(label);
    const Ul& key = def ? def->key : label; // the registered form of a known item
    if (def && !isValidValueSize(def->type, bytes.data(), bytes.size()))
        throw MxfException::format("%zu bytes are not a valid value of item '%s'", bytes.size(), def->name.c_str());
    if (key == kInstanceUidKey) {
        MXF_REQUIRE(bytes.size() == sizeof(Uuid::bytes));
        Uuid uid;
        std::memcpy(uid.bytes, bytes.data(), 16);
        setInstanceUid(uid);
        return;
    }
    if (ItemValue* item = const_cast<ItemValue*>(findItem(key))) {
        item->bytes = std::move(bytes);
        item->def = def;
        return;
    }
    m_items.push_back({key, def, std::move(bytes)});
}

void MetadataSet::removeItem(std::string_view name)
{
    const ItemDef& def = itemDef(name);
    MXF_REQUIRE(def.key != kInstanceUidKey);
    std::erase_if(m_items, [&](const ItemValue& item) { return item.key == def.key; });
}

const ItemDef& MetadataSet::itemDef(std::string_view name) const
{
    const ItemDef* def = m_def ? m_owner->dataModel().findItemDef(*m_def, name) : nullptr;
    if (!def)
        throw MxfException::format("set class '%s' has no item '%.*s'", className().c_str(), int(name.size()),
                                   name.data());
    return *def;
}

const ItemDef& MetadataSet::itemDefOf(const Ul& key) const
{
    const ItemDef* def = m_owner->dataModel().findItemDef(key);
    if (!def)
        throw MxfException::format("the data model has no item %s", toString(key).c_str());
    return *def;
}

const ItemValue& MetadataSet::requireItem(std::string_view name) const
{
    return requireItem(itemDef(name));
}

const ItemValue& MetadataSet::requireItem(const ItemDef& def) const
{
    const ItemValue* item = findItem(def.key);
    if (!item)
        throw MxfException::format("the %s set has no item '%s'", className().c_str(), def.name.c_str());
    // A value read from a file that does not fit its type is kept, but never interpreted.
    if (!item->def)
        throw MxfException::format("item '%s' of a %s set holds a malformed value", def.name.c_str(),
                                   className().c_str());
    return *item;
}

const ItemValue* MetadataSet::findItem(const Ul& key) const
{
    for (const ItemValue& item : m_items) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

MetadataSet* MetadataSet::resolve(const Uuid& uid) const
{
    return m_owner->findSet(uid);
}

std::vector<Uuid> MetadataSet::refUids(const ItemValue& item) const
{
    if (!item.def || !(isStrongRefType(item.def->type) || isWeakRefType(item.def->type)))
        return {};
    if (!isArrayType(item.def->type))
        return {ValueCodec<Uuid>::decode(ItemType::Uuid, item.bytes)};
    return decodeUuidArray(item.bytes);
}

MetadataSet* MetadataSet::getRef(std::string_view name) const
{
    const ItemValue& item = requireItem(name);
    const std::vector<Uuid> uids = refUids(item);
    if (uids.size() != 1 || isArrayType(item.def->type))
        throw MxfException::format("item '%.*s' is not a single reference", int(name.size()), name.data());
    MetadataSet* target = resolve(uids[0]);
    if (!target)
        throw MxfException::format("the reference '%.*s' of a %s set is not resolved (%s)", int(name.size()),
                                   name.data(), className().c_str(), toString(uids[0]).c_str());
    return target;
}

std::vector<MetadataSet*> MetadataSet::getRefArray(std::string_view name) const
{
    if (!haveItem(name))
        return {};
    const ItemValue& item = requireItem(name);
    if (!isArrayType(item.def->type))
        throw MxfException::format("item '%.*s' is not a reference array", int(name.size()), name.data());
    std::vector<MetadataSet*> targets;
    for (const Uuid& uid : refUids(item)) {
        MetadataSet* target = resolve(uid);
        // Unresolved entries (sets not read, or dark) are left out, as readers of foreign files
        // must expect.
        if (target)
            targets.push_back(target);
    }
    return targets;
}

void MetadataSet::setRef(std::string_view name, const MetadataSet* target)
{
    const ItemDef& def = itemDef(name);
    if (!(def.type == ItemType::StrongRef || def.type == ItemType::WeakRef))
        throw MxfException::format("item '%s' is not a single reference", def.name.c_str());
    MXF_REQUIRE(target != nullptr);
    setRawItem(def.key, ValueCodec<Uuid>::encode(ItemType::Uuid, target->instanceUid()));
}

void MetadataSet::appendRef(std::string_view name, const MetadataSet* target)
{
    const ItemDef& def = itemDef(name);
    if (!isArrayType(def.type) || !(isStrongRefType(def.type) || isWeakRefType(def.type)))
        throw MxfException::format("item '%s' is not a reference array", def.name.c_str());
    MXF_REQUIRE(target != nullptr);
    const ItemValue* item = findItem(def.key);
    std::vector<Uuid> uids = item ? decodeUuidArray(item->bytes) : std::vector<Uuid>{};
    uids.push_back(target->instanceUid());
    setRawItem(def.key, encodeUuidArray(uids));
}

} // namespace mxf
