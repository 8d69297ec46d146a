// AAC tracks of movies that ffmpeg writes, decoded unit by unit from the movie's own bytes:
// the PCM equals what ffmpeg decodes from the same file (its edit list ignored, so both start
// at the first access unit), byte for byte at 16 and 24 bits, and through the resampler when a
// track's configuration promises twice the frames its units decode to.

#include "MovTestAtoms.h"

#include "../support/TempFolder.h"

#include "mp4/MovAudioEntry.h"
#include "readers/AacTrackDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

struct AacMovie {
    MovAudioEntry entry;
    std::vector<std::vector<uint8_t>> units;
};

// The movie's first track's entry and access units (located by ffprobe).
AacMovie readAacMovie(const std::string& movie)
{
    AacMovie result;
    const auto file = movFileBytes(movie);
    if (interpretMovAudioEntry(movSampleEntry(file, 0), result.entry) != MovEntryVerdict::Used)
        return result;
    std::istringstream packets(runTool("ffprobe -v error -select_streams a:0 -show_entries packet=pos,size -of "
                                       "compact=p=0 " +
                                       shellQuote(movie)));
    std::string line; // "size=212|pos=36"
    while (std::getline(packets, line)) {
        const size_t size = line.find("size="), position = line.find("pos=");
        if (size == std::string::npos || position == std::string::npos)
            continue;
        const size_t from = std::stoul(line.substr(position + 4)), length = std::stoul(line.substr(size + 5));
        if (from + length <= file.size())
            result.units.emplace_back(file.begin() + from, file.begin() + from + length);
    }
    return result;
}

// Every unit's PCM, one after another.
std::vector<uint8_t> decodeUnits(AacTrackDecoder& decoder, const std::vector<std::vector<uint8_t>>& units,
                                 size_t first = 0)
{
    std::vector<uint8_t> pcm;
    for (size_t i = first; i < units.size(); ++i) {
        const auto frames = decoder.decode(units[i]);
        pcm.insert(pcm.end(), frames.begin(), frames.end());
    }
    return pcm;
}

std::vector<uint8_t> ffmpegPcm(const std::string& movie, const std::string& format, const std::string& extra = "")
{
    const std::string pcm =
        runTool("ffmpeg -nostdin -v error -ignore_editlist 1 -i " + shellQuote(movie) + " " + extra + " -f " + format + " -");
    return {pcm.begin(), pcm.end()};
}

class AacTrackDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        // Noise and a tone, with perceptual noise substitution off so that decoding depends on
        // the units alone (no random state carried across a restart).
        ASSERT_TRUE(makeWithFfmpeg("-f lavfi -i anoisesrc=r=48000:d=2:a=0.3 -f lavfi -i sine=f=440:r=48000:d=2 "
                                   "-filter_complex amerge=inputs=2 -c:a aac -aac_pns 0 -b:a 256k " +
                                   shellQuote(movie())));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static std::string movie() { return *s_folder / "aac.mov"; }

    static TempFolder* s_folder;
};
TempFolder* AacTrackDecoderTest::s_folder = nullptr;

TEST_F(AacTrackDecoderTest, PcmEqualsFfmpegDecodeAtBothSampleSizes)
{
    const AacMovie aac = readAacMovie(movie());
    ASSERT_EQ(aac.entry.channels, 2);
    ASSERT_GT(aac.units.size(), 90u);
    for (const auto& [bytesPerSample, format] : {std::pair{2, "s16le"}, std::pair{3, "s24le"}}) {
        SCOPED_TRACE(format);
        AacTrackDecoder decoder(aac.entry.aacConfig, bytesPerSample, aac.entry.channels, aac.entry.sbrShift);
        ASSERT_TRUE(decoder.usable());
        EXPECT_EQ(decoder.frameBytes(), size_t(2 * bytesPerSample));
        const auto expected = ffmpegPcm(movie(), format);
        const auto pcm = decodeUnits(decoder, aac.units);
        ASSERT_EQ(pcm.size(), aac.units.size() * 1024 * decoder.frameBytes());
        ASSERT_GE(pcm.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pcm.begin()));
    }
}

TEST_F(AacTrackDecoderTest, RestartAtAUnitGivesTheContinuousPcmFromTheNextUnit)
{
    const AacMovie aac = readAacMovie(movie());
    AacTrackDecoder decoder(aac.entry.aacConfig, 2, aac.entry.channels, aac.entry.sbrShift);
    const auto continuous = decodeUnits(decoder, aac.units);
    // Decoding goes on past the end; a restart forgets it and starts over at unit 40, whose
    // own PCM lacks the overlap of unit 39.
    constexpr size_t kRestartUnit = 40;
    decoder.configure();
    const auto restarted = decodeUnits(decoder, aac.units, kRestartUnit);
    const size_t unitBytes = 1024 * decoder.frameBytes();
    ASSERT_EQ(restarted.size(), continuous.size() - kRestartUnit * unitBytes);
    EXPECT_TRUE(std::equal(restarted.begin() + unitBytes, restarted.end(),
                           continuous.begin() + (kRestartUnit + 1) * unitBytes));
}

TEST_F(AacTrackDecoderTest, DamagedUnitsAndUnusableSetupsGiveNothing)
{
    const AacMovie aac = readAacMovie(movie());
    AacTrackDecoder decoder(aac.entry.aacConfig, 2, aac.entry.channels, aac.entry.sbrShift);
    EXPECT_TRUE(decoder.decode({}).empty());
    const std::vector<uint8_t> junk(300, 0xFF);
    EXPECT_TRUE(decoder.decode(junk).empty());
    // A track configured for another channel count than its units decode to gives nothing
    // rather than frames of the wrong size.
    AacTrackDecoder wrongChannels(aac.entry.aacConfig, 2, 6, 0);
    EXPECT_TRUE(wrongChannels.decode(aac.units[1]).empty());
    for (const auto& [config, bytesPerSample] :
         {std::pair{aac.entry.aacConfig, 4}, std::pair{std::vector<uint8_t>{}, 2}}) {
        AacTrackDecoder unusable(config, bytesPerSample, 2, 0);
        EXPECT_FALSE(unusable.usable());
        EXPECT_TRUE(unusable.decode(aac.units[1]).empty());
    }
}

TEST(AacTrackDecoderRateTest, UnitsOfHalfTheRateAreResampledToTheFramesTheTrackPromises)
{
    TempFolder folder;
    const std::string movie = folder / "aac24.mov";
    ASSERT_TRUE(makeWithFfmpeg("-f lavfi -i sine=f=300:r=24000:d=1 -c:a aac " + shellQuote(movie)));
    const AacMovie aac = readAacMovie(movie);
    ASSERT_EQ(aac.entry.sbrShift, 1);
    ASSERT_EQ(aac.entry.channels, 1);
    AacTrackDecoder decoder(aac.entry.aacConfig, 2, 1, aac.entry.sbrShift);
    const auto pcm = decodeUnits(decoder, aac.units);
    // The resampler holds back the frames its filter still needs, which come out with the
    // next unit; ffmpeg gives them at the end of the stream.
    const auto expected = ffmpegPcm(movie, "s16le", "-ar 48000");
    const size_t promised = aac.units.size() * 2048 * 2;
    ASSERT_EQ(expected.size(), promised);
    ASSERT_LE(pcm.size(), promised);
    EXPECT_LT(promised - pcm.size(), 64u * 2);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), expected.begin()));
}

} // namespace
