#include "AtomTestSupport.h"

#include "base/FourCC.h"
#include "writers/mov/ImageExtensions.h"
#include "writers/mov/VideoDescriptions.h"

#include <gtest/gtest.h>

namespace {

TrakParams video(const char (&format)[5], uint16_t width, uint16_t height, bool interlaced = false)
{
    TrakParams p;
    p.fourCC = fourCC(format);
    p.width = width;
    p.height = height;
    p.interlaced = interlaced;
    return p;
}

struct EntryCase {
    const char* name;
    VideoEntry entry;
    TrakParams params;
    uint32_t size;
    int32_t spatialQuality;
    std::vector<std::string> extensions;
};

const uint8_t kAvcConfig[40] = {1, 0x64, 0, 0x28};

std::vector<EntryCase> entryCases()
{
    TrakParams dnxhr = video("AVdh", 3840, 2160);
    dnxhr.codecId = 1270;
    TrakParams avc = video("avc1", 1920, 1080);
    avc.parameterSets = kAvcConfig;
    avc.parameterSetsLength = sizeof kAvcConfig;
    TrakParams prores = video("apch", 1920, 1080, true);
    prores.compressorName = "Apple ProRes 422 HQ";
    return {
        {"DNxHD", VideoEntry::DNXVide, video("AVdn", 1920, 1080), 276, 768, {"ACLR", "APRG", "ARES", "colr", "empty"}},
        {"DNxHR", VideoEntry::DNXHRVide, dnxhr, 160, 512, {"ACLR", "ADHR", "colr"}},
        {"AVC-Intra", VideoEntry::AVCIVide, video("ai12", 1920, 1080, true), 272, 768, {"ACLR", "APRG", "ARES", "colr"}},
        {"uncompressed", VideoEntry::UncompVide, video("v210", 1920, 1080), 114, 1024, {"colr", "fiel"}},
        {"ProRes HD", VideoEntry::PRVide, prores, 134, 1023, {"colr", "fiel", "pasp", "empty"}},
        {"ProRes PAL", VideoEntry::PRVide, video("apcn", 720, 576, true), 174, 1023,
         {"colr", "fiel", "pasp", "clap", "empty"}},
        {"ProRes NTSC", VideoEntry::PRVide, video("apcn", 720, 486, true), 174, 1023,
         {"colr", "fiel", "pasp", "clap", "empty"}},
        {"IMX", VideoEntry::IMXVide, video("mx5p", 720, 576, true), 174, 0, {"colr", "fiel", "pasp", "clap", "empty"}},
        {"XDCAM", VideoEntry::XDCAMVide, video("xd5c", 1920, 1080, true), 174, 0,
         {"colr", "fiel", "pasp", "clap", "empty"}},
        {"DV", VideoEntry::DVCVide, video("dvh6", 1280, 1080, true), 174, 0, {"colr", "fiel", "pasp", "clap", "empty"}},
        {"CineForm", VideoEntry::CFVide, video("CFHD", 1920, 1080), 170, 0, {"colr", "fiel", "pasp", "clap"}},
        {"H.264", VideoEntry::AVCVide, avc, 110 + 40, 0, {"avcC", "pasp"}},
    };
}

TEST(VideoEntries, SizeFixedFieldsAndExtensionOrder)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        auto entry = makeVideoEntry(c.entry, c.params);
        const auto b = bytesOf(*entry);
        ASSERT_EQ(b.size(), c.size);
        EXPECT_EQ(entry->getSize(), c.size);
        EXPECT_EQ(be32(b, 0), c.size);
        EXPECT_EQ(be32(b, 4), c.params.fourCC);
        EXPECT_EQ(words(b, 8, 5), (std::vector<uint32_t>{0, 1, 0, fourCC("appl"), 0}));
        EXPECT_EQ(be32(b, 28), uint32_t(c.spatialQuality));
        EXPECT_EQ(be16(b, 32), c.params.width);
        EXPECT_EQ(be16(b, 34), c.params.height);
        EXPECT_EQ(words(b, 36, 3), (std::vector<uint32_t>{0x00480000, 0x00480000, 0}));
        EXPECT_EQ(be16(b, 48), 1);
        EXPECT_EQ(be16(b, 82), 24);
        EXPECT_EQ(be16(b, 84), 0xFFFF);
        EXPECT_EQ(atomTypes(b, 86, b.size()), c.extensions);
    }
}

TEST(VideoEntries, CompressorNameField)
{
    struct Case {
        VideoEntry entry;
        std::string trackName;
        std::vector<uint8_t> head;
    };
    const Case cases[] = {
        {VideoEntry::AVCVide, "", {4, 'H', '2', '6', '4'}},
        {VideoEntry::DNXVide, "", {10, 'A', 'v', 'i', 'd', ' ', 'D', 'N', 'x', 'H', 'D'}},
        {VideoEntry::PRVide, "", {}},
        {VideoEntry::PRVide, std::string(40, 'x'), {31}},
    };
    for (const Case& c : cases) {
        TrakParams p = video("apch", 1920, 1080);
        p.compressorName = c.trackName;
        const auto b = bytesOf(*makeVideoEntry(c.entry, p));
        std::vector<uint8_t> expected = c.head;
        if (c.trackName.size() > 31)
            expected.insert(expected.end(), 31, 'x');
        expected.resize(32, 0);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 50, b.begin() + 82), expected);
    }
}

// The colr, fiel, pasp and clap atoms as written, word by word where they are words.
TEST(ImageExtensions, Colr)
{
    struct Case {
        uint16_t width, height;
        uint32_t primaries, transfer, matrix;
        std::vector<uint32_t> expected; // the last six bytes as three 16-bit values
    };
    const Case cases[] = {
        {1920, 1080, 0, 0, 0, {1, 1, 1}},   {3840, 2160, 0, 0, 0, {1, 1, 1}}, {2048, 1080, 0, 0, 0, {1, 1, 1}},
        {720, 576, 0, 0, 0, {5, 1, 6}},     {720, 486, 0, 0, 0, {6, 1, 6}},  {720, 480, 0, 0, 0, {6, 1, 6}},
        {1920, 1080, 9, 16, 10, {9, 16, 10}},
        {1920, 1080, 9, 16, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        TrakParams p = video("v210", c.width, c.height);
        p.colourPrimaries = c.primaries;
        p.transferCharacteristics = c.transfer;
        p.matrixCoefficients = c.matrix;
        const auto b = bytesOf(*makeColr(p));
        ASSERT_EQ(b.size(), 18u);
        EXPECT_EQ(words(b, 0, 3), (std::vector<uint32_t>{18, fourCC("colr"), fourCC("nclc")}));
        EXPECT_EQ((std::vector<uint32_t>{be16(b, 12), be16(b, 14), be16(b, 16)}), c.expected);
    }
}

TEST(ImageExtensions, Fiel)
{
    EXPECT_EQ(bytesOf(*makeFiel(720, 486, true)), (std::vector<uint8_t>{0, 0, 0, 10, 'f', 'i', 'e', 'l', 2, 14}));
    EXPECT_EQ(bytesOf(*makeFiel(1920, 1080, true))[9], 9);
    EXPECT_EQ(bytesOf(*makeFiel(720, 576, true))[9], 9);
    EXPECT_EQ(bytesOf(*makeFiel(1280, 720, false)), (std::vector<uint8_t>{0, 0, 0, 10, 'f', 'i', 'e', 'l', 1, 0}));
}

TEST(ImageExtensions, Pasp)
{
    EXPECT_EQ(words(bytesOf(*makePasp(720, 576, 0, 0)), 0, 4), (std::vector<uint32_t>{16, fourCC("pasp"), 59, 54}));
    EXPECT_EQ(words(bytesOf(*makePasp(720, 486, 0, 0)), 8, 2), (std::vector<uint32_t>{10, 11}));
    EXPECT_EQ(words(bytesOf(*makePasp(1920, 1080, 40, 33)), 8, 2), (std::vector<uint32_t>{40, 33}));
    EXPECT_EQ(words(bytesOf(*makePasp(720, 576, 40, 0)), 8, 2), (std::vector<uint32_t>{59, 54}));
    EXPECT_EQ(words(bytesOf(*makePasp(1280, 720, 0, 0)), 8, 2), (std::vector<uint32_t>{1, 1}));
}

TEST(ImageExtensions, PixelSpacingFollowsTheDisplayAspect)
{
    struct Case {
        int32_t width, height, aspectH, aspectV, h, v;
    };
    for (const Case& c : {Case{1920, 1080, 16, 9, 1, 1}, Case{1280, 1080, 16, 9, 3, 2}, Case{1440, 1080, 16, 9, 4, 3},
                          Case{720, 576, 4, 3, 16, 15}, Case{1920, 1080, 0, 0, 0, 0}}) {
        int32_t h = -1, v = -1;
        pixelSpacingForAspect(c.width, c.height, c.aspectH, c.aspectV, h, v);
        EXPECT_EQ(h, c.h) << c.width << "x" << c.height;
        EXPECT_EQ(v, c.v) << c.width << "x" << c.height;
    }
}

TEST(ImageExtensions, Clap)
{
    struct Case {
        int32_t width, height;
        std::vector<uint32_t> head;
    };
    const Case cases[] = {
        {720, 576, {41472, 59, 576}}, {720, 486, {704, 1, 480}},     {960, 720, {3840, 4, 720}},
        {1280, 720, {1280, 1, 720}},  {1280, 1080, {3840, 3, 1080}}, {1440, 1080, {5760, 4, 1080}},
        {1920, 1088, {1920, 1, 1080}}, {4096, 2160, {4096, 1, 2160}}, // not in the table: the whole picture
    };
    for (const Case& c : cases) {
        const auto b = bytesOf(*makeClap(c.width, c.height));
        ASSERT_EQ(b.size(), 40u);
        auto expected = c.head;
        expected.insert(expected.end(), {1, 0, 1, 0, 1});
        EXPECT_EQ(words(b, 8, 8), expected) << c.width << "x" << c.height;
    }
}

TEST(ImageExtensions, AvidAtoms)
{
    EXPECT_EQ(words(bytesOf(*makeAclr()), 0, 6),
              (std::vector<uint32_t>{24, fourCC("ACLR"), fourCC("ACLR"), fourCC("0001"), 2, 0}));
    EXPECT_EQ(words(bytesOf(*makeAprg()), 0, 6),
              (std::vector<uint32_t>{24, fourCC("APRG"), fourCC("APRG"), fourCC("0001"), 1, 0}));

    struct AresCase {
        int32_t width, height;
        bool interlaced;
        std::vector<uint32_t> fields;
    };
    for (const AresCase& c : {AresCase{1920, 1080, false, {1237, 1920, 1080, 1, 0, 5}},
                              AresCase{1920, 1080, true, {1237, 1920, 540, 2, 0, 4}},
                              AresCase{1280, 720, false, {1237, 1280, 720, 1, 0, 6}}}) {
        const auto b = bytesOf(*makeAres(1237, c.width, c.height, c.interlaced));
        ASSERT_EQ(b.size(), 120u);
        auto expected = std::vector<uint32_t>{120, fourCC("ARES"), fourCC("ARES"), fourCC("0001")};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        expected.resize(30, 0);
        EXPECT_EQ(words(b, 0, 30), expected);
    }
    EXPECT_EQ(be32(bytesOf(*makeAres(-2, 720, 576, false)), 16), 0xFFFFFFFEu);

    const auto rgb = bytesOf(*makeAdhr(1270, 12));
    ASSERT_EQ(rgb.size(), 32u);
    EXPECT_EQ(words(rgb, 0, 6), (std::vector<uint32_t>{32, fourCC("ADHR"), fourCC("0001"), 1270, 2, 3}));
    EXPECT_EQ(words(rgb, 24, 2), (std::vector<uint32_t>{0x00010000, 0}));
    const auto yuv = bytesOf(*makeAdhr(1274, 0));
    EXPECT_EQ(words(yuv, 12, 5), (std::vector<uint32_t>{1274, 0, 1, 0, 0}));
}

TEST(ImageExtensions, AvccRefersToTheBytesWithoutCopying)
{
    uint8_t config[40] = {1};
    auto avcc = makeAvcc(config, sizeof config);
    EXPECT_EQ(avcc->getSize(), 48u);
    config[39] = 0x5A;
    const auto b = bytesOf(*avcc);
    EXPECT_EQ(text4(b, 4), "avcC");
    EXPECT_EQ(b[47], 0x5A);
}

} // namespace
