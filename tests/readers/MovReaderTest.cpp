// The QuickTime track parser on movies that ffmpeg writes: where long-GOP decoding restarts and
// the first edit counted in the track's own time scale.

#include "MovTestMovies.h"

#include "readers/qt_reader/MovReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

TEST(MovParser, DecodeStartsAtTheLastSyncSampleBeforeTheFrame)
{
    TempFolder folder;
    const std::string movie = makeH264Movie(folder);
    ASSERT_FALSE(movie.empty());
    MovReader parser;
    ASSERT_TRUE(parser.open(movie));
    const uint32_t track = parser.videoTracks().front().trackId;
    struct Case {
        int32_t frame, next, start;
    };
    for (const Case& c : {Case{20, 25, 15}, Case{40, 21, 30}, Case{25, 21, 21}, Case{3, 0, 3 - 3}})
        EXPECT_EQ(parser.findDecodeStart(track, c.frame, c.next), c.start) << c.frame << " " << c.next;
    // The first edit starts at the first picture as B-frame reordering presents it: nothing is skipped.
    EXPECT_EQ(parser.videoTracks().front().editOffset, 0);
    // Without a sync table every sample starts decoding.
    const std::string prores = folder / "prores.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("640x360", 5) + "-c:v prores_ks " + shellQuote(prores)));
    ASSERT_TRUE(parser.open(prores));
    EXPECT_EQ(parser.findDecodeStart(parser.videoTracks().front().trackId, 3, 5), 3);
}

TEST(MovParser, AFirstEditSkipsFramesCountedInTheTracksOwnTimeScale)
{
    TempFolder folder;
    const std::string movie = folder / "edit.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("320x240", 10) + "-c:v prores_ks " + shellQuote(movie)));
    // The movie counts in 1/1000 s and the track in 1/12800 s: an edit starting at media time
    // 1024 skips two frames of 512, not the 25 frames the movie's scale would make of it.
    auto bytes = movFileBytes(movie);
    const char elst[] = "elst";
    const auto at = std::search(bytes.begin(), bytes.end(), elst, elst + 4);
    ASSERT_NE(at, bytes.end());
    const size_t mediaTime = size_t(at - bytes.begin()) + 4 + 4 + 4 + 4;
    ASSERT_EQ(runTool("ffprobe -v error -show_entries stream=time_base -of default=nw=1:nk=1 " + shellQuote(movie)),
              "1/12800\n");
    bytes[mediaTime + 2] = 0x04;
    writeFileBytes(movie, bytes);
    MovReader parser;
    ASSERT_TRUE(parser.open(movie));
    EXPECT_EQ(parser.videoTracks().front().editOffset, 2);
    EXPECT_EQ(parser.numFrames(), 8);
}

TEST(MovParser, AMovieWithoutAVideoTrackTheSystemPlaysDoesNotOpen)
{
    TempFolder folder;
    for (const std::string& arguments : {noisySound("0.2") + "-c:a pcm_s24le",
                                         noisyPicture("320x240", 3) + "-c:v mpeg4"}) {
        const std::string movie = folder / "foreign.mov";
        ASSERT_TRUE(makeWithFfmpeg(arguments + " " + shellQuote(movie)));
        MovReader parser;
        EXPECT_FALSE(parser.open(movie)) << arguments;
        EXPECT_FALSE(parser.error().empty());
        EXPECT_TRUE(parser.videoTracks().empty());
    }
}

TEST(MovParser, EverySampleOfAFractionalRateMovieCutByFfmpegIsAFrame)
{
    TempFolder folder;
    const std::string source = folder / "source.mov";
    const std::string movie = folder / "cut.mov";
    // 59.94 frames a second: 300 samples last 5.005 s, which the movie's 1/1000 s holds exactly.
    ASSERT_TRUE(makeWithFfmpeg("-f lavfi -i testsrc2=size=64x64:rate=60000/1001:duration=5.2 -c:v prores_ks -profile:v 3 " +
                               shellQuote(source)));
    ASSERT_TRUE(makeWithFfmpeg("-i " + shellQuote(source) + " -t 5 -c copy " + shellQuote(movie)));
    ASSERT_EQ(ffprobe(movie, "-count_frames -show_entries stream=nb_read_frames"), "nb_read_frames=300\n");
    MovReader parser;
    ASSERT_TRUE(parser.open(movie));
    EXPECT_EQ(parser.numFrames(), 300);
}
