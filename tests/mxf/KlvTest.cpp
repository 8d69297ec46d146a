#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"

#include "KlvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mxf;

namespace {

struct BerCase {
    uint64_t length;
    uint8_t llen;
    std::vector<uint8_t> bytes;
};

const BerCase kBerCases[] = {
    {0, 1, {0x00}},
    {0x7f, 1, {0x7f}},
    {0x80, 2, {0x81, 0x80}},
    {0xff, 2, {0x81, 0xff}},
    {0x100, 3, {0x82, 0x01, 0x00}},
    {0x7f, 4, {0x83, 0x00, 0x00, 0x7f}},
    {0x123456, 4, {0x83, 0x12, 0x34, 0x56}},
    {97, 9, {0x88, 0, 0, 0, 0, 0, 0, 0, 97}},
    {0x0102030405060708, 9, {0x88, 1, 2, 3, 4, 5, 6, 7, 8}},
};

TEST(Ber, EncodesAndDecodesKnownBytes)
{
    for (const BerCase& c : kBerCases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> out(c.llen);
        ASSERT_TRUE(encodeBer(c.length, c.llen, out.data()));
        EXPECT_EQ(out, c.bytes);
        uint64_t length = 0;
        uint8_t llen = 0;
        ASSERT_TRUE(decodeBer(c.bytes.data(), c.bytes.size(), &length, &llen));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(llen, c.llen);
    }
}

TEST(Ber, RefusesWhatDoesNotFitOrIsMalformed)
{
    uint8_t out[9];
    EXPECT_FALSE(encodeBer(0x80, 1, out));
    EXPECT_FALSE(encodeBer(0x1000000, 4, out));
    EXPECT_FALSE(encodeBer(1, 10, out));
    uint64_t length;
    uint8_t llen;
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {0x80}, {0x89, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0x83, 0x00}, {0x88, 0x80, 0, 0, 0, 0, 0, 0, 0}};
    for (const auto& bytes : bad)
        EXPECT_FALSE(decodeBer(bytes.data(), bytes.size(), &length, &llen));
    EXPECT_EQ(minBerLlen(0x7f), 1);
    EXPECT_EQ(minBerLlen(0x80), 2);
    EXPECT_EQ(minBerLlen(0x10000), 4);
}

TEST(Klv, WritesKlWithTheFileMinimumAndReadsItBack)
{
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(writeKl(*file, kPrimerPackKey, 5));
    file->setMinLlen(9);
    ASSERT_TRUE(writeKl(*file, kIndexTableSegmentKey, 0x1234));
    ASSERT_TRUE(writeFixedKl(*file, kFillKey, 8, 3));
    const std::vector<uint8_t>& bytes = file->memoryBytes();
    ASSERT_EQ(bytes.size(), 16u + 4 + 16 + 9 + 16 + 8);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 20), (std::vector<uint8_t>{0x83, 0, 0, 5}));
    EXPECT_EQ(bytes[36], 0x88);
    EXPECT_EQ(bytes[61], 0x87);

    ASSERT_TRUE(file->seek(0));
    const ReadKl kl = readKlOrFail(*file);
    EXPECT_EQ(kl.key, kPrimerPackKey);
    EXPECT_EQ(kl.llen, 4);
    EXPECT_EQ(kl.length, 5u);
}

TEST(Klv, NextNonFillerSkipsBothFillKeyVersions)
{
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(writeFill(*file, 30));
    ASSERT_TRUE(writeFixedKl(*file, kFillKeyV1, 1, 2) && file->writeZeros(2));
    ASSERT_TRUE(writeKl(*file, kRandomIndexPackKey, 0));
    ASSERT_TRUE(file->seek(0));
    Key key;
    uint8_t llen;
    uint64_t length;
    ASSERT_TRUE(readNextNonFillerKl(*file, &key, &llen, &length));
    EXPECT_EQ(key, kRandomIndexPackKey);
    EXPECT_EQ(file->tell(), 30 + 19 + 20);
    EXPECT_FALSE(readNextNonFillerKl(*file, &key, &llen, &length));
}

struct FillCase {
    uint8_t minLlen;
    uint32_t kag;
    int64_t partitionStart;
    int64_t position;
    uint64_t expectedFill; // 0: nothing written
};

// A gap below 16 + llen bytes takes one more KAG.
const FillCase kFillCases[] = {
    {4, 1, 0, 1000, 0},
    {4, 512, 0, 512, 0},
    {4, 512, 0, 500, 512 + 12},
    {4, 512, 0, 493, 19 + 512},
    {4, 512, 0, 492, 20},
    {4, 512, 100, 600, 12 + 512},
    {4, 16, 0, 8, 8 + 16},
    {4, 16, 0, 9, 7 + 16},
    {4, 16, 0, 13, 3 + 16 + 16},
    {9, 256, 0, 230, 26},
    {9, 256, 0, 232, 24 + 256},
    {9, 131072, 0x40020, 0x40020 + 57, 131072 - 57},
};

TEST(Klv, FillToKagWritesTheGapOrOneMoreKag)
{
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(testing::Message() << "llen " << int(c.minLlen) << " kag " << c.kag << " at " << c.position);
        auto file = MxfFile::openMemory();
        file->setMinLlen(c.minLlen);
        ASSERT_TRUE(file->seek(c.position));
        ASSERT_TRUE(fillToKag(*file, c.partitionStart, c.kag));
        EXPECT_EQ(file->tell(), c.position + int64_t(c.expectedFill));
        if (c.expectedFill == 0)
            continue;
        ASSERT_TRUE(file->seek(c.position));
        const ReadKl kl = readKlOrFail(*file);
        EXPECT_EQ(kl.key, kFillKey);
        EXPECT_EQ(kl.llen, c.minLlen);
        EXPECT_EQ(16 + kl.llen + kl.length, c.expectedFill);
        EXPECT_EQ((c.position + int64_t(c.expectedFill) - c.partitionStart) % c.kag, 0);
    }
}

TEST(Klv, FillToPositionAndAllocateSpace)
{
    auto file = MxfFile::openMemory();
    file->setMinLlen(9);
    ASSERT_TRUE(file->seek(100));
    ASSERT_TRUE(fillToPosition(*file, 0x40020));
    EXPECT_EQ(file->tell(), 0x40020);
    EXPECT_TRUE(fillToPosition(*file, 0x40020));
    EXPECT_FALSE(fillToPosition(*file, 0x40000));
    EXPECT_FALSE(fillToPosition(*file, 0x40020 + 24));

    auto as02 = MxfFile::openMemory();
    ASSERT_TRUE(as02->seek(10));
    ASSERT_TRUE(allocateSpaceToKag(*as02, 0, 1, 6144));
    EXPECT_EQ(as02->tell(), 10 + 6144);
    ASSERT_TRUE(allocateSpaceToKag(*as02, 0, 512, 100));
    EXPECT_EQ(as02->tell(), 6656);
}

} // namespace
