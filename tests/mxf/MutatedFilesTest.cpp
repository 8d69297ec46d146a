// Damaged copies of a file made by ffmpeg: every reader of the layer gives an error result or
// what is really there, never a crash, a read outside the file or an unbounded allocation.

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "mxf/PrimerPack.h"
#include "mxf/RandomIndexPack.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mxf;

namespace {

// Where the structures of the good file lie (file positions).
struct Layout {
    int64_t primer = 0;
    int64_t essence = 0;
    int64_t footer = 0;
    int64_t index = 0;
    int64_t rip = 0;
    int64_t size = 0;
};

// What the readers made of a file.
struct Outcome {
    bool discovered = false;
    PartitionSource source = PartitionSource::ForwardScan;
    size_t partitions = 0;
    bool primer = false;
    bool index = false;
};

Outcome readAll(const std::vector<uint8_t>& bytes)
{
    Outcome outcome;
    auto file = MxfFile::openMemory(bytes);
    std::vector<Partition> partitions;
    outcome.discovered = discoverPartitions(*file, &partitions, &outcome.source);
    outcome.partitions = partitions.size();
    for (const Partition& partition : partitions)
        EXPECT_LT(partition.thisPartition, bytes.size());
    Key key;
    uint8_t llen;
    uint64_t length;
    Partition header;
    if (readHeaderPartition(*file, &header) && readNextNonFillerKl(*file, &key, &llen, &length) && isPrimerPack(key)) {
        PrimerPack primer;
        outcome.primer = PrimerPack::read(*file, length, &primer);
    }
    // Every index segment of every partition found.
    for (const Partition& partition : partitions) {
        std::vector<IndexTableSegment> segments;
        if (partition.indexByteCount != 0)
            outcome.index = readPartitionIndexSegments(*file, partition, &segments) && !segments.empty();
    }
    return outcome;
}

Layout layoutOf(const std::vector<uint8_t>& bytes)
{
    Layout layout;
    layout.size = int64_t(bytes.size());
    auto file = MxfFile::openMemory(bytes);
    std::vector<Partition> partitions;
    EXPECT_TRUE(discoverPartitions(*file, &partitions));
    Key key;
    uint8_t llen = 0;
    uint64_t length = 0;
    EXPECT_TRUE(readPartitionAt(*file, 0, &partitions[0]) && readNextNonFillerKl(*file, &key, &llen, &length));
    layout.primer = file->tell() - 16 - llen;
    EXPECT_EQ(partitions.size(), 3u);
    EXPECT_TRUE(readPartitionAt(*file, partitions[1].thisPartition, &partitions[1]));
    EXPECT_TRUE(readNextNonFillerKl(*file, &key, &llen, &length) && isEssenceElement(key));
    layout.essence = file->tell() - 16 - llen;
    layout.footer = int64_t(partitions.back().thisPartition);
    EXPECT_TRUE(readPartitionAt(*file, partitions.back().thisPartition, &partitions.back()));
    EXPECT_TRUE(readNextNonFillerKl(*file, &key, &llen, &length) && isIndexTableSegment(key));
    layout.index = file->tell() - 16 - llen;
    layout.rip = layout.size - int64_t(loadBE(bytes.data() + bytes.size() - 4, 4));
    return layout;
}

void put(std::vector<uint8_t>& bytes, int64_t at, uint64_t value, int size)
{
    storeBE(bytes.data() + at, value, size);
}

// Offsets of the partition pack fields after the 20-byte KL ffmpeg writes.
constexpr int64_t kPreviousPartition = 20 + 16;
constexpr int64_t kFooterPartition = 20 + 24;

struct Mutation {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const Layout&)> apply;
    Outcome expected;
};

const Mutation kMutations[] = {
    {"untouched", [](auto&, const auto&) {}, {true, PartitionSource::RandomIndexPack, 3, true, true}},
    {"empty", [](auto& b, const auto&) { b.clear(); }, {false, {}, 0, false, false}},
    {"cut inside the header pack", [](auto& b, const auto&) { b.resize(40); }, {false, {}, 0, false, false}},
    {"cut inside the primer", [](auto& b, const auto& l) { b.resize(size_t(l.primer + 100)); },
     {true, PartitionSource::ForwardScan, 1, false, false}},
    {"cut inside the index", [](auto& b, const auto& l) { b.resize(size_t(l.index + 100)); },
     {true, PartitionSource::FooterChain, 3, true, false}},
    {"primer length past the end", [](auto& b, const auto& l) { put(b, l.primer + 16, 0x837fffff, 4); },
     {true, PartitionSource::RandomIndexPack, 3, false, true}},
    {"zero-length primer", [](auto& b, const auto& l) { put(b, l.primer + 16, 0x83000000, 4); },
     {true, PartitionSource::RandomIndexPack, 3, false, true}},
    {"primer count past its value", [](auto& b, const auto& l) { put(b, l.primer + 20, 0x7fffffff, 4); },
     {true, PartitionSource::RandomIndexPack, 3, false, true}},
    {"zero-length index segment", [](auto& b, const auto& l) { put(b, l.index + 16, 0x83000000, 4); },
     {true, PartitionSource::RandomIndexPack, 3, true, false}},
    {"index length past the end", [](auto& b, const auto& l) { put(b, l.index + 16, 0x88ffffffull, 4); },
     {true, PartitionSource::RandomIndexPack, 3, true, false}},
    {"RIP offset past the end", [](auto& b, const auto& l) { put(b, l.rip + 20 + 12 + 4, 0x7fffffff, 8); },
     {true, PartitionSource::FooterChain, 3, true, true}},
    {"RIP length past the start", [](auto& b, const auto&) { put(b, int64_t(b.size()) - 4, 0xffffffff, 4); },
     {true, PartitionSource::FooterChain, 3, true, true}},
    {"footer chain loops without a RIP",
     [](auto& b, const auto& l) {
         put(b, int64_t(b.size()) - 4, 0, 4);
         put(b, l.footer + kPreviousPartition, uint64_t(l.footer), 8);
     },
     {true, PartitionSource::ForwardScan, 3, true, true}},
    {"footer chain points forwards without a RIP",
     [](auto& b, const auto& l) {
         put(b, int64_t(b.size()) - 4, 0, 4);
         put(b, l.footer + kPreviousPartition, uint64_t(l.size - 200), 8);
     },
     {true, PartitionSource::ForwardScan, 3, true, true}},
    {"footer offset past the end without a RIP",
     [](auto& b, const auto& l) {
         put(b, int64_t(b.size()) - 4, 0, 4);
         put(b, kFooterPartition, uint64_t(l.size) * 2, 8);
     },
     {true, PartitionSource::ForwardScan, 3, true, true}},
    {"essence length past the end without a RIP",
     [](auto& b, const auto& l) {
         put(b, int64_t(b.size()) - 4, 0, 4);
         put(b, kFooterPartition, 0, 8);
         put(b, l.essence + 16, 0x88ffffffull, 4);
     },
     {true, PartitionSource::ForwardScan, 2, true, false}},
};

TEST(MutatedFiles, ReadersGiveErrorsOrWhatIsThere)
{
    TempFolder folder;
    const std::string path = folder / "lgop.mxf";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=320x240:r=25 -t 0.4 -c:v mpeg2video "
                         "-g 6 -bf 2 -pix_fmt yuv422p -f mxf "
                         + shellQuote(path)),
              0);
    const std::vector<uint8_t> good = readFileBytes(path);
    const Layout layout = layoutOf(good);
    ASSERT_GT(layout.index, layout.footer);
    for (const Mutation& mutation : kMutations) {
        SCOPED_TRACE(mutation.name);
        std::vector<uint8_t> bytes = good;
        mutation.apply(bytes, layout);
        const Outcome outcome = readAll(bytes);
        EXPECT_EQ(outcome.discovered, mutation.expected.discovered);
        if (outcome.discovered) {
            EXPECT_EQ(outcome.source, mutation.expected.source);
            EXPECT_EQ(outcome.partitions, mutation.expected.partitions);
        }
        EXPECT_EQ(outcome.primer, mutation.expected.primer);
        EXPECT_EQ(outcome.index, mutation.expected.index);
    }
}

} // namespace
