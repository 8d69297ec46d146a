#pragma once
// The header metadata of one MXF file: a set list in write order, the sets it owns, and the
// data model that defines their classes and items.
//
// Sets are made here (createSet, with a fresh InstanceUID), by reading, or by cloning a set of
// another header metadata with everything it strongly references. Sets owned by another
// header metadata can be borrowed: they are written with this one's sets, and given back
// without being freed. Set classes with typed accessors are made through factories registered
// per class key; a class without its own factory gets the nearest registered parent's.
//
// Object tier: failures throw MxfException. One thread uses a header metadata at a time.

#include "mxf/MetadataSet.h"
#include "mxf/MxfDataModel.h"
#include "mxf/MxfFile.h"
#include "mxf/Partition.h"
#include "mxf/PrimerPack.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace mxf {

class Preface;

class HeaderMetadata {
public:
    using SetFactory = std::function<std::unique_ptr<MetadataSet>(HeaderMetadata&, const SetDef*, const Key&)>;

    // `model` must be finalised; the baseline set classes are registered as factories.
    explicit HeaderMetadata(std::shared_ptr<DataModel> model);
    // A header metadata over a fresh baseline model.
    HeaderMetadata();
    virtual ~HeaderMetadata();
    HeaderMetadata(const HeaderMetadata&) = delete;
    HeaderMetadata& operator=(const HeaderMetadata&) = delete;

    DataModel& dataModel() const { return *m_model; }

    // Factories: a later registration for the same key replaces the earlier one.
    void registerFactory(const Key& key, SetFactory factory);
    template <class T>
    void registerClass()
    {
        registerFactory(requireSetDef(T::kClassName).key,
                        [](HeaderMetadata& owner, const SetDef* def, const Key& key) -> std::unique_ptr<MetadataSet> {
                            return std::make_unique<T>(owner, def, key);
                        });
    }

    // A new set of a class the model knows, with a fresh InstanceUID, added at the end of the
    // set list.
    MetadataSet* createSet(const Key& key);
    MetadataSet* createSet(std::string_view className);
    template <class T>
    T* create()
    {
        return setAs<T>(createSet(T::kClassName));
    }

    // A new set of T's class made as a T, whatever factory the class has: for classes that
    // only writers use and that reading need not bring back as T.
    template <class T>
    T* createAs()
    {
        const SetDef& def = requireSetDef(T::kClassName);
        return static_cast<T*>(adoptNew(std::make_unique<T>(*this, &def, def.key)));
    }

    // The sets in write order (owned and borrowed).
    const std::vector<MetadataSet*>& sets() const { return m_order; }
    MetadataSet* findSet(const Uuid& instanceUid) const;
    // The sets of class `key` (and its subclasses when asked) in set-list order.
    std::vector<MetadataSet*> findSets(const Key& key, bool withSubclasses = false) const;
    // The one set of class `key` or a subclass; null when there is none, an error when there
    // are several.
    MetadataSet* findSingularSet(const Key& key) const;
    Preface* preface() const; // throws when there is none

    // Moves a set to the end of the set list.
    void moveToEnd(MetadataSet* set);
    // Adds a set owned by another header metadata to the set list, and takes it out again.
    void addBorrowed(MetadataSet* set);
    void removeBorrowed(MetadataSet* set);
    bool isBorrowed(const MetadataSet* set) const;

    // Copies `source` (of any header metadata) and every set it strongly references, directly
    // or further down, into this one; the copies keep their InstanceUIDs. Returns the copy of
    // `source`. A reference loop or an InstanceUID already here is an error.
    MetadataSet* deepClone(const MetadataSet& source);

    // When switched on, every set but the Identifications is written with this GenerationUID.
    void setGenerationUid(std::optional<Uuid> generationUid) { m_generationUid = generationUid; }

    // Writes the primer pack and every set of the list at the file's position, then one fill
    // item that reserves at least `reserveBytes` and ends on the KAG of `partition` (whose pack
    // starts at partition.thisPartition). Sets the partition's HeaderByteCount and remembers
    // where the header metadata lies for rewrite().
    void write(MxfFile& file, Partition& partition, uint64_t reserveBytes);
    // The same, filled up to the file position `end` instead: for layouts that put the next
    // partition at a fixed place. Throws, writing nothing, when the header metadata and the
    // smallest fill item do not fit before `end`.
    void writeUpTo(MxfFile& file, Partition& partition, int64_t end);
    // Writes the header metadata again where write() put it, filled up to the same end. Throws,
    // writing nothing, when it no longer fits there. The file position is left after the fill.
    void rewrite(MxfFile& file);
    // Fixes the local tag of an item before writing, for items whose tag other metadata names
    // (extension property definitions): `tag` 0 takes the next dynamic tag. Every primer this
    // header metadata writes starts from these. Returns the tag; throws when it is taken.
    uint16_t registerLocalTag(const Ul& item, uint16_t tag = 0);
    // Bytes the primer pack and the sets take when written to `file` now.
    uint64_t encodedSize(const MxfFile& file) const;

    struct ReadOptions {
        // Sets of classes the data model does not know: kept (as plain MetadataSets, written
        // back as read) or dropped.
        bool keepUnknownSets = true;
        // Items the data model does not know (dark items): kept (written back as read) or
        // dropped.
        bool keepDarkItems = true;
        // Sets of these classes and their subclasses are not kept, and references to them are
        // taken out of the sets that are.
        std::vector<Key> droppedClasses;
    };
    // Reads header metadata from the file's position, which is just after the header
    // partition pack, over at most `headerByteCount` bytes: the primer pack, then every set.
    // Malformed input (lengths past the
    // byte count or the file, sets without an InstanceUID, strong-reference loops) throws.
    void read(MxfFile& file, uint64_t headerByteCount, const ReadOptions& options);
    void read(MxfFile& file, uint64_t headerByteCount) { read(file, headerByteCount, ReadOptions{}); }
    // The primer pack of the last read or write.
    const PrimerPack& primer() const { return m_primer; }

    // Checks the strong references: each target exists and no set refers to itself through
    // them. Throws naming the first fault.
    void checkStrongReferences() const;

protected:
    // A set of class `key` made by the factory of the class or its nearest parent, not yet in
    // the set list.
    std::unique_ptr<MetadataSet> makeSet(const Key& key) const;
    // Gives a made set a fresh InstanceUID and adopts it.
    MetadataSet* adoptNew(std::unique_ptr<MetadataSet> set);
    // Adds a made set to the set list and takes ownership; its InstanceUID must be new here.
    MetadataSet* adopt(std::unique_ptr<MetadataSet> set);
    const SetDef& requireSetDef(std::string_view className) const;

private:
    friend class MetadataSet;
    void instanceUidChanged(MetadataSet* set, const std::optional<Uuid>& oldUid, const Uuid& newUid);
    void forgetSet(MetadataSet* set);
    MetadataSet* cloneRecursive(const MetadataSet& source, std::vector<const MetadataSet*>& path);
    void stampGenerationUid();
    PrimerPack buildPrimer() const;
    void writeSets(MxfFile& file, const PrimerPack& primer) const;
    // The bytes left between `start` and `end` after the sets must be none or room for a whole
    // fill item: throws when they are not.
    void requireRoom(const MxfFile& file, int64_t start, int64_t end) const;
    // Reads one set and adopts it; a set of a dropped class only gives its InstanceUID.
    void readSet(const Key& key, const std::vector<uint8_t>& value, const ReadOptions& options,
                 std::set<Uuid>* dropped);
    void dropReferencesTo(const std::set<Uuid>& dropped);

    std::shared_ptr<DataModel> m_model;
    std::map<Key, SetFactory> m_factories;
    std::vector<std::unique_ptr<MetadataSet>> m_owned;
    std::vector<MetadataSet*> m_order;
    std::vector<MetadataSet*> m_borrowed;
    std::map<Uuid, MetadataSet*> m_byUid;
    std::optional<Uuid> m_generationUid;
    PrimerPack m_primer;
    PrimerPack m_registeredTags;
    // Where write() put the header metadata: its start, the end of its fill, and the pack
    // start and KAG of its partition.
    int64_t m_writtenStart = -1;
    int64_t m_writtenEnd = -1;
};

// The function face of HeaderMetadata::read for record-style readers: false, with the reason
// logged, where the object face throws.
bool readHeaderMetadata(MxfFile& file, uint64_t headerByteCount, HeaderMetadata* header);

} // namespace mxf
