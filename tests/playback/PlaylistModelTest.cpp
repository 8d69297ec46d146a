// A playlist of three in-memory clips of 100, 50 and 200 frames: positions, durations, in and
// out points, edit mode, the record's rate rules and the transport values it passes on.

#include "PlaybackTestSupport.h"

#include "playback/TessarayPlaylist.h"
#include "playback/TessaraySinglePlaybackClip.h"

#include <gtest/gtest.h>

namespace {

// Each clip starts at its own timecode so that a clip frame shows which clip it belongs to.
constexpr uint32_t kStarts[] = {1000, 2000, 3000};
// Together 350 frames: the clips start at positions 0, 100 and 150 and hold the frames 1000 to
// 1099, 2000 to 2049 and 3000 to 3199. These ranges do not overlap, so a frame number names its
// clip.
constexpr uint32_t kLengths[] = {100, 50, 200};

// All clips share one name here; the tests tell them apart by index and by timecode frame.
std::shared_ptr<TessaraySinglePlaybackClip> countingClip(uint32_t frames, uint32_t start)
{
    auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, "counting.mov");
    EXPECT_TRUE(clip->open(-1, nullptr, std::make_shared<CountingReader>(frames, start)));
    return clip;
}

// Appending in array order makes each clip's index its place in kStarts and kLengths.
TessarayPlaylist::TPlaylist threeClips()
{
    auto playlist = std::make_shared<TessarayPlaylist>();
    for (size_t i = 0; i < 3; ++i)
        playlist->appendClip(countingClip(kLengths[i], kStarts[i]));
    return playlist;
}

// Clip index and clip frame under a position, or index -1 for none.
std::pair<int64_t, uint32_t> at(const TessarayPlaylist& playlist, uint32_t position)
{
    // No clip in these tests holds frame 7, so a 7 that comes back shows that the lookup found
    // nothing and left the argument alone.
    uint32_t frame = 7;
    const auto clip = playlist.findClipAtPosition(position, frame);
    return {clip ? int64_t(clip->getClipIndex()) : -1, frame};
}

TEST(PlaylistModel, AnEmptyPlaylistHasNoLengthNoClipsAndNoOffsets)
{
    TessarayPlaylist playlist;
    EXPECT_EQ(playlist.getDuration(), 0u);
    EXPECT_EQ(playlist.getInOutDuration(), 0u);
    EXPECT_EQ(playlist.getClipStartOffset(0), 0u);
    EXPECT_EQ(playlist.getClipStartOffset(5), 0u);
    EXPECT_EQ(at(playlist, 0), std::make_pair(int64_t(-1), 7u));
    EXPECT_EQ(playlist.getClip(0), nullptr);
    EXPECT_EQ(playlist.getCurrentClip(), nullptr);
    EXPECT_EQ(playlist.getMaxAudioChannels(), 0);
    // Elsewhere the out position without an out point is the length minus one; with no frames it
    // has to be 0, as an unsigned 0 minus one would wrap.
    EXPECT_EQ(playlist.getOutPosition(), 0u);
    EXPECT_FALSE(playlist.setCurrentIndex(0));
}

// A position beyond the clips is written as clip -1 with frame 7, which is what at() returns when
// nothing is found.
struct PositionCase {
    uint32_t position;
    int64_t clip;
    uint32_t frame;
};

TEST(PlaylistModel, PositionsMapToClipFramesThroughEachClipsOwnInAndOutPoints)
{
    auto playlist = threeClips();
    EXPECT_EQ(playlist->getDuration(), 350u);
    EXPECT_EQ(playlist->getClipStartOffset(2), 150u);
    EXPECT_EQ(playlist->getClipStartOffset(3), 0u) << "past the last clip, not the total";
    // The cases sit on the seams: 149 is 49 frames into the second clip, so 2049, while 150 opens
    // the third. 350 is one past the last position.
    for (const PositionCase& c : std::vector<PositionCase>{
             {0, 0, 1000}, {99, 0, 1099}, {149, 1, 2049}, {150, 2, 3000}, {349, 2, 3199}, {350, -1, 7}})
        EXPECT_EQ(at(*playlist, c.position), std::make_pair(c.clip, c.frame)) << "position " << c.position;

    // The second clip's own in point trims its first 10 frames from the playlist.
    playlist->getClip(1)->setClipInPoint(2010);
    // The second clip keeps 2010 to 2049, 40 frames, so the third now starts at 100 + 40 = 140.
    // Position 149 is then its tenth frame, 3009.
    EXPECT_EQ(playlist->getDuration(), 340u);
    EXPECT_EQ(playlist->getClipStartOffset(2), 140u);
    for (const PositionCase& c : std::vector<PositionCase>{{100, 1, 2010}, {139, 1, 2049}, {149, 2, 3009}})
        EXPECT_EQ(at(*playlist, c.position), std::make_pair(c.clip, c.frame)) << "position " << c.position;

    // Playlist mode plays whole clips: the trimmed frames count again.
    playlist->setPlaylistMode(true);
    EXPECT_EQ(playlist->getDuration(), 350u);
    EXPECT_EQ(at(*playlist, 149), std::make_pair(int64_t(1), 2049u));

    // The clip's in point was only ignored in playlist mode, not removed, so it counts again from
    // here on.
    playlist->setPlaylistMode(false);
    playlist->setCurrentIndex(1);
    playlist->getClip(1)->setCurrentFrame(2020);
    // The 100 frames of the first clip plus 2020 - 2010 = 10. Counted from the clip's start
    // instead of its in point it would be 120.
    EXPECT_EQ(playlist->getPosition(), 110u);
}

TEST(PlaylistModel, PlaylistInAndOutPointsLieOnTheClipsUnderThemAndBoundThePlayedRange)
{
    auto playlist = threeClips();
    playlist->setPlaylistMode(true);
    // Position 120 is 20 frames into the second clip, so 2020; 199 is 49 frames into the third, so
    // 3049. The third clip starts at 150 because playlist mode counts whole clips.
    playlist->setInPoint(120);
    playlist->setOutPoint(199);
    EXPECT_TRUE(playlist->isInPointEnabled());
    EXPECT_EQ(playlist->getInPoint(), 120);
    EXPECT_EQ(playlist->getOutPoint(), 199);
    EXPECT_EQ(playlist->getInPosition(), 120u);
    EXPECT_EQ(playlist->getOutPosition(), 199u);
    EXPECT_EQ(playlist->getFirstIndex(), 1u);
    EXPECT_EQ(playlist->getLastIndex(), 2u);
    EXPECT_EQ(playlist->getCurrentIndex(), 1u) << "the current clip moves up to the in point's clip";
    EXPECT_EQ(playlist->getClip(1)->getPlaylistInPoint(), 2020u);
    EXPECT_EQ(playlist->getClip(2)->getPlaylistOutPoint(), 3049u);
    // Both ends are played: 199 - 120 + 1 = 80.
    EXPECT_EQ(playlist->getInOutDuration(), 80u);

    // A point past the end removes the old one and places none.
    playlist->setInPoint(350);
    EXPECT_FALSE(playlist->isInPointEnabled());
    EXPECT_EQ(playlist->getInPoint(), -1);
    // The mark has to go from the clip as well as from the playlist's own values, as the two are
    // kept separately.
    EXPECT_FALSE(playlist->anyClipHasPlaylistInPoint());
    EXPECT_EQ(playlist->getFirstIndex(), 0u);

    playlist->clearOutPoint();
    EXPECT_FALSE(playlist->anyClipHasPlaylistOutPoint());
    EXPECT_EQ(playlist->getOutPosition(), 349u);
    EXPECT_EQ(playlist->getInOutDuration(), 350u);

    // A loaded record's points are placed on the clips; the record keeps its positions.
    TYDbPlaylistInfo record;
    record.name = "loaded";
    record.in_enabled = true;
    record.in_frame = 10;
    record.out_enabled = true;
    record.out_frame = 100;
    // Position 10 falls on 1010. Position 100 is the first one of the second clip, so the out
    // point lies on its first frame, 2000, and the range still reaches index 1.
    playlist->assignInfo(record);
    EXPECT_EQ(playlist->getName(), "loaded");
    EXPECT_EQ(playlist->getClip(0)->getPlaylistInPoint(), 1010u);
    EXPECT_EQ(playlist->getClip(1)->getPlaylistOutPoint(), 2000u);
    EXPECT_EQ(playlist->getLastIndex(), 1u);
    // The earlier in point at 120 had moved the current clip to 1. That index lies within the new
    // range of 0 to 1, so it stays there and does not go back to the in point's clip.
    EXPECT_EQ(playlist->getCurrentIndex(), 1u);
}

// Positions now count from the start of the current clip, and in and out points go to that clip's
// own points, not to the playlist's.
TEST(PlaylistModel, InEditModeTheCurrentClipStandsAlone)
{
    auto playlist = threeClips();
    // This one-frame clip at index 3 is for the last check.
    playlist->appendClip(countingClip(1, 4000));
    playlist->setEditMode(true);
    playlist->setCurrentIndex(1);
    EXPECT_EQ(playlist->getDuration(), 50u);
    EXPECT_EQ(playlist->getInPosition(), 0u) << "pair in at the first frame";
    playlist->setInPoint(5);
    playlist->setOutPoint(30);
    EXPECT_TRUE(playlist->isInPointEnabled());
    EXPECT_EQ(playlist->getClip(1)->getClipInPoint(), 2005u);
    EXPECT_EQ(playlist->getInPosition(), 5u);
    EXPECT_EQ(playlist->getOutPoint(), 30);
    // Both ends count: 30 - 5 + 1 = 26.
    EXPECT_EQ(playlist->getInOutDuration(), 26u);
    EXPECT_FALSE(playlist->in_enabled) << "the record is left alone";
    playlist->clearInPoint();
    EXPECT_FALSE(playlist->isInPointEnabled());

    // Changing the current clip changes what the positions refer to: the out position is now that
    // of a single frame, 1 - 1 = 0.
    playlist->setCurrentIndex(3);
    EXPECT_EQ(playlist->getOutPosition(), 0u) << "a one-frame clip";
}

TEST(PlaylistModel, OnlyTheDropFrameRatesKeepDropFrameTimecode)
{
    struct Case {
        int32_t rate;
        bool drop;
        bool kept;
    };
    // Drop frame is asked for in every case, so the rate alone decides whether it is kept. Rate 2
    // is the 25 fps one that CountingReader reports.
    for (const Case& c : std::vector<Case>{{3, true, true}, {6, true, true}, {2, true, false}, {4, true, false}}) {
        TessarayPlaylist playlist;
        // The rate goes first, since setDrop() judges the flag by the rate already set.
        playlist.setFrameRate(c.rate);
        playlist.setDrop(c.drop);
        EXPECT_EQ(playlist.drop, c.kept) << "rate " << c.rate;
    }
    TessarayPlaylist playlist;
    playlist.setFrameRate(3);
    playlist.setDrop(true);
    // setDrop() is not called again, so the change of rate must itself drop a flag that was valid
    // under the old one.
    playlist.setFrameRate(2);
    EXPECT_FALSE(playlist.drop) << "a new rate without drop frames clears it";
}

TEST(PlaylistModel, LeavingABackAndForthModeTurnsTheCurrentClipForward)
{
    struct Case {
        int32_t from;
        int32_t direction;
    };
    // The loop mode is the counterpart: it does not turn round by itself, so a direction of -1 was
    // chosen and has to survive the change.
    for (const Case& c : std::vector<Case>{{kPlayModePingPong, 1},
                                           {kPlayModePlaylistPingPong, 1},
                                           {kPlayModeLoop, -1}}) {
        auto playlist = threeClips();
        playlist->setPlayMode(c.from);
        // Set after the first mode, so that only the second setPlayMode() can be what turns the
        // direction forward.
        playlist->setDirection(-1);
        playlist->setPlayMode(kPlayModePlaylist);
        EXPECT_EQ(playlist->getDirection(), c.direction) << "from mode " << c.from;
        // The first clip is the current one, as no index was set; it must hold the same direction
        // as the playlist.
        EXPECT_EQ(playlist->getFirstClip()->getDirection(), c.direction) << "from mode " << c.from;
        EXPECT_EQ(playlist->getFirstClip()->getPlayMode(), kPlayModePlaylist);
    }
}

} // namespace
