#pragma once
// The data model of header metadata: which set classes exist (key, name, parent class) and
// which items each class holds (UL, name, static local tag, value type, required flag).
//
// A model starts from the baseline tables (loadBaseline) and may be extended at run time with
// further classes and items; items registered with local tag 0 get a dynamic tag when they are
// written. After registration, finalise() checks the whole model (parents known, no loops in
// the class tree, no local tag or UL used twice) and builds the lookup by name. Lookups of a
// class walk its parents, so an item of GenericPackage is found on a SourcePackage.
//
// A model is filled by one thread and then only read; each header metadata holds one.

#include "mxf/MxfItemTypes.h"
#include "mxf/MxfTypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mxf {

struct ItemDef {
    std::string name;
    Ul key;
    Key setKey;        // the class that declares the item
    uint16_t localTag; // 0: the tag is given out when the item is written
    ItemType type;
    bool required;
};

struct SetDef {
    std::string name;
    Key key;
    Key parentKey;   // all zero for the root class
    bool hasParent;
    std::vector<const ItemDef*> items; // declared by this class, not its parents
};

class DataModel {
public:
    DataModel();
    ~DataModel();
    DataModel(const DataModel&) = delete;
    DataModel& operator=(const DataModel&) = delete;

    // The baseline classes and items of the MXF file format and its common descriptors.
    void loadBaseline();

    // Registration; throws MxfException for a key or name used twice. `parentName` empty: root.
    void registerSetDef(std::string_view name, const Key& key, std::string_view parentName);
    void registerItemDef(std::string_view setName, std::string_view name, const Ul& key, uint16_t localTag,
                         ItemType type, bool required);
    // Checks the model and makes it usable; throws MxfException naming the first fault.
    // May be called again after further registrations.
    void finalise();
    bool isFinalised() const { return m_finalised; }

    const SetDef* findSetDef(const Key& key) const;
    const SetDef* findSetDef(std::string_view name) const;
    // By the item's UL; a UL that differs only in its registry version byte (byte 7), as some
    // writers put it, finds the same item.
    const ItemDef* findItemDef(const Ul& key) const;
    const ItemDef* findItemDefByTag(uint16_t localTag) const;
    // The item `name` of the class or one of its parents.
    const ItemDef* findItemDef(const SetDef& set, std::string_view name) const;
    const SetDef* parentOf(const SetDef& set) const;

    // True when `key` is `parentKey` or a class derived from it (directly or further down).
    bool isSubclassOf(const Key& key, const Key& parentKey) const;
    // Every item of a class, its parents' first.
    std::vector<const ItemDef*> allItems(const SetDef& set) const;
    std::vector<const SetDef*> setDefs() const;

private:
    std::vector<std::unique_ptr<SetDef>> m_sets;
    std::vector<std::unique_ptr<ItemDef>> m_items;
    std::map<Key, SetDef*> m_setsByKey;
    std::map<std::string, SetDef*, std::less<>> m_setsByName;
    std::map<Ul, const ItemDef*> m_itemsByKey;
    std::map<Ul, const ItemDef*> m_itemsByKeyWithoutVersion;
    std::map<uint16_t, const ItemDef*> m_itemsByTag;
    bool m_finalised = false;
};

// The baseline model, built once for the process on first use and shared by header metadata
// that is only read: lookups of a finalised model change nothing, so threads may share it, but
// nothing may register into it (a header metadata that gains definitions takes its own model).
std::shared_ptr<DataModel> sharedBaselineModel();

// A UL written "06.0e.2b.34.01.01.01.02.05.20.07.01.08.00.00.00" (dots optional), read at
// compile time so the tables can say labels as registers print them.
consteval Ul ulFromText(std::string_view text)
{
    Ul ul{};
    size_t count = 0;
    int high = -1;
    for (char c : text) {
        int nibble = -1;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'a' && c <= 'f')
            nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        else if (c == '.')
            continue;
        else
            throw "unexpected character in a UL";
        if (high < 0) {
            high = nibble;
        } else {
            if (count == 16)
                throw "more than 16 bytes in a UL";
            ul.bytes[count++] = uint8_t(high << 4 | nibble);
            high = -1;
        }
    }
    if (count != 16 || high >= 0)
        throw "a UL has 16 bytes";
    return ul;
}

// The two items every set class inherits.
constexpr Ul kInstanceUidKey = ulFromText("06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00");
constexpr Ul kGenerationUidKey = ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.08.00.00.00");

} // namespace mxf
