// Reading the two LUT file forms: what is read, what is skipped, and damaged files refused with
// their reason, never a crash.

#include "filter/AppleColor3DLut.h"
#include "filter/LUTProcessor.h"
#include "FilterTestSupport.h"
#include "LutTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Second argument of CreateLut, which picks the file form: 1 reads the ".cube" text and 3 the text
// with "in" and "values" lines. The value 2 is refused with a null pointer, as
// MissingOrUnknownFilesGiveNoTables checks.
constexpr int32_t kCube = 1;
constexpr int32_t kInValues = 3;

const std::string kIdentity2 = cubeText(2, identity);
// The search starts at size - 2 to step over the newline that ends the text, so it finds the one
// before the last line. Keeping everything up to and including that newline leaves the size line
// and 7 of the 8 entries. It must stay below kIdentity2, because constants in one source file are
// initialised in the order they are written.
const std::string kIdentity2LastLineCut = kIdentity2.substr(0, kIdentity2.rfind('\n', kIdentity2.size() - 2) + 1);

// One damaged ".cube" text; `reason` is only a part of the expected log text, so the rest of the
// message may change freely.
struct Refused {
    const char* name;
    std::string text;
    const char* reason;
};

class LutFileRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(LutFileRefused, GivesAnEmptyProcessorAndSaysWhy)
{
    TempFolder folder;
    const std::string path = writeText(folder, "bad.cube", GetParam().text);
    for (LutProcessingType type : {LutTableOnly, LutYuv8, LutYuv10, LutRgb10, LutRgb12}) {
        // A fresh capture for each type, so every type has to log the reason itself and cannot
        // pass on the line of the one before.
        LogCapture log;
        auto lut = CreateLut(path, kCube, type, ColourMatrix::Bt601);
        const std::string text = log.text();
        // Refusal is not a null pointer: the caller gets an object with grid 0, no table and an
        // apply() that returns false.
        ASSERT_TRUE(lut);
        EXPECT_EQ(lut->getGridSize(), 0);
        EXPECT_EQ(lut->getTableSize(), 0);
        EXPECT_FALSE(lut->isValid());
        EXPECT_EQ(lut->getTable(), nullptr);
        // Two lines of 32 bytes, exactly the picture described to apply() below.
        uint8_t pixels[64] = {};
        EXPECT_FALSE(lut->apply({pixels, pixels, 2, 2, 32}, 0));
        EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
    }
}

// The range of the size is judged apart from the room for it: 256 is a permitted size, but 256 *
// 256 * 256 = 16777216 entries cannot come from the 0 bytes that follow. "WordsForNumbers" has 24
// bytes after its header, enough to get past that check, and fails on the entry count instead.
INSTANTIATE_TEST_SUITE_P(
    Files, LutFileRefused,
    ::testing::Values(
        Refused{"NoSizeLine", "TITLE \"x\"\n0 0 0\n1 1 1\n", "no \"LUT_3D_SIZE\" line"},
        Refused{"SizeNotANumber", "LUT_3D_SIZE many\n0 0 0\n", "no \"LUT_3D_SIZE\" line"},
        Refused{"SizeZero", "LUT_3D_SIZE 0\n", "grid size 0 is outside 2 to 256"},
        Refused{"SizeOne", "LUT_3D_SIZE 1\n0 0 0\n", "grid size 1 is outside"},
        Refused{"SizeNegative", "LUT_3D_SIZE -33\n", "grid size -33 is outside"},
        Refused{"SizeTooLarge", "LUT_3D_SIZE 2000000\n0 0 0\n", "grid size 2000000 is outside"},
        Refused{"SizeBeyondTheFile", "LUT_3D_SIZE 256\n", "the 0 bytes after its header cannot hold 16777216 entries"},
        Refused{"CutShort", kIdentity2LastLineCut, "7 of the 8 entries"},
        Refused{"WordsForNumbers", "LUT_3D_SIZE 2\n" + std::string(8, 'x') + "\nred green blue\n", "0 of the 8 entries"},
        Refused{"Empty", "", "no \"LUT_3D_SIZE\" line"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two different outcomes: a file that cannot be opened still gives an object, with grid 0 and a
// logged reason, while an unknown form number gives a null pointer.
TEST(LutFile, MissingOrUnknownFilesGiveNoTables)
{
    LogCapture log;
    auto missing = CreateLut("/nonexistent/folder/look.cube", kCube, LutYuv8, ColourMatrix::Bt601);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getGridSize(), 0);
    EXPECT_NE(log.text().find("cannot open the file"), std::string::npos);
    EXPECT_FALSE(CreateLut("/nonexistent/look.cube", 2, LutYuv8, ColourMatrix::Bt601));
}

TEST(LutFile, RandomBytesNeverCrash)
{
    TempFolder folder;
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // The size line is well formed, with grids 2, 3 and 4 in turn, so that the noise reaches
        // the reading of entries and is not refused at the header.
        std::string text = "LUT_3D_SIZE " + std::to_string(2 + round % 3) + "\n";
        // About a third of the bytes are line ends, which cuts the noise into many short lines.
        for (int i = 0; i < 400; ++i)
            text += static_cast<char>(random() % 3 == 0 ? '\n' : random() % 256);
        const std::string path = writeText(folder, "noise.cube", text);
        for (LutProcessingType type : {LutTableOnly, LutYuv10, LutRgb12}) {
            LogCapture quiet;
            auto lut = CreateLut(path, kCube, type, ColourMatrix::Bt601);
            // Two lines of 48 bytes. The result of apply() is not checked, since the test only
            // asks that loading and applying return.
            uint8_t pixels[96] = {};
            lut->apply({pixels, pixels, 3, 2, 48}, 2);
        }
    }
}

TEST(LutFile, ReadsEntriesAndSkipsWhatIsNotAnEntry)
{
    TempFolder folder;
    // Comments, a title and blank lines before the size line; keywords and blank lines after it;
    // Windows line ends; a two-number line; values outside 0 to 1; more lines than entries.
    const std::string text = "# made by hand\r\nTITLE \"look\"\r\n\r\nLUT_3D_SIZE 2\r\n"
                             "DOMAIN_MIN 0.0 0.0 0.0\r\nDOMAIN_MAX 1.0 1.0 1.0\r\n   \r\n"
                             "0 0 0\r\n1.0 0 0\r\n0 1.0\r\n1 1 0\r\n#\r\n0 0 1\r\n+1 -0.5 1\r\n0 2.5 1\r\n1 1 1\r\n9 9 9\r\n";
    auto lut = CreateLut(writeText(folder, "look.cube", text), kCube, LutTableOnly, ColourMatrix::Bt601);
    ASSERT_TRUE(lut->isValid());
    EXPECT_EQ(lut->getGridSize(), 2);
    EXPECT_EQ(lut->getTableSize(), 48);
    // Eight entries of three 16-bit values, hence the 48 bytes. The two-number line "0 1.0" does
    // count as an entry, its absent third number read as 0, and gives 0, 65535, 0. Values are
    // clamped before scaling: "+1 -0.5 1" gives 65535, 0, 65535. "9 9 9" would be a ninth entry
    // and is ignored.
    const uint16_t expected[24] = {0, 0, 0, 65535, 0, 0, 0, 65535, 0, 65535, 65535, 0,
                                   0, 0, 65535, 65535, 0, 65535, 0, 65535, 65535, 65535, 65535, 65535};
    EXPECT_TRUE(std::equal(expected, expected + 24, lut->getTable()));
    EXPECT_FALSE(lut->apply({nullptr, nullptr, 2, 2, 8}, 0)); // the table alone recolours nothing
}

// A grid of two points an axis: black stays black through the 8-bit kernel (entry 0 holds Y 16,
// Cb and Cr 128).
TEST(LutFile, TwoPointIdentityKeepsBlack)
{
    TempFolder folder;
    auto lut =
        CreateLut(writeText(folder, "id.cube", "# identity\n" + kIdentity2), kCube, LutYuv8, ColourMatrix::Bt601);
    ASSERT_EQ(lut->getGridSize(), 2);
    EXPECT_FALSE(lut->isValid()); // no 16-bit table for a picture layout
    // One line of 8 pixels at 2 bytes each, chroma before luma.
    const uint8_t black[16] = {128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16};
    uint8_t out[16] = {};
    ASSERT_TRUE(lut->apply({black, out, 8, 1, 16}, 0));
    EXPECT_TRUE(std::equal(black, black + 16, out));
}

TEST(LutFile, RefusesPicturesThatDoNotFitTheLayout)
{
    TempFolder folder;
    auto lut = CreateLut(writeText(folder, "id.cube", kIdentity2), kCube, LutYuv10, ColourMatrix::Bt601);
    std::vector<uint8_t> pixels(128);
    // This layout packs 6 pixels into 16 bytes, so 12 pixels need 32 and a pitch of 31 is one
    // short. Each refused call has one wrong value; the last call, with none, shows that nothing
    // else was the cause.
    EXPECT_FALSE(lut->apply({pixels.data(), pixels.data(), 12, 2, 31}, 0)); // a line of 12 takes 32
    EXPECT_FALSE(lut->apply({nullptr, pixels.data(), 12, 2, 32}, 0));
    EXPECT_FALSE(lut->apply({pixels.data(), pixels.data(), 0, 2, 32}, 0));
    EXPECT_TRUE(lut->apply({pixels.data(), pixels.data(), 12, 2, 32}, 0));
}

// The declared and the written count are separate so that a file can be too short or too long.
// Line i holds its index, then i, 1000 and 65535 - i, three values that differ enough to show
// their order in the table.
std::string inValuesText(int declared, int written)
{
    std::string text = "# by hand\nin " + std::to_string(declared) + "\nout 65535\n\nvalues\n";
    for (int i = 0; i < written; ++i)
        text += std::to_string(i) + " " + std::to_string(i % 65536) + " 1000 " + std::to_string(65535 - i % 65536) + "\n";
    return text;
}

TEST(LutFile, InValuesFormGivesItsTableLastValueFirst)
{
    TempFolder folder;
    struct Case {
        int declared;
        int grid;
    };
    // 33 * 33 * 33 is 35937, so one entry fewer drops the grid to 32, yet the table still keeps
    // all 35936 entries of 6 bytes. Each file has three lines more than declared, which must not
    // enlarge the table.
    for (const Case& c : {Case{8, 2}, Case{35937, 33}, Case{35936, 32}}) {
        auto lut = CreateLut(writeText(folder, "look.3dl", inValuesText(c.declared, c.declared + 3)), kInValues,
                             LutTableOnly, ColourMatrix::Bt601);
        ASSERT_TRUE(lut->isValid()) << c.declared;
        EXPECT_EQ(lut->getGridSize(), c.grid);
        EXPECT_EQ(lut->getTableSize(), c.declared * 6);
        const uint16_t* table = lut->getTable();
        EXPECT_EQ(table[3 * 5], 65530);
        EXPECT_EQ(table[3 * 5 + 1], 1000);
        EXPECT_EQ(table[3 * 5 + 2], 5);
        uint8_t pixels[16] = {};
        EXPECT_FALSE(lut->apply({pixels, pixels, 2, 1, 16}, 0));
    }
}

TEST(LutFile, InValuesGridIsTheWholeCubeRootOfTheEntryCount)
{
    // Counts on both sides of exact cubes, where a floating-point root cut to a whole number could
    // come out one too low. 125 cubed is 1953125, so 1953124 must give 124; 2000375 is one less
    // than 126 cubed and must still give 125.
    const std::pair<int64_t, int32_t> cases[] = {{8, 2},         {26, 2},        {27, 3},        {1953124, 124},
                                                 {1953125, 125}, {2000375, 125}, {2097151, 127}, {16777216, 256}};
    for (const auto& [entries, grid] : cases)
        EXPECT_EQ(AppleColor3DLut::gridSizeFor(entries), grid) << entries;
}

TEST(LutFile, InValuesFormRefusesDamage)
{
    TempFolder folder;
    // A count below 8 (a grid of 2) or above 16777216 (a grid of 256) is reported as if the "in"
    // line were absent. 16777216 itself is accepted as a count and fails only because "0 1 2 3"
    // and its line end are 8 bytes.
    const std::pair<std::string, const char*> cases[] = {
        {"values\n0 0 0 0\n", "no \"in\" line"},
        {"in 4\nvalues\n0 1 2 3\n", "no \"in\" line"},
        {"in 2000000000\nvalues\n0 1 2 3\n", "no \"in\" line"},
        {"in 16777216\nvalues\n0 1 2 3\n", "the 8 bytes after its header cannot hold 16777216 entries"},
        {inValuesText(27, 26), "26 of the 27 declared entries"},
    };
    for (const auto& [text, reason] : cases) {
        LogCapture log;
        auto lut = CreateLut(writeText(folder, "bad.3dl", text), kInValues, LutTableOnly, ColourMatrix::Bt601);
        EXPECT_FALSE(lut->isValid());
        EXPECT_EQ(lut->getGridSize(), 0);
        EXPECT_NE(log.text().find(reason), std::string::npos) << reason;
    }
    // An undamaged file of this form is also refused for a picture layout, so the log must name
    // that reason.
    LogCapture log;
    auto picture =
        CreateLut(writeText(folder, "ok.3dl", inValuesText(8, 8)), kInValues, LutYuv8, ColourMatrix::Bt601);
    EXPECT_FALSE(picture->isValid());
    EXPECT_NE(log.text().find("give only their table"), std::string::npos);
}

} // namespace
