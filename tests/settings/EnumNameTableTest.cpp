/*
 * Checks the name tables in both directions, by direct lookup and through nameToEnum and
 * enumToName, which add lower-casing and fallback values. The tables are shared globals that
 * initEnumNameTables fills, and the rows of driveBayNames depend on the logical processor count.
 * Tests that use them therefore set the count first and rebuild the tables after it. The last two
 * tests work on a table of their own and need no such setup.
 */
#include "settings/EnumNameTables.h"
#include "settings/JsonConverters.h"

#include "base/SystemInfo.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Holds a pointer to the shared table, so a row sees the contents of the latest rebuild. The value
// -1 and the empty name are real entries in some tables, as in audioInputNames, and can't serve as
// a sign of a miss.
struct NamedCode {
    const EnumNameTable* table;
    const char* name;
    int32_t value;
};

// Rows from every table, including each table's edges and names that look alike elsewhere.
const NamedCode kRows[] = {
    {&videoInputNames, "invalid", -1},     {&videoInputNames, "s-video", 4},
    {&videoInputNames, "sdi_dual", 7},     {&resolutionNames, "ntsc-p", 2},
    {&resolutionNames, "uhd", 16},         {&resolutionNames, "pal-p", 8},
    {&frameRateNames, "23.98", 0},         {&frameRateNames, "59.94", 6},
    {&pixelFormatNames, "rgb12", 7},       {&audioInputNames, "", -1},
    {&audioInputNames, "analog", 8},       {&syncSourceNames, "self", 4},
    {&analogAudioDeviceNames, "2i2", 0x8000}, {&analogAudioDeviceNames, "dmm", 0x8002},
    {&frameDropBehaviorNames, "ignore", 1}, {&output444Names, "dual_link_b", 2},
    {&audioRoutingSourceNames, "analog", 4}, {&writeModeNames, "rollover", 2},
    {&driveBayNames, "", 0},               {&driveBayNames, "esata_1", 12},
    {&driveBayNames, "network_a", 24},     {&driveBayNames, "network_z", 49},
    {&driveBayNames, "local_disk_a", 50},  {&driveBayNames, "local_disk_z", 75},
    {&driveBayNames, "raid", 76},          {&codecNames, "uncomp", 0},
    {&codecNames, "arri", 15},             {&codecNames, "xavc", 18},
    {&qualityNames, "uncomp", 2000},       {&qualityNames, "cfhd_uncomp", 6},
    {&qualityNames, "dnx290", 1013},       {&qualityNames, "dnxhqx", 1026},
    {&qualityNames, "h264_gp720p2", 1462}, {&qualityNames, "h264_gp720p1", 1466},
    {&qualityNames, "h264_main_proxy_5000", 1434}, {&qualityNames, "xavc_cbg480", 1651},
    {&wrapperNames, "mov_discrete", 20},   {&segmentRecordModeNames, "tc_break", 3},
    {&xmlModeNames, "as-11", 3},           {&kmlModeNames, "msg", 1},
    {&encodedFrameSizeNames, "letterbox", 2}, {&recordModeNames, "seek_in_file", 2},
    {&captionsModeNames, "vbi_dump", 4},   {&timecodeSourceNames, "rs422", 5},
    {&timecodeSourceNames, "irig_clip", 11}, {&recordTriggerNames, "rs422", 5},
    {&deviceSourceNames, "arri", 4},       {&genTimecodeTypeNames, "avid", 5},
    {&genTimecodeSourceNames, "preset", 4}, {&remoteModeNames, "slave-vdcp", 3},
};

class EnumNameTables : public ::testing::Test {
protected:
    // Pins the count to 8 so that the drive bay rows don't depend on the machine that runs the
    // tests. The override has to come before the rebuild, which reads it.
    void SetUp() override
    {
        overrideLogicalProcessorCount(8);
        initEnumNameTables();
    }
    // Runs even when an ASSERT ends a test early, so a count set inside a test doesn't leak into
    // the shared tables that later tests see.
    void TearDown() override
    {
        overrideLogicalProcessorCount(0);
        initEnumNameTables();
    }
};

} // namespace

TEST_F(EnumNameTables, EveryRowTranslatesBothWays)
{
    for (const NamedCode& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.table->findByName(row.name), row.value);
        // Stops the test on a miss, because the next line dereferences the pointer.
        ASSERT_NE(row.table->findByValue(row.value), nullptr);
        EXPECT_EQ(*row.table->findByValue(row.value), row.name);
        // Only nameToEnum gets the capitals, since it lower-cases before it looks up: "NTSC-P"
        // must still give 2. Digits and punctuation pass through toupper unchanged.
        std::string capitals = row.name;
        for (char& c : capitals)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(nameToEnum(capitals, *row.table), row.value);
    }
}

TEST_F(EnumNameTables, TablesHoldExactlyTheirRows)
{
    // The sizes catch rows added or lost that the sample in kRows doesn't touch.
    EXPECT_EQ(qualityNames.size(), 127u);
    EXPECT_EQ(codecNames.size(), 20u);
    EXPECT_EQ(wrapperNames.size(), 19u);
    EXPECT_EQ(timecodeSourceNames.size(), 11u);
    // Gaps and names that are not in the tables.
    EXPECT_EQ(qualityNames.findByValue(1417), nullptr);
    // These two names resemble real h264 rows, so a lookup that settled for a near match would
    // fail here.
    EXPECT_FALSE(qualityNames.findByName("h264_720p_3300"));
    EXPECT_FALSE(qualityNames.findByName("h264_720p_7600"));
    EXPECT_EQ(wrapperNames.findByValue(3), nullptr);
    EXPECT_EQ(resolutionNames.findByValue(9), nullptr);
    EXPECT_EQ(audioRoutingSourceNames.findByValue(2), nullptr);
    EXPECT_EQ(timecodeSourceNames.findByValue(0), nullptr);
    // Punctuation counts: "ntsc-p" and "as-11" are rows, but the same names without the hyphen are
    // not.
    EXPECT_FALSE(resolutionNames.findByName("ntscp"));
    EXPECT_FALSE(xmlModeNames.findByName("as11"));
}

TEST_F(EnumNameTables, LegacyConversionsLowerCaseAndFallBack)
{
    EXPECT_EQ(nameToEnum("1080I", resolutionNames), 4);
    EXPECT_EQ(nameToEnum("Slave-VDCP", remoteModeNames), 3);
    EXPECT_EQ(nameToEnum("AS-11", xmlModeNames), 3);
    EXPECT_EQ(nameToEnum("SDI", videoInputNames), 0);
    // An unknown name falls back to 0. timecodeSourceNames has no row for 0, so there the result
    // can't be mistaken for a real source.
    EXPECT_EQ(nameToEnum("nonsense", timecodeSourceNames), 0);
    EXPECT_EQ(nameToEnum("", timecodeSourceNames), 0);
    // Here the empty name is a row of its own, so its value -1 comes back instead of the fallback
    // 0.
    EXPECT_EQ(nameToEnum("", audioInputNames), -1);
    EXPECT_EQ(enumToName(0, timecodeSourceNames), "");
    EXPECT_EQ(enumToName(8, driveBayNames), "");
    EXPECT_EQ(enumToName(1462, qualityNames), "h264_gp720p2");
}

TEST_F(EnumNameTables, VjOnlyDriveBaysFollowTheProcessorCount)
{
    // SetUp left the count at 8, where these rows are absent.
    EXPECT_FALSE(driveBayNames.findByName("sata6g_c"));
    EXPECT_EQ(driveBayNames.findByValue(4), nullptr);
    for (int vjCount : {24, 32, 40, 48}) {
        overrideLogicalProcessorCount(vjCount);
        initEnumNameTables();
        EXPECT_EQ(nameToEnum("SATA6G_C", driveBayNames), 6) << vjCount;
        EXPECT_EQ(enumToName(15, driveBayNames), "esata_4");
        EXPECT_EQ(enumToName(4, driveBayNames), "sata_new");
    }
    // The loop leaves the tables built for 48 processors. Going down to 2 shows that a rebuild
    // drops the extra rows and doesn't just add to what was there, while "esata_1" stays at 12.
    overrideLogicalProcessorCount(2);
    initEnumNameTables();
    EXPECT_FALSE(driveBayNames.findByName("sata6g_f"));
    // The conditional turns a miss into an empty text, so a lost row fails the comparison instead
    // of dereferencing null.
    EXPECT_EQ(driveBayNames.findByValue(12) ? *driveBayNames.findByValue(12) : "", "esata_1");
}

TEST(EnumNameTable, TheFirstRowOfANameOrValueStays)
{
    EnumNameTable table;
    table.insert("one", 1);
    // Refused because value 1 is taken, and the next insert because the name "one" is taken. A
    // clash on either side drops the whole row, which keeps the table one to one: neither "uno"
    // nor 2 can be found afterwards.
    table.insert("uno", 1);
    table.insert("one", 2);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(*table.findByValue(1), "one");
    EXPECT_EQ(table.findByValue(2), nullptr);
    EXPECT_FALSE(table.findByName("uno"));
}

TEST(EnumNameTable, EmptyTablesMissEverything)
{
    EnumNameTable table;
    EXPECT_FALSE(table.findByName("sdi"));
    EXPECT_EQ(table.findByValue(0), nullptr);
}
