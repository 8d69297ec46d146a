#include "AtomTestSupport.h"

#include "base/FourCC.h"
#include "writers/mov/TimecodeCaptionAtoms.h"

#include <gtest/gtest.h>

namespace {

TrakParams timecode(int32_t timeScale, int32_t frameDuration, bool dropFrame, const std::string& reel)
{
    TrakParams p;
    p.fourCC = fourCC("tmcd");
    p.tcTimeScale = timeScale;
    p.tcFrameDuration = frameDuration;
    p.dropFrame = dropFrame;
    p.reelName = reel;
    return p;
}

TEST(TmcdData, Layout)
{
    const auto b = bytesOf(*makeTmcdData(timecode(30000, 1001, true, "TAPE01")));
    ASSERT_EQ(b.size(), 52u);
    EXPECT_EQ(words(b, 0, 8), (std::vector<uint32_t>{52, fourCC("tmcd"), 0, 1, 0, 1, 30000, 1001}));
    EXPECT_EQ(b[32], 30);
    EXPECT_EQ(b[33], 0);
    EXPECT_EQ(words(b, 34, 3), (std::vector<uint32_t>{18, fourCC("name"), 0x00060000}));
    EXPECT_EQ(std::string(b.begin() + 46, b.end()), "TAPE01");
}

TEST(TmcdData, FramesPerSecondRoundUp)
{
    struct Case {
        int32_t scale, duration;
        uint8_t frames;
    };
    for (const Case& c : {Case{30000, 1001, 30}, Case{24000, 1001, 24}, Case{25000, 1000, 25}, Case{60000, 1001, 60},
                          Case{25000, 0, 0}}) {
        const auto b = bytesOf(*makeTmcdData(timecode(c.scale, c.duration, false, "")));
        EXPECT_EQ(b[32], c.frames) << c.scale << "/" << c.duration;
        EXPECT_EQ(be32(b, 20), 0u);
    }
}

TEST(TmcdData, NameLengthSetsTheSizes)
{
    auto empty = makeTmcdData(timecode(25, 1, false, ""));
    EXPECT_EQ(empty->getSize(), 46u);
    EXPECT_EQ(words(bytesOf(*empty), 34, 3), (std::vector<uint32_t>{12, fourCC("name"), 0}));
    EXPECT_EQ(makeTmcdData(timecode(25, 1, false, std::string(31, 'r')))->getSize(), 77u);
    EXPECT_EQ(makeTmcdData(timecode(25, 1, false, std::string(40, 'r')))->getSize(), 77u);
}

TEST(MediaInformationAtoms, FixedLayouts)
{
    const auto tcmi = bytesOf(*makeTcmi());
    ASSERT_EQ(tcmi.size(), 64u);
    EXPECT_EQ(words(tcmi, 0, 8), (std::vector<uint32_t>{64, fourCC("tcmi"), 0, 0, 0, 0, 0x00FF, 0x00FF00FF}));
    std::vector<uint8_t> font = {13, 'L', 'u', 'c', 'i', 'd', 'a', ' ', 'G', 'r', 'a', 'n', 'd', 'e'};
    font.resize(32, 0);
    EXPECT_EQ(std::vector<uint8_t>(tcmi.begin() + 32, tcmi.end()), font);

    EXPECT_EQ(words(bytesOf(*makeGmin()), 0, 6),
              (std::vector<uint32_t>{24, fourCC("gmin"), 0, 0x00408000, 0x80008000, 0}));
    EXPECT_EQ(words(bytesOf(*makeDref()), 0, 7),
              (std::vector<uint32_t>{28, fourCC("dref"), 0, 1, 12, fourCC("alis"), 1}));
}

TEST(Clcp, CaptionEntryHoldsCmpl)
{
    EXPECT_EQ(words(bytesOf(*makeClcp()), 0, 7),
              (std::vector<uint32_t>{28, fourCC("c708"), 0, 1, 12, fourCC("cmpl"), fourCC("d608")}));
}

TEST(Empty, IsFourZeroBytesThatCountInTheParent)
{
    MovAtom parent(fourCC("stsd"));
    parent.addChild(std::make_shared<Empty>());
    EXPECT_EQ(parent.getSize(), 12u);
    EXPECT_EQ(bytesOf(parent), (std::vector<uint8_t>{0, 0, 0, 12, 's', 't', 's', 'd', 0, 0, 0, 0}));
}

} // namespace
