// The card conversions held for the whole process: prefs.ini read once, values in no row of
// their lists rewritten as the first row, and what the card is set to.

#include "utils/CardConversionPrefs.h"

#include "base/FourCC.h"
#include "utils/Prefs.h"

#include "../support/PrefsIniPython.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t code(const char (&text)[5])
{
    return int32_t(fourCC(text));
}

} // namespace

TEST(CardConversionPrefs, TheListsHoldTheCardsModeCodes)
{
    const struct {
        ConversionList list;
        const char* key;
        size_t rows;
        int32_t first;
        int32_t last;
    } lists[] = {
        {ConversionList::Output, "conv_mode", 4, 1852796517, 926036067},
        {ConversionList::Input, "input_conv_mode", 7, 1852796517, 1634563440},
        {ConversionList::SimulOutput, "conv_mode_2", 9, 1852796517, 1970286953},
        {ConversionList::Hdmi3DPacking, "hdmi_3d_mode", 6, 1935831912, 1919510376},
    };
    for (const auto& row : lists) {
        SCOPED_TRACE(row.key);
        EXPECT_STREQ(conversionKey(row.list), row.key);
        const auto rows = conversionRows(row.list);
        ASSERT_EQ(rows.size(), row.rows);
        EXPECT_EQ(rows.front().element, row.first);
        EXPECT_EQ(rows.back().element, row.last);
    }
    const ConversionRow& crossUp = conversionRows(ConversionList::SimulOutput)[4];
    EXPECT_STREQ(crossUp.name, "720p to 1080p");
    EXPECT_STREQ(crossUp.subname, "cross");
    EXPECT_EQ(crossUp.element, 2019778928);
}

// What the start-up reads: a value in no row of its list (0 when the key is missing) becomes the
// first row and is written back; a value of its list stays as it is.
TEST(CardConversionPrefs, ValuesInNoRowAreRewrittenAsTheFirstRowWhenRead)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    writePrefsInt("conv_mode", 0);
    writePrefsInt("conv_mode_2", code("HWcc"));
    writePrefsInt("input_conv_mode", code("ltbx")); // an output code: not an input conversion
    writePrefsInt("iptoi", 7);
    loadConversionPrefs();

    EXPECT_EQ(currentConversion(ConversionList::Output), code("none"));
    EXPECT_EQ(currentConversion(ConversionList::SimulOutput), code("HWcc"));
    EXPECT_EQ(currentConversion(ConversionList::Input), code("none"));
    EXPECT_EQ(currentConversion(ConversionList::Hdmi3DPacking), code("sbsh"));
    EXPECT_TRUE(p24ToI5994Pref());
    EXPECT_EQ(prefsIniViaPython("sorted(p.items())"), "[('conv_mode', '1852796517'), ('conv_mode_2', '1213686627'), "
                               "('hdmi_3d_mode', '1935831912'), ('input_conv_mode', '1852796517'), "
                               "('iptoi', '7')]\n");
}

// The values are read once: later edits of the file are not seen until the next load, and what
// is set is held and written at once.
TEST(CardConversionPrefs, SetValuesAreHeldAndWrittenAndTheCardGetsTheSimultaneousOneAfterNone)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    loadConversionPrefs();
    writePrefsInt("conv_mode", code("amph"));
    EXPECT_EQ(currentConversion(ConversionList::Output), code("none"));

    const struct {
        int32_t output;
        int32_t simultaneous;
        int64_t card;
    } cases[] = {
        {code("none"), code("HWcc"), code("HWcc")},
        {code("ltbx"), code("HWcc"), code("ltbx")},
        {code("none"), code("none"), code("none")},
        {12345, code("none"), 12345}, // taken as given, though in no row
    };
    for (const auto& c : cases) {
        setCurrentConversion(ConversionList::Output, c.output);
        setCurrentConversion(ConversionList::SimulOutput, c.simultaneous);
        EXPECT_EQ(outputConversionModePref(), c.card);
        EXPECT_EQ(readPrefsInt("conv_mode", 0), c.output);
        EXPECT_EQ(readPrefsInt("conv_mode_2", 0), c.simultaneous);
    }
    setCurrentConversion(ConversionList::Input, code("72am"));
    EXPECT_EQ(inputConversionModePref(), code("72am"));
    setP24ToI5994Pref(true);
    EXPECT_EQ(readPrefsInt("iptoi", 0), 1);
    setP24ToI5994Pref(false);
    EXPECT_EQ(readPrefsInt("iptoi", -1), 0);
    EXPECT_FALSE(p24ToI5994Pref());
}
