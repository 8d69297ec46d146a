// Clips the toolkit writes from a recording's description: each compression the description
// names goes to the OP-Atom track class of the essence type the OP-Atom writer gives it, and a
// name or raster no class serves is refused when the clip is created.

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtToolkit.h"
#include "sdk/amt/write/AmtWriteToolkit.h"

#include "../../support/TempFolder.h"

#include "mxf/MxfDescriptorSets.h"
#include "mxf/MxfHeaderInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds the description text that the clip is created from. Width, height and rate are passed as
// strings and go in unconverted, so a case decides the exact spelling. The height is the stored
// one: the interlaced cases pass 540, half of 1080.
std::string describe(const char* compressionType, const char* standard, const char* width, const char* height,
                     const char* framesPerSecond)
{
    AmtDescriptionText text;
    text.format = {{"mediaFormat", "Compressed"}, {"signalStandard", standard}, {"compressionType", compressionType}};
    text.root = {{"timecode", "10:00:00:00"}, {"framesPerSecond", framesPerSecond}, {"storedHeight", height},
                 {"storedWidth", width},       {"tapeName", "TAPE 3"}};
    return writeAmtDescription(text);
}

// A picture of noise-like bytes, with a DNx compression ID where DNx headers carry it.
std::vector<uint8_t> picture(int32_t frame, int32_t compressionId)
{
    // The size is 4096 bytes for every raster: these tests check how a sample is filed and
    // labelled, not its picture.
    std::vector<uint8_t> bytes(4096);
    // Adding 1 keeps the seed of frame 0 from being zero. The product wraps modulo 2^32, and as
    // the multiplier is odd, different frames get different seeds.
    uint32_t state = 2654435761u * uint32_t(frame + 1);
    for (uint8_t& b : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        b = uint8_t(state >> 24);
    }
    // Stores the ID big-endian at 0x28 to 0x2B: 1272 is 0x04F8, so the bytes become 00 00 04 F8.
    // An ID of 0 writes four zero bytes.
    for (int i = 0; i < 4; ++i)
        bytes[size_t(0x28 + i)] = uint8_t(uint32_t(compressionId) >> (8 * (3 - i)));
    return bytes;
}

// Returns the first descriptor that is a generic picture descriptor or a class derived from it, or
// null when there is none, so callers check before dereferencing. The pointer comes from info and
// is used only while info is in scope.
const mxf::GenericPictureEssenceDescriptor* pictureDescriptor(const mxf::MxfHeaderInfo& info)
{
    for (size_t i = 0; i < info.getDescriptorCount(); ++i) {
        if (const auto* found = dynamic_cast<const mxf::GenericPictureEssenceDescriptor*>(info.getDescriptor(i)))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(AmtWrittenClip, NamedCompressionsAreWrittenByTheirTrackClass)
{
    constexpr int32_t kFrames = 3;
    struct Case {
        const char* compressionType;
        const char* standard;
        const char* width;
        const char* height;
        const char* framesPerSecond;
        int32_t compressionId;
        // Compared as a prefix: the JFIF entries spell out all 16 bytes of the label, while the
        // DNx entry gives 13 and leaves the last three open.
        const char* codingPrefix; // of the picture essence coding the track class writes
    };
    const Case cases[] = {
        // 10:1 at 29.97 interlaced frames, 2:1 at 25 progressive: the rate families' own codings.
        {"Avid::JFIF::Meridien::10_1", "SS_274M_I", "1920", "540", "29.97", 0, "06.0e.2b.34.04.01.01.01.0e.04.02.01.02.01.01.03"},
        {"Avid::JFIF::Meridien::2_1", "SS_274M_P", "1920", "1080", "25", 0, "06.0e.2b.34.04.01.01.01.0e.04.02.01.02.01.01.08"},
        {"Avid::DNxHR HQ", "SS_274M_P", "1920", "1080", "25", 1272, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compressionType);
        TempFolder folder;
        const std::string clipFolder = folder.path() + "/take3";
        const std::string description = describe(c.compressionType, c.standard, c.width, c.height, c.framesPerSecond);
        AmtDataStream clip;
        ASSERT_EQ(CreateAmtFileOnSharedStorage(&clip, clipFolder.c_str(), description.c_str(), nullptr, nullptr,
                                               nullptr, nullptr),
                  0);
        ASSERT_EQ(CreateAmtTrack(clip, kAmtPictureTrack, 0), 0);
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            const std::vector<uint8_t> bytes = picture(frame, c.compressionId);
            ASSERT_EQ(WriteAmtTrackSample(clip, 0, bytes.data(), int32_t(bytes.size())), 0);
        }
        const char* path = nullptr;
        ASSERT_EQ(GetAmtFileSpecification(clip, kAmtPictureTrack, 0, &path), 0);
        // Copied before the clip is closed, so the reading below does not depend on how long the
        // toolkit keeps the text behind the pointer.
        const std::string media = path;
        EXPECT_EQ(CloseAmtTrack(clip, 0), 0);
        EXPECT_EQ(CloseAmtFile(&clip), 0);

        // The file is opened only after track and clip are closed, so what is checked is the
        // finished file, including a duration equal to the three samples written.
        mxf::MxfHeaderInfo info;
        ASSERT_TRUE(info.open(media)) << media;
        const auto* descriptor = pictureDescriptor(info);
        ASSERT_NE(descriptor, nullptr);
        ASSERT_TRUE(descriptor->haveContainerDuration());
        EXPECT_EQ(descriptor->getContainerDuration(), kFrames);
        ASSERT_TRUE(descriptor->havePictureEssenceCoding());
        // A search from position 0 backwards can match only at the start, so the result is 0 for a
        // matching prefix and npos otherwise.
        EXPECT_EQ(mxf::toString(descriptor->getPictureEssenceCoding()).rfind(c.codingPrefix, 0), 0u)
            << mxf::toString(descriptor->getPictureEssenceCoding());
    }
}

TEST(AmtWrittenClip, NamesAndRastersNoTrackClassServesAreRefused)
{
    struct Case {
        const char* what;
        const char* compressionType;
        const char* standard;
        const char* width;
        const char* height;
    };
    // The first and third cases stay close to clips the test above accepts: 3_1 has the raster of
    // the interlaced 10_1 clip, and the last case has a valid name, leaving its 1000-wide raster
    // as the reason for refusal.
    const Case cases[] = {
        {"a name of no compression", "Avid::JFIF::Meridien::3_1", "SS_274M_I", "1920", "540"},
        {"IMX in high definition", "Avid::MPEG2::50", "SS_274M_P", "1920", "1080"},
        {"a raster of no resolution", "Avid::JFIF::Meridien::10_1", "SS_274M_P", "1000", "1080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string description = describe(c.compressionType, c.standard, c.width, c.height, "25");
        AmtDataStream clip;
        EXPECT_EQ(CreateAmtFileOnSharedStorage(&clip, (folder.path() + "/take").c_str(), description.c_str(), nullptr,
                                               nullptr, nullptr, nullptr),
                  kAmtErrorUnsupportedFormat);
    }
}
