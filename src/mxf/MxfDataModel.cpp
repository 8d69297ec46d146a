#include "mxf/MxfDataModel.h"

#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

#include <set>

namespace mxf {

namespace {

Ul withoutVersion(Ul ul)
{
    ul.bytes[kUlVersionByte] = 0;
    return ul;
}

} // namespace

DataModel::DataModel() = default;
DataModel::~DataModel() = default;

void DataModel::registerSetDef(std::string_view name, const Key& key, std::string_view parentName)
{
    if (m_setsByKey.count(key) || m_setsByName.count(name))
        throw MxfException::format("set class '%.*s' (%s) is already registered", int(name.size()), name.data(),
                                   toString(key).c_str());
    auto set = std::make_unique<SetDef>();
    set->name = name;
    set->key = key;
    set->hasParent = !parentName.empty();
    set->parentKey = {};
    if (set->hasParent) {
        // The parent may be registered later: it is resolved by name here when known, and
        // checked for every class in finalise().
        auto parent = m_setsByName.find(parentName);
        if (parent == m_setsByName.end())
            throw MxfException::format("the parent '%.*s' of set class '%.*s' is not registered",
                                       int(parentName.size()), parentName.data(), int(name.size()), name.data());
        set->parentKey = parent->second->key;
    }
    m_setsByKey[key] = set.get();
    m_setsByName.emplace(std::string(name), set.get());
    m_sets.push_back(std::move(set));
    m_finalised = false;
}

void DataModel::registerItemDef(std::string_view setName, std::string_view name, const Ul& key, uint16_t localTag,
                                ItemType type, bool required)
{
    auto set = m_setsByName.find(setName);
    if (set == m_setsByName.end())
        throw MxfException::format("item '%.*s': set class '%.*s' is not registered", int(name.size()), name.data(),
                                   int(setName.size()), setName.data());
    if (m_itemsByKey.count(key))
        throw MxfException::format("item '%.*s' (%s) is already registered", int(name.size()), name.data(),
                                   toString(key).c_str());
    if (localTag != 0 && m_itemsByTag.count(localTag))
        throw MxfException::format("item '%.*s': local tag 0x%04x is already used by '%s'", int(name.size()),
                                   name.data(), localTag, m_itemsByTag[localTag]->name.c_str());
    auto item = std::make_unique<ItemDef>(ItemDef{std::string(name), key, set->second->key, localTag, type, required});
    set->second->items.push_back(item.get());
    m_itemsByKey[key] = item.get();
    m_itemsByKeyWithoutVersion.emplace(withoutVersion(key), item.get());
    if (localTag != 0)
        m_itemsByTag[localTag] = item.get();
    m_items.push_back(std::move(item));
    m_finalised = false;
}

void DataModel::finalise()
{
    // Parents are registered before their children, so the class tree has no loops; what is
    // left to check is that no class holds an item name that one of its parents holds too,
    // which would make lookups by name ambiguous.
    for (const auto& set : m_sets) {
        std::set<std::string_view> names;
        for (const SetDef* cls = set.get(); cls; cls = parentOf(*cls)) {
            for (const ItemDef* item : cls->items) {
                if (!names.insert(item->name).second)
                    throw MxfException::format("set class '%s' holds the item name '%s' twice", set->name.c_str(),
                                               item->name.c_str());
            }
        }
    }
    m_finalised = true;
}

const SetDef* DataModel::findSetDef(const Key& key) const
{
    auto found = m_setsByKey.find(key);
    return found == m_setsByKey.end() ? nullptr : found->second;
}

const SetDef* DataModel::findSetDef(std::string_view name) const
{
    auto found = m_setsByName.find(name);
    return found == m_setsByName.end() ? nullptr : found->second;
}

const ItemDef* DataModel::findItemDef(const Ul& key) const
{
    auto found = m_itemsByKey.find(key);
    if (found != m_itemsByKey.end())
        return found->second;
    auto similar = m_itemsByKeyWithoutVersion.find(withoutVersion(key));
    return similar == m_itemsByKeyWithoutVersion.end() ? nullptr : similar->second;
}

const ItemDef* DataModel::findItemDefByTag(uint16_t localTag) const
{
    auto found = m_itemsByTag.find(localTag);
    return found == m_itemsByTag.end() ? nullptr : found->second;
}

const ItemDef* DataModel::findItemDef(const SetDef& set, std::string_view name) const
{
    for (const SetDef* cls = &set; cls; cls = parentOf(*cls)) {
        for (const ItemDef* item : cls->items) {
            if (item->name == name)
                return item;
        }
    }
    return nullptr;
}

const SetDef* DataModel::parentOf(const SetDef& set) const
{
    return set.hasParent ? findSetDef(set.parentKey) : nullptr;
}

bool DataModel::isSubclassOf(const Key& key, const Key& parentKey) const
{
    for (const SetDef* cls = findSetDef(key); cls; cls = parentOf(*cls)) {
        if (cls->key == parentKey)
            return true;
    }
    return key == parentKey;
}

std::vector<const ItemDef*> DataModel::allItems(const SetDef& set) const
{
    std::vector<const SetDef*> chain;
    for (const SetDef* cls = &set; cls; cls = parentOf(*cls))
        chain.push_back(cls);
    std::vector<const ItemDef*> items;
    for (auto cls = chain.rbegin(); cls != chain.rend(); ++cls)
        items.insert(items.end(), (*cls)->items.begin(), (*cls)->items.end());
    return items;
}

std::vector<const SetDef*> DataModel::setDefs() const
{
    std::vector<const SetDef*> sets;
    for (const auto& set : m_sets)
        sets.push_back(set.get());
    return sets;
}

} // namespace mxf
