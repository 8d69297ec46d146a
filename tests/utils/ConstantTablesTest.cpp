/*
 * Pins down constant tables: the DPP texts and values by index, the audio channel labels and the
 * identification written for MXF. Text lookups answer an index outside their table with an empty
 * string, so the rows probe just past the ends.
 */
#include "utils/AudioLabel.h"
#include "utils/DppTables.h"
#include "utils/MxfIdentification.h"

#include <gtest/gtest.h>

TEST(DppTables, TextsAndValuesByIndex)
{
    EXPECT_EQ(dppShimName(0), "UK DPP HD 1.1");
    EXPECT_EQ(dppShimName(1), "DPP PRODUCTION1.0");
    EXPECT_EQ(dppShimName(2), "");
    EXPECT_EQ(dppAspectRatioToString(0), "16 x 9\n1.78:1");
    EXPECT_EQ(dppAspectRatioToString(6), "21.6 x 9\n2.4:1");
    EXPECT_EQ(dppAspectRatioToString(7), "");
    EXPECT_EQ(dppAudioTrackLayoutToString(1), "EBU R 123 4b\nstereo with\nW&E");
    EXPECT_EQ(dppAudioTrackLayoutToString(-1), "");
    EXPECT_EQ(dppAudioDescriptionToString(2), "ad mix");
    EXPECT_EQ(dppAudioDescriptionToString(3), "");

    const struct {
        // Unlike the text lookups, an index outside the table gives 3, the same value as index 0.
        // Indices 3 and 4 share 49, so a value does not lead back to one index.
        int index, value;
    } layouts[] = {{0, 3}, {1, 28}, {2, 29}, {3, 49}, {4, 49}, {5, 50}, {6, 52}, {7, 3}, {-1, 3}};
    for (const auto& row : layouts)
        EXPECT_EQ(dppAudioTrackLayoutValue(row.index), row.value) << row.index;
}

TEST(DppTables, Languages)
{
    const struct {
        int index;
        // Here -1 is a real entry, whose code zxx is the ISO 639-2 code for no linguistic content;
        // the empty results start at -2 and at 11.
        const char *name, *code;
    } rows[] = {{-1, "No Linguistic Content", "zxx"}, {0, "english", "eng"}, {4, "welsh", "wel"},
                {9, "portug.", "por"},                {10, "spanish", "spa"}, {11, "", ""},
                {-2, "", ""}};
    for (const auto& row : rows) {
        EXPECT_EQ(dppLanguageToString(row.index), row.name) << row.index;
        EXPECT_EQ(dppLanguageToCode(row.index), row.code) << row.index;
    }
}

TEST(AudioLabels, BuiltInListIsBuiltOnceWithItsDuplicates)
{
    const AudioLabelList& first = initAudioChannelLabels();
    const AudioLabelList& second = initAudioChannelLabels();
    // Comparing addresses shows that both calls return the same list object, not equal copies.
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first[0], (AudioLabel{"LFE", "low_frequency_effects"}));
    EXPECT_EQ(first[1], first[8]); // side right twice
    // Entries 5 and 11 share a short label but differ in the full one, so a short label alone does
    // not identify an entry.
    EXPECT_EQ(first[5].shortLabel, first[11].shortLabel);
    EXPECT_NE(first[5].fullLabel, first[11].fullLabel);
    EXPECT_EQ(first[14], (AudioLabel{"SFC", "speaker_front_center"}));
}

TEST(AudioLabels, TwelveUserLabels)
{
    // The list starts with an entry to show that it is replaced: appending would give 13 labels.
    AudioLabelList labels = {{"old", "entry"}};
    makeUserAudioLabels(labels);
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels.front(), (AudioLabel{"user1", ""}));
    EXPECT_EQ(labels.back(), (AudioLabel{"user12", ""}));
}

TEST(MxfIdentification, Values)
{
    EXPECT_EQ(mxf_ident::companyName, "Tessaray");
    EXPECT_EQ(mxf_ident::productName, "Orbelquin Orbelquin");
    EXPECT_EQ(mxf_ident::secondProductName, "VOD Ederiz");
    EXPECT_EQ(mxf_ident::secondVersion, "1.0.0.0");
    EXPECT_EQ(mxf_ident::versionString(), "1.801.20164");
    EXPECT_EQ(mxf_ident::productUid[0], 0xd5);
    EXPECT_EQ(mxf_ident::productUid[15], 0x30);
    EXPECT_EQ(mxf_ident::secondProductUid[0], 0xb9);
    EXPECT_EQ(mxf_ident::secondToolkitVersion.build, 7740);
}
