#pragma once
// Where each frame's content package lies in an OP1a file, and which frames start a GOP.
//
// Where the content packages lie comes from the index table segments of every partition and,
// past what they cover, from a walk over the essence, so that a file still being written (open
// header partition, no footer, index only in body partitions, or none) gives every complete
// frame it holds. Index entries that do not land on a content package end the indexed part.
//
// GOP starts come from the index entries: an entry with no key-frame offset starts a GOP, and
// one marked random access starts a closed one; every frame of constant-size edit units starts
// a closed GOP. Frames found by the walk past the index start none.
//
// Function face: a file it cannot index gives false with a message; nothing throws out of it.
// It keeps no file: build() reads what it needs.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"
#include "mxf/Partition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mxf {

class Op1aPackageIndex {
public:
    // Indexes the content packages of body stream `bodySid`, `duration` of them at most when it
    // is not negative. False, with *error, when the essence cannot be located, does not start
    // with a content package, or its first package is not whole.
    bool build(MxfFile& file, const std::vector<Partition>& partitions, uint32_t bodySid, int64_t duration,
               std::string* error);
    void clear() { *this = {}; }

    size_t packageCount() const { return m_packages.size(); }
    // File position of the content package of `frame`, and where it ends (the next package's
    // start, or the end of the essence); `frame` below packageCount().
    int64_t packageStart(size_t frame) const { return m_packages[frame]; }
    int64_t packageEnd(size_t frame) const
    {
        return frame + 1 < m_packages.size() ? m_packages[frame + 1] : m_essenceEnd;
    }
    // The size the file had when it was indexed: what a read may trust the index for.
    int64_t fileSize() const { return m_fileSize; }

    // The key that starts every content package.
    const Key& startKey() const { return m_startKey; }
    // After a package's first KLV: the next package's start, a partition pack, or anything that
    // is neither essence nor fill ends it.
    bool endsPackage(const Key& key) const;

    bool isGopStart(size_t frame) const { return frame < m_gops.size() && m_gops[frame] != GopMark::None; }
    bool isClosedGopStart(size_t frame) const { return frame < m_gops.size() && m_gops[frame] == GopMark::Closed; }
    // The GOP start at or before `frame`; 0 past the indexed frames.
    size_t findGopStart(size_t frame) const;

    // What the index says of a frame's GOP.
    enum class GopMark : uint8_t { None, Open, Closed };

private:
    void walkPackages(MxfFile& file, int64_t from, int64_t duration);
    // The end of the content package at `position` (the next package's start, or the end of
    // what the file holds); the essence elements it holds in *elements. None when the package
    // is not whole.
    std::optional<int64_t> wholePackageEnd(MxfFile& file, int64_t position, size_t* elements) const;
    bool isPackageStart(MxfFile& file, int64_t position) const;

    Key m_startKey{};
    // The essence elements of the first package: a later one with fewer is cut short.
    size_t m_packageElements = 0;
    int64_t m_fileSize = 0;
    // File position of each frame's content package, and where the last one ends.
    std::vector<int64_t> m_packages;
    int64_t m_essenceEnd = 0;
    // The GOP mark of each indexed frame.
    std::vector<GopMark> m_gops;
};

} // namespace mxf
