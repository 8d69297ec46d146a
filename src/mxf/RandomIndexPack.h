#pragma once
// The random index pack at the end of a file: (BodySID, partition offset) for every partition,
// then the length of the whole pack as a 32-bit number, so that a reader finds it from the end.

#include "mxf/MxfFile.h"

#include <cstdint>
#include <vector>

namespace mxf {

struct RipEntry {
    uint32_t bodySid;
    uint64_t thisPartition;
    bool operator==(const RipEntry&) const = default;
};

bool writeRandomIndexPack(MxfFile& file, const std::vector<RipEntry>& entries);
// Reads the pack that ends the file. False when there is none or it is damaged (its length
// out of range, a wrong key, entries that do not fill it, an offset past the end of the file).
bool readRandomIndexPack(MxfFile& file, std::vector<RipEntry>* entries);

} // namespace mxf
