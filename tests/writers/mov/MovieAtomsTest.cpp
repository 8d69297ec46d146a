#include "AtomTestSupport.h"

#include "base/FourCC.h"
#include "writers/mov/MovieAtoms.h"
#include "writers/mov/TrackHeaders.h"

#include <gtest/gtest.h>

namespace {

const std::vector<uint32_t> kIdentityMatrix = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};

TEST(Ftyp, QuickTimeBrandCarriesItsMinorVersion)
{
    Ftyp ftyp(fourCC("qt  "));
    const std::vector<uint8_t> expected = {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 0x20, 0x05, 0x03, 0x00,
                                           'q', 't', ' ', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytesOf(ftyp), expected);
}

TEST(Ftyp, OtherBrandsEndWithTheFreeWordsInsideTheAtom)
{
    Ftyp ftyp(fourCC("mp42"));
    const std::vector<uint8_t> expected = {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'm', 'p', '4', '2', 0, 0, 0, 0,
                                           'm', 'p', '4', '2', 0, 0, 0, 0, 0, 0, 0, 8, 'f', 'r', 'e', 'e'};
    EXPECT_EQ(bytesOf(ftyp), expected);
}

TEST(Mvhd, LayoutAndInPlaceUpdate)
{
    Mvhd mvhd(24000, 2082844800u, 2082844800u);
    mvhd.setNextTrackId(4);
    MemoryWriter writer;
    writer.bytes.assign(10, 0xEE);
    writer.seekToEnd();
    ASSERT_TRUE(mvhd.write(writer));
    std::vector<uint8_t> b(writer.bytes.begin() + 10, writer.bytes.end());
    ASSERT_EQ(b.size(), 108u);
    EXPECT_EQ(mvhd.getSize(), 108u);
    EXPECT_EQ(be32(b, 12), 0x7C25B080u);
    EXPECT_EQ(be32(b, 16), 0x7C25B080u);
    EXPECT_EQ(be32(b, 20), 24000u);
    EXPECT_EQ(be32(b, 28), 0x00010000u);
    EXPECT_EQ(be16(b, 32), 256);
    EXPECT_EQ(words(b, 44, 9), kIdentityMatrix);
    EXPECT_EQ(be32(b, 104), 4u);

    ASSERT_TRUE(mvhd.update(writer, 1001, 77));
    EXPECT_EQ(be32(writer.bytes, 10 + 16), 77u);
    EXPECT_EQ(be32(writer.bytes, 10 + 24), 1001u);
    EXPECT_EQ(writer.bytes.size(), 118u);
}

TEST(Tref, HoldsBothReferencesWithIdsZeroUntilSet)
{
    Tref tref;
    EXPECT_EQ(words(bytesOf(tref), 0, 8),
              (std::vector<uint32_t>{32, fourCC("tref"), 12, fourCC("tmcd"), 0, 12, fourCC("clcp"), 0}));
    tref.setTimecodeTrackId(3);
    tref.setCaptionTrackId(4);
    const auto b = bytesOf(tref);
    EXPECT_EQ(be32(b, 16), 3u);
    EXPECT_EQ(be32(b, 28), 4u);
}

TEST(Elst, SetDurationRewritesOnlyTheTrackDuration)
{
    Edts edts;
    EXPECT_EQ(edts.getSize(), 36u);
    MemoryWriter writer;
    ASSERT_TRUE(edts.write(writer));
    EXPECT_EQ(words(writer.bytes, 8, 7),
              (std::vector<uint32_t>{28, fourCC("elst"), 0, 1, 0, 0, 0x00010000}));
    const auto before = writer.bytes;
    ASSERT_TRUE(edts.elst().setDuration(writer, 1001));
    auto expected = before;
    expected[8 + 16 + 2] = 0x03;
    expected[8 + 16 + 3] = 0xE9;
    EXPECT_EQ(writer.bytes, expected);
}

TEST(Free, WritesOnlyItsHeaderButReportsItsWholeSize)
{
    Free small(8), large(1000);
    EXPECT_EQ(bytesOf(small), (std::vector<uint8_t>{0, 0, 0, 8, 'f', 'r', 'e', 'e'}));
    EXPECT_EQ(large.getSize(), 1000u);
    EXPECT_EQ(bytesOf(large), (std::vector<uint8_t>{0, 0, 0x03, 0xE8, 'f', 'r', 'e', 'e'}));
}

struct HeaderCase {
    const char* name;
    std::shared_ptr<MovAtom> atom;
    std::vector<uint32_t> words; // the whole atom as big-endian words
};

std::vector<HeaderCase> headerCases()
{
    return {
        {"mdhd", std::make_shared<Mdhd>(48000u), {32, fourCC("mdhd"), 0, 0, 0, 48000, 0, 0}},
        {"vmhd", std::make_shared<Vmhd>(), {20, fourCC("vmhd"), 1, 0x00408000, 0x80008000}},
        {"smhd", std::make_shared<Smhd>(), {16, fourCC("smhd"), 0, 0}},
        {"gmhd",
         std::make_shared<Gmhd>(),
         {32, fourCC("gmhd"), 24, fourCC("gmin"), 0, 0x00408000, 0x80008000, 0}},
        {"dinf",
         std::make_shared<Dinf>(),
         {36, fourCC("dinf"), 28, fourCC("dref"), 0, 1, 12, fourCC("alis"), 1}},
    };
}

TEST(TrackHeaders, FixedLayouts)
{
    for (const HeaderCase& c : headerCases()) {
        SCOPED_TRACE(c.name);
        const auto b = bytesOf(*c.atom);
        EXPECT_EQ(c.atom->getSize(), b.size());
        EXPECT_EQ(words(b, 0, b.size() / 4), c.words);
    }
}

TEST(TrackHeaders, TmcdHoldsTheTimecodeMediaInformation)
{
    Tmcd tmcd;
    const auto b = bytesOf(tmcd);
    ASSERT_EQ(b.size(), 72u);
    EXPECT_EQ(text4(b, 12), "tcmi");
}

TEST(Hdlr, IsSixtyFourBytesWithTheNameField)
{
    Hdlr hdlr(fourCC("mhlr"), fourCC("vide"));
    const auto b = bytesOf(hdlr);
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(words(b, 0, 8), (std::vector<uint32_t>{64, fourCC("hdlr"), 0, fourCC("mhlr"), fourCC("vide"),
                                                     fourCC("appl"), 1, 1}));
    EXPECT_EQ(b[32], 13);
    EXPECT_EQ(std::string(b.begin() + 33, b.begin() + 46), "Media Handler");
    EXPECT_EQ(b[63], 0);
}

TEST(Tkhd, VideoTrackLayoutAndTwoUpdates)
{
    Tkhd tkhd(1, 1920, 1080, 5, 6);
    MemoryWriter writer;
    ASSERT_TRUE(tkhd.write(writer));
    const auto& b = writer.bytes;
    ASSERT_EQ(b.size(), 92u);
    EXPECT_EQ(words(b, 0, 4), (std::vector<uint32_t>{92, fourCC("tkhd"), 0x0F, 5}));
    EXPECT_EQ(be32(b, 16), 6u);
    EXPECT_EQ(be32(b, 20), 1u);
    EXPECT_EQ(be16(b, 44), 0x0100);
    EXPECT_EQ(words(b, 48, 9), kIdentityMatrix);
    EXPECT_EQ(be32(b, 84), 0x07800000u);
    EXPECT_EQ(be32(b, 88), 0x04380000u);

    ASSERT_TRUE(tkhd.update(writer, 100, 7));
    ASSERT_TRUE(tkhd.update(writer, 200, 8));
    EXPECT_EQ(be32(b, 16), 8u);
    EXPECT_EQ(be32(b, 28), 200u);
}

TEST(Tkhd, SoundTrackHasNoSizeAndFullVolume)
{
    Tkhd tkhd(2, 0, 0, 0, 0);
    const auto b = bytesOf(tkhd);
    EXPECT_EQ(be32(b, 84), 0u);
    EXPECT_EQ(be32(b, 88), 0u);
    EXPECT_EQ(be16(b, 44), 0x0100);
}

TEST(Mdhd, UpdateRewritesTheDuration)
{
    Mdhd mdhd(25000);
    MemoryWriter writer;
    ASSERT_TRUE(mdhd.write(writer));
    ASSERT_TRUE(mdhd.update(writer, 0xFFFFFFFFu));
    EXPECT_EQ(be32(writer.bytes, 24), 0xFFFFFFFFu);
    EXPECT_EQ(be32(writer.bytes, 20), 25000u);
}

} // namespace
