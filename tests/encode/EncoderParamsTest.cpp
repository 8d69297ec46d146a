// The recording settings record: its defaults, the resolution an encoder works at, and which
// records share a GUID.

#include "encode/TessarayEncoderParams.h"

#include <gtest/gtest.h>

TEST(EncoderParams, DefaultsDescribeNoRecordingYet)
{
    const TessarayEncoderParams params;
    EXPECT_EQ(params.resolution, -1);
    EXPECT_EQ(params.frameRate, -1);
    EXPECT_EQ(params.scaleMode, 0);
    EXPECT_EQ(params.scaledResolution, -1);
    EXPECT_EQ(params.codec, -1);
    EXPECT_EQ(params.quality, -1);
    EXPECT_EQ(params.pixelFormat, -1);
    EXPECT_EQ(params.wrapper, 1);
    EXPECT_EQ(params.burnInTimecodeSource, 1);
    EXPECT_EQ(params.KMLInterval, 1000);
    EXPECT_TRUE(params.CBR);
    EXPECT_TRUE(params.letterbox);
    EXPECT_TRUE(params.useMxfClipFolders);
    EXPECT_TRUE(params.isTopFirst);
    EXPECT_EQ(params.CCLine, 21);
    EXPECT_EQ(params.maxH264Duration.tcBase, 30);
    EXPECT_EQ(params.maxH264Duration.toFrames(), 0u);
    EXPECT_FALSE(params.useCredentials);
    for (const TessarayTextBurnIn* text : {static_cast<const TessarayTextBurnIn*>(&params.timecodeBurnIn),
                                           &params.systemTimeBurnIn, &params.gpsBurnIn, &params.fileNameBurnIn,
                                           &params.frameNumberBurnIn, &params.userTextBurnIn}) {
        EXPECT_FALSE(text->enabled);
        EXPECT_EQ(text->safe, 95);
        EXPECT_EQ(text->size, 24);
    }
    for (const TessarayImageBurnIn* image :
         {&params.stillImageBurnIn, &params.imageSequenceBurnIn, &params.clipBurnIn}) {
        EXPECT_FALSE(image->enabled);
        EXPECT_EQ(image->safe, 95);
    }
    EXPECT_EQ(params.dppMetadata.secondaryLanguage, -1);
    EXPECT_EQ(params.dppMetadata.tertiaryLanguage, -1);
}

TEST(EncoderParams, EncodesAtTheScaledResolutionOnlyWhenAConversionIsSet)
{
    const struct {
        int32_t scaleMode;
        TessarayResolution_t scaled, expected;
    } cases[] = {
        {0, TsyResolution::HD1080p, TsyResolution::UHD}, // a scaled code alone does not convert
        {3, TsyResolution::DCI2K, TsyResolution::DCI2K},
        {4, -1, TsyResolution::UHD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleMode);
        TessarayEncoderParams params;
        params.resolution = TsyResolution::UHD;
        params.scaleMode = c.scaleMode;
        params.scaledResolution = c.scaled;
        EXPECT_EQ(params.effectiveResolution(), c.expected);
    }
}

TEST(EncoderParams, CopiesKeepTheGuidAndEveryConstructionMakesANewOne)
{
    // Two records built from the same values are still two recordings.
    TessarayEncoderParams first{.resolution = TsyResolution::HD1080i, .codec = TsyCodec::DNxHD, .tapeName = "A001"};
    const TessarayEncoderParams second{.resolution = TsyResolution::HD1080i, .codec = TsyCodec::DNxHD,
                                       .tapeName = "A001"};
    EXPECT_NE(first.guid, second.guid);
    EXPECT_EQ(second.wrapper, 1); // fields left out keep their defaults

    const TessarayEncoderParams copy = first;
    EXPECT_EQ(copy.guid, first.guid);
    EXPECT_EQ(copy.getTapeName(), "A001");

    TessarayEncoderParams assigned;
    assigned = first;
    EXPECT_EQ(assigned.guid, first.guid);
}
