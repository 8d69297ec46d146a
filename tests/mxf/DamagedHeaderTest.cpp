// Damaged header metadata: each mutation of a valid header gives an MxfException, never a
// crash or a read past the bytes there; a value of the wrong size is kept but not interpreted,
// but for the one-byte-short product version some writers store, which reads whole.

#include "HeaderMetadataHelpers.h"

#include "../support/LogCapture.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfSetClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace mxf;

namespace {

struct Klv {
    size_t offset;      // of the key
    size_t valueOffset; // of the value
    uint64_t length;
    Key key;
};

// The KLVs of the bytes from `start` on, as far as they can be followed.
std::vector<Klv> walk(const std::vector<uint8_t>& bytes, size_t start)
{
    std::vector<Klv> klvs;
    size_t at = start;
    while (at + 17 <= bytes.size()) {
        Klv klv{at, 0, 0, {}};
        std::copy(bytes.begin() + at, bytes.begin() + at + 16, klv.key.bytes);
        uint8_t llen = 0;
        if (!decodeBer(&bytes[at + 16], bytes.size() - at - 16, &klv.length, &llen))
            break;
        klv.valueOffset = at + 16 + llen;
        klvs.push_back(klv);
        if (klv.length > bytes.size() - klv.valueOffset)
            break;
        at = klv.valueOffset + klv.length;
    }
    return klvs;
}

// The n-th set of the header metadata (after the partition pack and the primer pack).
Klv nthSet(const std::vector<uint8_t>& bytes, size_t n)
{
    size_t count = 0;
    for (const Klv& klv : walk(bytes, 0)) {
        if (isLocalSet(klv.key) && count++ == n)
            return klv;
    }
    ADD_FAILURE() << "no set " << n;
    return {};
}

void putBer4(std::vector<uint8_t>& bytes, const Klv& klv, uint64_t length)
{
    // The sets are written with 4-byte lengths (0x83 + 3 bytes).
    ASSERT_EQ(klv.valueOffset - klv.offset, 20u);
    bytes[klv.offset + 17] = uint8_t(length >> 16);
    bytes[klv.offset + 18] = uint8_t(length >> 8);
    bytes[klv.offset + 19] = uint8_t(length);
}

struct Mutation {
    const char* name;
    std::function<void(std::vector<uint8_t>&, uint64_t& headerByteCount)> apply;
};

const Mutation kMutations[] = {
    {"set_of_length_zero",
     [](std::vector<uint8_t>& b, uint64_t&) {
         const Klv set = nthSet(b, 1);
         putBer4(b, set, 0);
         // What was the set's value becomes a fill item so that the rest still follows.
         std::vector<uint8_t> fill(kFillKey.bytes, kFillKey.bytes + 16);
         const uint64_t rest = set.length - 20;
         fill.insert(fill.end(), {0x83, uint8_t(rest >> 16), uint8_t(rest >> 8), uint8_t(rest)});
         std::copy(fill.begin(), fill.end(), b.begin() + set.valueOffset);
     }},
    {"set_length_past_the_byte_count",
     [](std::vector<uint8_t>& b, uint64_t& count) { putBer4(b, nthSet(b, 2), count); }},
    {"set_length_past_the_file",
     [](std::vector<uint8_t>& b, uint64_t& count) {
         count = 1 << 30;
         putBer4(b, nthSet(b, 2), 0xffffff);
     }},
    {"ber_length_of_eight_bytes_past_everything",
     [](std::vector<uint8_t>& b, uint64_t&) {
         const Klv set = nthSet(b, 0);
         b[set.offset + 16] = 0x83;
         b[set.offset + 17] = 0xff;
         b[set.offset + 18] = 0xff;
         b[set.offset + 19] = 0xff;
     }},
    {"item_length_past_the_set",
     [](std::vector<uint8_t>& b, uint64_t&) {
         const Klv set = nthSet(b, 0);
         b[set.valueOffset + 2] = 0xff;
         b[set.valueOffset + 3] = 0xff;
     }},
    {"file_cut_inside_a_set",
     [](std::vector<uint8_t>& b, uint64_t&) { b.resize(nthSet(b, 3).valueOffset + 5); }},
    {"no_primer_pack",
     [](std::vector<uint8_t>& b, uint64_t&) {
         for (const Klv& klv : walk(b, 0)) {
             if (isPrimerPack(klv.key))
                 b[klv.offset + 13] = 0x7e;
         }
     }},
    {"malformed_instance_uid",
     [](std::vector<uint8_t>& b, uint64_t&) {
         const Klv set = nthSet(b, 0);
         // The first item is the InstanceUID (tag 3c0a, 16 bytes): say 15.
         ASSERT_EQ(b[set.valueOffset], 0x3c);
         b[set.valueOffset + 3] = 15;
     }},
};

class MxfDamagedHeader : public testing::TestWithParam<Mutation> {};

// Preface, ContentStorage, SourcePackage, Track, Sequence and SourceClip.
WrittenHeader writeSmallHeader(HeaderMetadata& header)
{
    auto* preface = header.create<Preface>();
    auto* storage = header.create<ContentStorage>();
    auto* package = header.create<SourcePackage>();
    auto* track = header.create<Track>();
    track->setTrackID(1);
    auto* sequence = header.create<Sequence>();
    auto* clip = header.create<SourceClip>();
    preface->setContentStorage(storage);
    storage->appendPackages(package);
    package->appendTracks(track);
    track->setSequence(sequence);
    sequence->appendStructuralComponents(clip);
    return writeHeader(header, 1, 64);
}

} // namespace

TEST_P(MxfDamagedHeader, GivesAnError)
{
    const Mutation& mutation = GetParam();
    HeaderMetadata header;
    WrittenHeader written = writeSmallHeader(header);
    std::vector<uint8_t> bytes = written.file->memoryBytes();
    uint64_t headerByteCount = written.partition.headerByteCount;
    mutation.apply(bytes, headerByteCount);
    auto damaged = MxfFile::openMemory(bytes);
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*damaged, &partition));
    HeaderMetadata read;
    EXPECT_THROW(read.read(*damaged, headerByteCount), MxfException);
}

INSTANTIATE_TEST_SUITE_P(Mutations, MxfDamagedHeader, testing::ValuesIn(kMutations),
                         [](const testing::TestParamInfo<Mutation>& info) { return std::string(info.param.name); });

TEST(MxfDamagedHeader, StrongReferenceLoopIsAnError)
{
    HeaderMetadata header;
    auto* sequence = header.create<Sequence>();
    auto* other = header.create<Sequence>();
    sequence->appendStructuralComponents(other);
    other->appendStructuralComponents(sequence);
    WrittenHeader written = writeHeader(header);
    EXPECT_THROW(readBack(written), MxfException);
}

TEST(MxfDamagedHeader, AMalformedValueIsKeptButNotInterpreted)
{
    HeaderMetadata header;
    auto* track = header.create<Track>();
    const Ul trackIdKey = track->itemDef("TrackID").key;
    // A raw write checks the type's size, so a 3-byte TrackID has to come from a file.
    EXPECT_THROW(track->setRawItem(trackIdKey, {1, 2, 3}), MxfException);
    track->setTrackID(0xaabbccdd);
    WrittenHeader written = writeHeader(header);
    std::vector<uint8_t> bytes = written.file->memoryBytes();
    const Klv set = nthSet(bytes, 0);
    // Item 4801 loses its last byte: 3 bytes are no UInt32.
    const std::vector<uint8_t> item{0x48, 0x01, 0x00, 0x04, 0xaa, 0xbb, 0xcc, 0xdd};
    auto found = std::search(bytes.begin() + static_cast<long>(set.valueOffset), bytes.end(), item.begin(), item.end());
    ASSERT_NE(found, bytes.end());
    found[3] = 3;
    bytes.erase(found + 7);
    putBer4(bytes, set, set.length - 1);
    auto file = MxfFile::openMemory(bytes);
    auto read = readHeader(*file, written.partition.headerByteCount - 1);
    auto* back = setAs<Track>(read->sets().at(0));
    EXPECT_TRUE(back->haveTrackID());
    EXPECT_THROW(back->getTrackID(), MxfException);
    ASSERT_NE(back->rawItem(trackIdKey), nullptr);
    EXPECT_EQ(*back->rawItem(trackIdKey), (std::vector<uint8_t>{0xaa, 0xbb, 0xcc}));
}

// Some writers store a product version as its AAF record, the release type in one byte: it
// reads as the version it is, without a word in the log, and is written back as a whole record.
TEST(MxfDamagedHeader, ANineByteProductVersionReadsWithoutAWarning)
{
    HeaderMetadata header;
    auto* identification = header.create<Identification>();
    identification->setToolkitVersion({1, 2, 3, 4, 5});
    WrittenHeader written = writeHeader(header);
    std::vector<uint8_t> bytes = written.file->memoryBytes();
    const Klv set = nthSet(bytes, 0);
    const std::vector<uint8_t> item{0x3c, 0x07, 0x00, 0x0a, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5};
    auto found = std::search(bytes.begin() + static_cast<long>(set.valueOffset), bytes.end(), item.begin(), item.end());
    ASSERT_NE(found, bytes.end());
    found[3] = 9;
    bytes.erase(found + 12); // the release type's high byte
    putBer4(bytes, set, set.length - 1);
    auto file = MxfFile::openMemory(bytes);
    LogCapture log;
    auto read = readHeader(*file, written.partition.headerByteCount - 1);
    EXPECT_EQ(log.text(), "");
    auto* back = setAs<Identification>(read->sets().at(0));
    EXPECT_EQ(back->getToolkitVersion(), (ProductVersion{1, 2, 3, 4, 5}));
    EXPECT_EQ(back->rawItem(back->itemDef("ToolkitVersion").key)->size(), 10u);
}
