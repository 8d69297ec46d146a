// Movies made by ffmpeg: every sample the layer locates lies where ffprobe reads its packet,
// with the same size, sync flag and composition offset; codec configuration bytes equal the
// extradata ffprobe reports.

#include "MovieFixtures.h"
#include "PacketComparison.h"

#include "base/FourCC.h"

#include <gtest/gtest.h>

#include <algorithm>


namespace {

struct MovieCase {
    const char* name;
    const char* options;           // ffmpeg output options
    std::vector<uint32_t> entries; // the sample entry type of each track, in track order
};

std::ostream& operator<<(std::ostream& out, const MovieCase& c) { return out << c.name; }

class ForeignMovie : public testing::TestWithParam<MovieCase> {};

} // namespace

TEST_P(ForeignMovie, SamplesLieWhereFfprobeReadsThem)
{
    const MovieCase& c = GetParam();
    TempFolder folder;
    const std::string path = makeMovie(folder, std::string(c.name) + ".mov", c.options);
    ASSERT_FALSE(path.empty());
    OpenedMovie opened;
    ASSERT_TRUE(opened.open(path)) << opened.movie.error();
    mp4::Mp4File& movie = opened.movie;
    EXPECT_EQ(movie.tracks().size(), c.entries.size());
    for (const mp4::Track& track : movie.tracks())
        EXPECT_EQ(mp4::typeName(track.mediaDataName), mp4::typeName(c.entries.at(track.index)));
    expectSamplesAsProbed(path, movie);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, ForeignMovie,
    testing::Values(
        MovieCase{"prores_in24", "-frames:v 12 -t 0.48 -c:v prores_ks -profile:v 2 -c:a pcm_s24le -ac 2",
                  {fourCC("apcn"), fourCC("in24")}},
        MovieCase{"prores_twos", "-frames:v 12 -t 0.48 -c:v prores_ks -profile:v 3 -c:a pcm_s16be -ac 1",
                  {fourCC("apch"), fourCC("twos")}},
        MovieCase{"dnxhd_sowt",
                  "-frames:v 8 -t 0.32 -vf scale=1280:720 -c:v dnxhd -b:v 90M -pix_fmt yuv422p -c:a pcm_s16le",
                  {fourCC("AVdn"), fourCC("sowt")}},
        MovieCase{"v210", "-frames:v 6 -an -c:v v210", {fourCC("v210")}},
        // Without video the sound lies in chunks of many runs.
        MovieCase{"in24_sound_only", "-vn -t 1 -c:a pcm_s24le -ac 2", {fourCC("in24")}},
        MovieCase{"h264_aac_timecode",
                  "-frames:v 40 -t 1.6 -c:v libx264 -bf 2 -g 12 -c:a aac -timecode 10:00:00:00",
                  {fourCC("avc1"), fourCC("mp4a"), fourCC("tmcd")}},
        MovieCase{"mpeg2_long_gop", "-frames:v 30 -an -c:v mpeg2video -g 12 -bf 2 -flags +cgop -sc_threshold 1000000000 -b:v 4M", {fourCC("m2v1")}}),
    [](const testing::TestParamInfo<MovieCase>& info) { return std::string(info.param.name); });

// avcC and the AAC configuration are the bytes ffprobe hands the decoders; the timecode track
// starts at the frame of 10:00:00:00.
TEST(ForeignMovieConfiguration, MatchesFfprobeExtradata)
{
    TempFolder folder;
    const std::string path =
        makeMovie(folder, "h264.mov", "-frames:v 10 -t 0.4 -c:v libx264 -bf 2 -c:a aac -timecode 10:00:00:00");
    OpenedMovie opened;
    ASSERT_TRUE(opened.open(path)) << opened.movie.error();
    mp4::Mp4File& movie = opened.movie;
    ASSERT_EQ(movie.tracks().size(), 3u);

    const mp4::Atom* avcC = movie.find("moov.trak[0].mdia.minf.stbl.stsd.avc1.avcC");
    ASSERT_TRUE(avcC);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(movie.readBody(*avcC, bytes));
    EXPECT_EQ(bytes, probeExtradata(path, 0));

    ASSERT_TRUE(movie.esConfiguration(movie.tracks()[1], bytes)) << movie.error();
    EXPECT_EQ(bytes, probeExtradata(path, 1));

    const mp4::Track& timecode = movie.tracks()[2];
    EXPECT_EQ(timecode.handler, fourCC("tmcd"));
    EXPECT_EQ(movie.find("moov.trak[2].mdia.minf.stbl.stsd.tmcd"), timecode.firstEntry);
    uint8_t sample[8] = {};
    uint32_t size = sizeof(sample);
    ASSERT_TRUE(movie.readSample(timecode, 1, sample, size));
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(mp4::be32(sample), 10u * 3600 * 25);
    // The readers take the drop-frame flag at entry + 20 and the frame count at stsd + 48.
    std::vector<uint8_t> entry, stsd;
    ASSERT_TRUE(movie.readAtom(*timecode.firstEntry, entry));
    ASSERT_TRUE(movie.readAtom(*movie.find("moov.trak[2].mdia.minf.stbl.stsd"), stsd));
    ASSERT_GE(stsd.size(), 49u);
    EXPECT_EQ(mp4::be32(&entry[20]) & 1, 0u);
    EXPECT_EQ(stsd[48], 25);
}

// The 'wide' atom before the media data makes room for a 64-bit size: the same movie with the
// two headers turned into one 64-bit 'mdat' header reads the same.
TEST(ForeignMovieLayout, SixtyFourBitSizeReadsAsFfprobeReadsIt)
{
    TempFolder folder;
    const std::string path = makeMovie(folder, "wide.mov", "-frames:v 10 -t 0.4 -c:v libx264 -bf 2 -c:a aac");
    std::vector<uint8_t> bytes = readFileBytes(path);
    const auto wide = size_t(std::search(bytes.begin(), bytes.end(), "wide", "wide" + 4) - bytes.begin()) - 4;
    ASSERT_EQ(std::string(bytes.begin() + long(wide) + 12, bytes.begin() + long(wide) + 16), "mdat");
    const uint64_t size = mp4::be32(&bytes[wide + 8]) + 8;
    const uint8_t header[16] = {0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 0, uint8_t(size >> 24), uint8_t(size >> 16),
                                uint8_t(size >> 8), uint8_t(size)};
    std::copy(header, header + 16, bytes.begin() + long(wide));
    writeFileBytes(path, bytes);

    OpenedMovie opened;
    ASSERT_TRUE(opened.open(path)) << opened.movie.error();
    const mp4::Atom* mdat = opened.movie.find("mdat");
    ASSERT_TRUE(mdat);
    EXPECT_EQ(mdat->headerSize, 16u);
    EXPECT_EQ(mdat->size, int64_t(size));
    expectSamplesAsProbed(path, opened.movie);
}
