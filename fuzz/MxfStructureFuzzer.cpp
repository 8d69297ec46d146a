// An MXF file's structure as the layer's readers see it: partition discovery (RIP, footer
// chain, scan) with each partition's index segments and essence pieces, the random index pack,
// then every KLV from the start with primer packs, index table segments and partition packs
// read where they are met.

#include "FuzzSupport.h"

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "mxf/PrimerPack.h"
#include "mxf/RandomIndexPack.h"

#include <vector>

using namespace mxf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto file = MxfFile::openMemory(std::vector<uint8_t>(data, data + size));
    std::vector<Partition> partitions;
    if (discoverPartitions(*file, &partitions)) {
        FUZZ_CHECK(!partitions.empty());
        std::vector<IndexTableSegment> segments;
        for (const Partition& partition : partitions) {
            FUZZ_CHECK(partition.thisPartition < size);
            readPartitionIndexSegments(*file, partition, &segments);
        }
        std::vector<EssencePiece> pieces;
        if (listEssencePieces(*file, partitions, &pieces)) {
            for (const EssencePiece& piece : pieces)
                FUZZ_CHECK(piece.filePosition <= piece.fileEnd && piece.fileEnd <= int64_t(size));
        }
    }
    std::vector<RipEntry> rip;
    if (readRandomIndexPack(*file, &rip)) {
        for (const RipEntry& entry : rip)
            FUZZ_CHECK(entry.thisPartition < size);
    }
    FUZZ_CHECK(file->seek(file->runIn()));
    Key key;
    uint8_t llen;
    uint64_t length;
    while (readKl(*file, &key, &llen, &length) && valueFits(*file, length)) {
        const int64_t end = file->tell() + int64_t(length);
        if (isPrimerPack(key)) {
            PrimerPack primer;
            if (PrimerPack::read(*file, length, &primer))
                FUZZ_CHECK(primer.size() * 18 + 8 <= length);
        } else if (isIndexTableSegment(key)) {
            IndexTableSegment segment;
            if (readIndexTableSegment(*file, length, &segment))
                FUZZ_CHECK(segment.indexEntries.size() * 11 <= length);
        } else if (isPartitionPack(key)) {
            Partition partition;
            if (readPartition(*file, key, length, &partition))
                FUZZ_CHECK(partition.essenceContainers.size() * 16 <= length);
        }
        if (!file->seek(end))
            break;
    }
    return 0;
}
