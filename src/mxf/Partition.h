#pragma once
// Partition packs: the header, body and footer packs that open each partition of a file.
//
// The offsets a pack stores (ThisPartition, PreviousPartition, FooterPartition) count from the
// header partition pack, so file positions are these plus the file's run-in.

#include "mxf/MxfFile.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfTypes.h"

#include <cstdint>
#include <vector>

namespace mxf {

struct Partition {
    PartitionKind kind = PartitionKind::Header;
    PartitionStatus status = PartitionStatus::OpenIncomplete;
    uint16_t majorVersion = 1;
    uint16_t minorVersion = 3;
    uint32_t kagSize = 1;
    uint64_t thisPartition = 0;
    uint64_t previousPartition = 0;
    uint64_t footerPartition = 0;
    uint64_t headerByteCount = 0;
    uint64_t indexByteCount = 0;
    uint32_t indexSid = 0;
    uint64_t bodyOffset = 0;
    uint32_t bodySid = 0;
    Ul operationalPattern{};
    // In the order the writer gives them.
    std::vector<Ul> essenceContainers;

    // Where a writer put things, so that the byte counts can be filled in later (file
    // positions; -1 while unknown), and the length field it wrote the pack with.
    int64_t headerStart = -1;
    int64_t indexStart = -1;
    uint8_t packLlen = 0;
    uint32_t packEssenceContainerCount = 0;

    Key key() const { return partitionPackKey(kind, status); }
    bool isClosed() const;
    bool isComplete() const;
    // Adds a label unless the list already holds it.
    void appendEssenceContainer(const Ul& label);
};

// Value bytes of a pack with `essenceContainerCount` labels.
uint64_t partitionPackValueSize(size_t essenceContainerCount);

// Reads a pack's value after its KL has been read with `key`.
bool readPartition(MxfFile& file, const Key& key, uint64_t length, Partition* partition);
// Reads the pack at `offset` (counted from the header partition pack).
bool readPartitionAt(MxfFile& file, uint64_t offset, Partition* partition);
// Writes the pack at the current position as it stands; ThisPartition becomes that position
// less the run-in. Remembers the llen and label count so that an update in place keeps the
// pack's size.
bool writePartition(MxfFile& file, Partition& partition);

// Finds the header partition pack at the start of the file or after a run-in of up to 65535
// bytes, sets the file's run-in and reads the pack's KL.
bool readHeaderPartitionPackKl(MxfFile& file, Key* key, uint8_t* llen, uint64_t* length);
// The header partition pack, run-in handled.
bool readHeaderPartition(MxfFile& file, Partition* partition);

} // namespace mxf
