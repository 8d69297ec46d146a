#pragma once
// The primer pack: the table that maps the 2-byte local tags of header metadata sets to the
// 16-byte item labels. Items of the standard sets have fixed (static) tags; items known only at
// run time (registered frameworks, extension properties) are given dynamic tags from 0xffff
// downwards when they are registered.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mxf {

struct PrimerEntry {
    uint16_t tag;
    Ul item;
    bool operator==(const PrimerEntry&) const = default;
};

class PrimerPack {
public:
    // Lowest tag handed out dynamically; tags below are static.
    static constexpr uint16_t kFirstDynamicTag = 0x8000;

    // The tag of `item`: `staticTag` when not 0, else a fresh dynamic tag. An item already
    // registered keeps its tag. Returns 0 when the static tag belongs to another item or no
    // dynamic tag is left.
    uint16_t registerItem(const Ul& item, uint16_t staticTag = 0);
    bool findTag(const Ul& item, uint16_t* tag) const;
    bool findItem(uint16_t tag, Ul* item) const;

    // In registration (or file) order.
    const std::vector<PrimerEntry>& entries() const { return m_entries; }
    size_t size() const { return m_entries.size(); }
    // Bytes of the pack's value.
    uint64_t valueSize() const;

    bool write(MxfFile& file) const;
    // Reads a pack's value after its KL. Refuses a tag given twice to different items.
    static bool read(MxfFile& file, uint64_t length, PrimerPack* primer);

private:
    bool add(uint16_t tag, const Ul& item);

    std::vector<PrimerEntry> m_entries;
    std::map<uint16_t, Ul> m_byTag;
    std::map<Ul, uint16_t> m_byItem;
    uint16_t m_nextDynamic = 0xffff;
};

} // namespace mxf
