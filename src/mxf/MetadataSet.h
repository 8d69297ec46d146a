#pragma once
// One set of header metadata: its class key, and its items as the bytes of their file form.
// Items the data model knows are reached by name or UL with typed accessors that check the
// item's type; items it does not know (dark items, read from a file) are kept by UL and
// written back as they were read.
//
// References: a strong or weak reference item holds InstanceUIDs, resolved through the header
// metadata that holds the set. The object tier: a failure throws MxfException.

#include "mxf/MxfDataModel.h"
#include "mxf/MxfItemValues.h"

#include <concepts>
#include <string_view>
#include <vector>

namespace mxf {

class HeaderMetadata;

struct ItemValue {
    Ul key;
    const ItemDef* def; // null for a dark item
    std::vector<uint8_t> bytes;
};

class MetadataSet {
public:
    // Made by HeaderMetadata (createSet, read, clone); `def` is null for a class the model
    // does not know.
    MetadataSet(HeaderMetadata& owner, const SetDef* def, const Key& key);
    virtual ~MetadataSet();
    MetadataSet(const MetadataSet&) = delete;
    MetadataSet& operator=(const MetadataSet&) = delete;

    const Key& key() const { return m_key; }
    const SetDef* setDef() const { return m_def; }
    HeaderMetadata& headerMetadata() const { return *m_owner; }
    std::string className() const;
    // True when the set's class is `key` or derives from it.
    bool isSubclassOf(const Key& key) const;

    Uuid instanceUid() const;
    // Changes the InstanceUID and the header metadata's lookup with it.
    void setInstanceUid(const Uuid& uid);

    // Every item in the order it was set or read.
    const std::vector<ItemValue>& items() const { return m_items; }
    bool haveItem(std::string_view name) const;
    bool haveItem(const Ul& key) const;
    // The file bytes of an item; null when the set does not hold it.
    const std::vector<uint8_t>* rawItem(const Ul& key) const;
    // Sets an item by its 16-byte key: a known item must fit its type; an unknown key makes a
    // dark item.
    void setRawItem(const Ul& key, std::vector<uint8_t> bytes);
    void removeItem(std::string_view name);

    template <class T>
    T get(std::string_view name) const
    {
        const ItemValue& item = requireItem(name);
        return ValueCodec<T>::decode(item.def->type, item.bytes);
    }
    template <class T>
    void set(std::string_view name, const T& value)
    {
        const ItemDef& def = itemDef(name);
        setRawItem(def.key, ValueCodec<T>::encode(def.type, value));
    }
    // The same by the item's 16-byte key, for items a caller knows by label (extension items).
    template <class T>
    T get(const Ul& key) const
    {
        const ItemValue& item = requireItem(itemDefOf(key));
        return ValueCodec<T>::decode(item.def->type, item.bytes);
    }
    template <class T>
    void set(const Ul& key, const T& value)
    {
        const ItemDef& def = itemDefOf(key);
        setRawItem(def.key, ValueCodec<T>::encode(def.type, value));
    }

    // References.
    MetadataSet* getRef(std::string_view name) const; // throws when absent or unresolved
    std::vector<MetadataSet*> getRefArray(std::string_view name) const; // empty when absent
    void setRef(std::string_view name, const MetadataSet* target);
    void appendRef(std::string_view name, const MetadataSet* target);
    // The InstanceUIDs an item refers to (one for a single reference).
    std::vector<Uuid> refUids(const ItemValue& item) const;

    // The definition of the item `name` of this set's class; throws when it has none.
    const ItemDef& itemDef(std::string_view name) const;
    // The data model's definition of the item with `key`; throws when it has none.
    const ItemDef& itemDefOf(const Ul& key) const;

protected:
    // Typed reference getters for the set classes: a target of another class is an error.
    template <class T>
    T* refAs(std::string_view name) const;
    template <class T>
    std::vector<T*> refArrayAs(std::string_view name) const;

private:
    friend class HeaderMetadata;
    const ItemValue& requireItem(std::string_view name) const;
    const ItemValue& requireItem(const ItemDef& def) const;
    const ItemValue* findItem(const Ul& key) const;
    MetadataSet* resolve(const Uuid& uid) const;

    HeaderMetadata* m_owner;
    const SetDef* m_def;
    Key m_key;
    std::vector<ItemValue> m_items;
};

[[noreturn]] void throwWrongSetClass(const MetadataSet* set, const char* expected);

// `set` as its set class T (a class with kClassName); throws when it is of another class.
template <class T>
T* setAs(MetadataSet* set)
{
    T* typed = dynamic_cast<T*>(set);
    if (!typed)
        throwWrongSetClass(set, T::kClassName);
    return typed;
}

template <class T>
T* MetadataSet::refAs(std::string_view name) const
{
    return setAs<T>(getRef(name));
}

template <class T>
std::vector<T*> MetadataSet::refArrayAs(std::string_view name) const
{
    std::vector<T*> targets;
    for (MetadataSet* set : getRefArray(name))
        targets.push_back(setAs<T>(set));
    return targets;
}

// Accessor lines of the set classes: get<Name>, set<Name> and have<Name> for an item of the
// class's table, by the item's name there.
#define MXF_ITEM(Type, Name)                                                                                       \
    Type get##Name() const { return get<Type>(#Name); }                                                            \
    void set##Name(const Type& value) { set<Type>(#Name, value); }                                                 \
    bool have##Name() const { return haveItem(#Name); }

// A strong or weak reference to one set of class `Class` (the setters are templates so that
// the classes may refer to each other before they are complete).
#define MXF_REF_ITEM(Class, Name)                                                                                  \
    Class* get##Name() const { return refAs<Class>(#Name); }                                                       \
    template <std::derived_from<Class> T>                                                                          \
    void set##Name(const T* target)                                                                                \
    {                                                                                                              \
        setRef(#Name, target);                                                                                     \
    }                                                                                                              \
    bool have##Name() const { return haveItem(#Name); }

// An array or batch of references to sets of class `Class`.
#define MXF_REF_ARRAY_ITEM(Class, Name)                                                                            \
    std::vector<Class*> get##Name() const { return refArrayAs<Class>(#Name); }                                     \
    template <std::derived_from<Class> T>                                                                          \
    void append##Name(const T* target)                                                                             \
    {                                                                                                              \
        appendRef(#Name, target);                                                                                  \
    }                                                                                                              \
    bool have##Name() const { return haveItem(#Name); }

} // namespace mxf
