// A channel plays a file to the simulated DeckLink card through the thread-based output
// manager (and a ProRes movie through the filter-graph one), ticked frame by frame by the card's
// manual clock: a v210 movie with a timecode track
// made by ffmpeg, a ProRes movie the recorder made itself, and a ProRes movie of ffmpeg's 1916
// pixels wide, which airs on black at the right of the raster. Every aired picture is the file's
// frame (its MD5 equals ffmpeg's framemd5 for v210; within one code of ffmpeg's decode for
// ProRes, whose inverse transform differs from ffmpeg's), each played frame's sound is the file's
// at the card's 16 bits, and the card's timecode is the file's, as ffprobe reads it.

#include "ClipDatabaseRig.h"
#include "FfmpegFrames.h"
#include "CardChannelRig.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using cardrig::Aired;
using cardrig::CardChannel;
using cardrig::kV210Frame;
using cardrig::OutputKind;

constexpr uint32_t kSamplesPerFrame = 1920; // 48 kHz at 25 frames a second

// What ffmpeg and ffprobe say of a movie.
struct Reference {
    std::vector<std::string> md5s;            // of the stored v210 pictures
    std::vector<std::vector<uint8_t>> v210;   // ffmpeg's decode, packed as v210 (coded pictures)
    std::string timecode;                     // of the first frame
    uint32_t channels = 0;
    std::vector<int32_t> audio;               // interleaved, 32-bit with the sample at the top
    size_t frames() const { return md5s.empty() ? v210.size() : md5s.size(); }
};

std::vector<int32_t> samplesOf(const std::string& bytes)
{
    std::vector<int32_t> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    return samples;
}

// `filter` is applied to ffmpeg's decode of coded pictures.
Reference describe(const std::string& movie, bool coded, uint32_t audioStreams, uint32_t channels,
                   const std::string& filter = "")
{
    Reference reference;
    if (coded) {
        const std::string pictures =
            runTool(kFfmpeg + "-i " + shellQuote(movie) + " -map 0:v " + filter + " -c:v v210 -f rawvideo -");
        for (size_t at = 0; at + kV210Frame <= pictures.size(); at += kV210Frame)
            reference.v210.emplace_back(pictures.begin() + ptrdiff_t(at), pictures.begin() + ptrdiff_t(at + kV210Frame));
    } else {
        reference.md5s = framemd5s(movie);
    }
    std::string timecode = runTool("ffprobe -v error -select_streams v:0 -show_entries stream_tags=timecode "
                                   "-of default=nw=1:nk=1 " + shellQuote(movie));
    reference.timecode = timecode.substr(0, timecode.find('\n'));
    std::string merge;
    for (uint32_t s = 0; s < audioStreams; ++s)
        merge += "[0:a:" + std::to_string(s) + "]";
    merge += "amerge=inputs=" + std::to_string(audioStreams);
    reference.channels = channels;
    reference.audio = samplesOf(runTool(kFfmpeg + "-i " + shellQuote(movie) + " -filter_complex '" + merge +
                                        "' -f s32le -"));
    return reference;
}

// Whether two v210 pictures differ by at most one code in every sample.
bool withinOneCode(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t at = 0; at + 4 <= a.size(); at += 4) {
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &a[at], 4);
        std::memcpy(&y, &b[at], 4);
        for (int k = 0; k < 3; ++k) {
            const int dx = int(x >> (10 * k) & 0x3FF), dy = int(y >> (10 * k) & 0x3FF);
            if (std::abs(dx - dy) > 1)
                return false;
        }
    }
    return true;
}

vcard::CardTimecode parseTimecode(const std::string& text)
{
    vcard::CardTimecode tc;
    int h = 0, m = 0, s = 0, f = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d:%d:%d:%d", &h, &m, &s, &f), 4) << text;
    tc.hours = uint8_t(h), tc.minutes = uint8_t(m), tc.seconds = uint8_t(s), tc.frames = uint8_t(f);
    return tc;
}

// A played frame: its movie and its frame in the movie; movie -1 for black.
using Played = std::pair<int64_t, int64_t>;

// Which frame of which movie an aired frame is, by the timecode the card put out with it.
Played identify(const Aired& frame, const std::string& blackMd5, const std::vector<Reference>& references)
{
    if (frame.md5 == blackMd5 || !frame.timecode)
        return {-1, -1};
    const int64_t count = frame.timecode->frameCount(25);
    for (size_t m = 0; m < references.size(); ++m) {
        const int64_t first = parseTimecode(references[m].timecode).frameCount(25);
        if (count >= first && count < first + int64_t(references[m].frames()))
            return {int64_t(m), count - first};
    }
    return {-2, count};
}

// Plays the movies as one playlist, from the first frame to the end of the last movie without
// pausing at a cut; checks what the card aired against the references, and keeps the aired
// frames of the movies in `played` when given.
void playAndCheck(const std::vector<std::string>& movies, const std::vector<Reference>& references,
                  OutputKind output = OutputKind::ThreadBased, std::vector<Aired>* playedFrames = nullptr)
{
    std::vector<Played> expected;
    for (size_t m = 0; m < references.size(); ++m)
        for (size_t k = 0; k < references[m].frames(); ++k)
            expected.emplace_back(int64_t(m), int64_t(k));
    ASSERT_GE(expected.size(), 4u);
    CardChannel channel(!references.front().v210.empty(), output);
    ClipDatabaseRig clips;
    const auto playlist =
        TessarayPlaylist::createFromTakes(clips.db, std::vector<TYDbTakeInfo>(movies.size()), movies, {});
    ASSERT_EQ(playlist->getNumClips(), movies.size());
    channel.manager().setEndOfClipMode(2);
    ASSERT_TRUE(channel.load(playlist));
    auto tickUntilPaused = [&](size_t limit) {
        for (size_t i = 0; i < limit && channel.manager().getState() != TessarayPlaybackMgr::StatePaused; ++i)
            channel.tick();
        return channel.manager().getState() == TessarayPlaybackMgr::StatePaused;
    };
    ASSERT_TRUE(tickUntilPaused(20)) << "the first frame is shown";
    channel.manager().play();
    ASSERT_TRUE(tickUntilPaused(10 + expected.size() + 20)) << "paused at the end";
    // The frames still queued between the manager and the card.
    for (int i = 0; i < 12; ++i)
        channel.tick();
    EXPECT_EQ(channel.dropped(), 0u);

    const std::vector<Aired> aired = channel.aired();
    ASSERT_FALSE(aired.empty());
    std::vector<Played> played;
    for (const Aired& frame : aired)
        played.push_back(identify(frame, aired.front().md5, references));
    // Black and the held first frame, then every frame once, in order, then the last held.
    const auto second = std::find(played.begin(), played.end(), expected[1]);
    ASSERT_NE(second, played.end());
    const auto started = second - 1;
    for (auto it = played.begin(); it != started; ++it)
        EXPECT_TRUE(it->first == -1 || *it == expected[0]) << "before play, at " << (it - played.begin());
    ASSERT_GE(played.end() - started, ptrdiff_t(expected.size()));
    EXPECT_EQ(std::vector<Played>(started, started + ptrdiff_t(expected.size())), expected);
    for (auto it = started + ptrdiff_t(expected.size()); it != played.end(); ++it)
        EXPECT_EQ(*it, expected.back()) << "after the end";

    for (size_t i = 0; i < expected.size(); ++i) {
        const auto [m, k] = expected[i];
        SCOPED_TRACE("movie " + std::to_string(m) + " frame " + std::to_string(k));
        const Reference& reference = references[size_t(m)];
        const Aired& frame = aired[size_t(started - played.begin()) + i];
        if (reference.v210.empty())
            EXPECT_EQ(frame.md5, reference.md5s[size_t(k)]);
        else
            EXPECT_TRUE(withinOneCode(frame.video, reference.v210[size_t(k)]));
        ASSERT_EQ(frame.channels, reference.channels);
        ASSERT_EQ(frame.audio.size(), size_t(kSamplesPerFrame) * reference.channels);
        bool equal = true;
        const size_t base = size_t(k) * kSamplesPerFrame * reference.channels;
        ASSERT_LE(base + frame.audio.size(), reference.audio.size());
        for (size_t s = 0; s < frame.audio.size(); ++s)
            equal = equal && frame.audio[s] == int32_t(uint32_t(reference.audio[base + s]) & 0xFFFF0000u);
        EXPECT_TRUE(equal) << "the card's 16 bits of the file's sound";
        if (playedFrames)
            playedFrames->push_back(frame);
    }
}

// A movie of `frames` frames of `size` coded by `video` (v210 unless told), with stereo 16-bit
// sound and a timecode track.
std::string makeMovie(const TempFolder& folder, const std::string& name, int frames, const std::string& timecode,
                      const std::string& size = "1920x1080", const std::string& video = "-c:v v210")
{
    const std::string movie = folder / name;
    EXPECT_EQ(runQuietly(kFfmpeg +
                         "-f lavfi -i 'testsrc2=size=" + size + ":rate=25,noise=alls=20:allf=t' "
                         "-f lavfi -i \"aevalsrc='0.4*sin(2*PI*440*t)+0.1*random(0)|0.4*sin(2*PI*660*t)+0.1*random(1)':s=48000\" "
                         "-t " + std::to_string(frames / 25.0) + " " + video + " -c:a pcm_s16le -timecode " + timecode + " " +
                         shellQuote(movie)),
              0);
    return movie;
}

TEST(FirstPlayback, AV210MovieWithATimecodeTrackPlaysFrameForFrame)
{
    TempFolder folder;
    const std::string movie = makeMovie(folder, "clip.mov", 8, "10:00:00:00");
    const Reference reference = describe(movie, false, 1, 2);
    ASSERT_EQ(reference.md5s.size(), 8u);
    ASSERT_EQ(reference.timecode, "10:00:00:00");
    playAndCheck({movie}, {reference});
}

TEST(FirstPlayback, APlaylistOfThreeMoviesCrossesItsCutsFrameForFrame)
{
    TempFolder folder;
    std::vector<std::string> movies;
    std::vector<Reference> references;
    const std::pair<int, const char*> clips[] = {{4, "10:00:00:00"}, {3, "11:00:00:00"}, {5, "12:00:00:00"}};
    for (const auto& [frames, timecode] : clips) {
        movies.push_back(makeMovie(folder, "clip" + std::to_string(movies.size()) + ".mov", frames, timecode));
        references.push_back(describe(movies.back(), false, 1, 2));
        ASSERT_EQ(references.back().md5s.size(), size_t(frames));
    }
    playAndCheck(movies, references);
}

TEST(FirstPlayback, AProResMovieNarrowerThanTheRasterPlaysOnBlackFrameForFrame)
{
    TempFolder folder;
    const std::string movie = makeMovie(folder, "narrow.mov", 6, "10:00:00:00", "1916x1080", "-c:v prores_ks");
    Reference reference = describe(movie, true, 1, 2, "-vf pad=1920:1080:0:0:black");
    ASSERT_EQ(reference.v210.size(), 6u);
    // ffmpeg's padding gives the first chroma right of the picture (pixels 1916 and 1917, in the
    // last group of six of a line) a code or two above black: there the reference is black.
    for (std::vector<uint8_t>& picture : reference.v210)
        for (size_t group = 5120 - 16; group < picture.size(); group += 5120) {
            uint32_t word = 0;
            std::memcpy(&word, &picture[group + 4], 4);
            const uint32_t words[3] = {(word & 0x3FF) | 512u << 10 | 64u << 20, 512 | 64u << 10 | 512u << 20,
                                       64 | 512u << 10 | 64u << 20};
            std::memcpy(&picture[group + 4], words, sizeof words);
        }
    playAndCheck({movie}, {reference});
}

TEST(FirstPlayback, AProResMovieAirsFrameForFrameThroughTheFilterGraphOutputManager)
{
    TempFolder folder;
    const std::string movie =
        makeMovie(folder, "hq.mov", 8, "10:00:00:00", "1920x1080", "-c:v prores_ks -profile:v 3");
    const Reference reference = describe(movie, true, 1, 2);
    ASSERT_EQ(reference.v210.size(), 8u);
    ASSERT_EQ(reference.timecode, "10:00:00:00");
    std::vector<Aired> played;
    playAndCheck({movie}, {reference}, OutputKind::FilterGraph, &played);
    ASSERT_EQ(played.size(), 8u);
    ASSERT_TRUE(played.front().timecode);
    EXPECT_EQ(played.front().timecode->frameCount(25), parseTimecode("10:00:00:00").frameCount(25));
    // The aired pictures, stored as the card put them out, are as many frames as ffprobe counts.
    const std::string capture = folder / "aired.v210";
    {
        std::ofstream file(capture, std::ios::binary);
        for (const Aired& frame : played)
            file.write(reinterpret_cast<const char*>(frame.video.data()), std::streamsize(frame.video.size()));
    }
    const std::string counted = runTool("ffprobe -v error -f v210 -video_size 1920x1080 "
                                        "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames "
                                        "-of default=nw=1:nk=1 " + shellQuote(capture));
    EXPECT_EQ(std::stoi(counted), 8);
}

TEST(FirstPlayback, AProResRecordingOfOurOwnPlaysFrameForFrame)
{
    TempFolder folder;
    const std::string movie = folder / "take.mov";
    // ProRes HQ at 1080p25 with eight channels of tone, from a moving, noisy picture.
    const std::string made = runTool(std::string(TSY_RECORD_PROBE) + " 3 1 103 2 1080p25 8 " + shellQuote(movie));
    ASSERT_NE(made.find("stopped"), std::string::npos) << made;
    const Reference reference = describe(movie, true, 4, 8);
    ASSERT_GE(reference.v210.size(), 8u);
    playAndCheck({movie}, {reference});
}

} // namespace
