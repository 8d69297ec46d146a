// The toolkit stand-in's refusals: descriptions it cannot read or code, samples that do not
// match the input description, and handles of streams that are gone.

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtToolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string describe(const char* mediaFormat, const char* compressionType, const char* height)
{
    AmtDescriptionText text;
    text.format = {{"mediaFormat", mediaFormat},
                   {"signalStandard", "SS_625_50_I"},
                   {"componentDataFormat", "CT_UCHAR"},
                   {"bufferFieldOrder", "BFO_Merged_F1_First"},
                   {"compressionType", compressionType}};
    text.root = {{"framesPerSecond", "25"}, {"storedHeight", height}, {"storedWidth", "720"}};
    return writeAmtDescription(text);
}

std::vector<uint8_t> written;
int collect(const void* data, int32_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    written.assign(bytes, bytes + size);
    return 0;
}

} // namespace

TEST(AmtToolkit, WrittenDescriptionsReadBack)
{
    AmtDescription description;
    ASSERT_TRUE(parseAmtDescription(describe("Compressed", "Avid::IMX::50", "304").c_str(), description));
    EXPECT_EQ(description.compressionType, "Avid::IMX::50");
    EXPECT_EQ(description.pictureLines(), 608);
    EXPECT_FALSE(parseAmtDescription("<other/>", description));
    EXPECT_FALSE(parseAmtDescription("<AmtMediaAttributes><format>", description));
    EXPECT_FALSE(parseAmtDescription(nullptr, description));
}

TEST(AmtToolkit, RefusesWhatItCannotCode)
{
    const std::string input = describe("Uncompressed", "", "288");
    AmtDataStream stream;
    EXPECT_EQ(CreateAmtDataStream(&stream, "not xml", input.c_str()), kAmtErrorBadDescription);
    EXPECT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::Unknown", "288").c_str(), input.c_str()),
              kAmtErrorUnsupportedFormat);
    // DVCPRO HD has no 576-line format.
    EXPECT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::DVCPRO::100", "288").c_str(), input.c_str()),
              kAmtErrorUnsupportedFormat);
    // A size beyond any raster reads as not given, rather than doubling past the integer range.
    EXPECT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::IMX::50", "1718176587").c_str(),
                                  input.c_str()),
              kAmtErrorUnsupportedFormat);
    EXPECT_EQ(stream.id, 0u);
}

TEST(AmtToolkit, ASampleOfTheWrongSizeOrAClosedStreamFails)
{
    const std::string input = describe("Uncompressed", "", "288");
    AmtDataStream stream;
    ASSERT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::DVCPRO::50", "288").c_str(), input.c_str()),
              0);
    std::vector<uint8_t> picture(720 * 576 * 2, 0x80);
    EXPECT_EQ(ProcessAmtTrackSample(stream, 0, picture.data(), int32_t(picture.size()) - 2, collect),
              kAmtErrorBadSample);
    EXPECT_EQ(ProcessAmtTrackSample(stream, 0, picture.data(), 0, collect), kAmtErrorBadSample);
    written.clear();
    EXPECT_EQ(ProcessAmtTrackSample(stream, 0, picture.data(), int32_t(picture.size()), collect), 0);
    EXPECT_EQ(written.size(), 288000u); // one DVCPRO 50 frame at 25
    const AmtDataStream closed = stream;
    EXPECT_EQ(CloseAmtFile(&stream), 0);
    EXPECT_EQ(stream.id, 0u);
    EXPECT_EQ(ProcessAmtTrackSample(closed, 0, picture.data(), int32_t(picture.size()), collect), kAmtErrorNoStream);
    EXPECT_EQ(CloseAmtFile(&stream), kAmtErrorNoStream);
}
