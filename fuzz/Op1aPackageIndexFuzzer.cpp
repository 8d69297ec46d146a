// The OP1a package index on an arbitrary file: built over the partitions of each body stream,
// then every package and GOP question asked, each past the end too.

#include "FuzzSupport.h"

#include "mxf/Op1aPackageIndex.h"
#include "mxf/PartitionDiscovery.h"

#include <set>
#include <vector>

using namespace mxf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mxf", data, size);
    auto file = MxfFile::openRead(path);
    std::vector<Partition> partitions;
    if (!file || !discoverPartitions(*file, &partitions))
        return 0;
    std::set<uint32_t> bodySids;
    for (const Partition& partition : partitions)
        if (partition.bodySid != 0)
            bodySids.insert(partition.bodySid);
    for (const uint32_t bodySid : bodySids) {
        Op1aPackageIndex index;
        std::string error;
        if (!index.build(*file, partitions, bodySid, -1, &error)) {
            FUZZ_CHECK(!error.empty());
            continue;
        }
        FUZZ_CHECK(index.packageCount() > 0);
        // Every package lies inside the file, after the one before it.
        for (size_t frame = 0; frame <= index.packageCount(); ++frame) {
            if (frame < index.packageCount()) {
                FUZZ_CHECK(index.packageStart(frame) < index.packageEnd(frame));
                FUZZ_CHECK(index.packageEnd(frame) <= int64_t(size));
                FUZZ_CHECK(frame == 0 || index.packageStart(frame - 1) < index.packageStart(frame));
            }
            FUZZ_CHECK(index.findGopStart(frame) <= frame);
            FUZZ_CHECK(!index.isClosedGopStart(frame) || index.isGopStart(frame));
        }
    }
    return 0;
}
