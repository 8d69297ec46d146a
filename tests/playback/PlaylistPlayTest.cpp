// A playlist of three short in-memory clips played frame by frame: what follows a clip's end in
// each play mode and direction, navigation, the timecode stamped on each frame, and the unload
// that waits for clips still reading.

#include "PlaybackTestSupport.h"

#include "playback/TessarayPlaylist.h"
#include "playback/TessaraySinglePlaybackClip.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each clip starts at its own timecode, so a frame number shows which clip it came from.
constexpr uint32_t kPlayStarts[] = {1000, 2000, 3000};
constexpr uint32_t kPlayLengths[] = {4, 3, 5};

struct Fixture {
    Fixture()
    {
        for (size_t i = 0; i < 3; ++i) {
            readers.push_back(std::make_shared<CountingReader>(kPlayLengths[i], kPlayStarts[i]));
            auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, "clip" + std::to_string(i) + ".mov");
            EXPECT_TRUE(clip->open(-1, nullptr, readers.back()));
            playlist->appendClip(clip);
        }
    }
    ~Fixture() { playlist->deinitPlayback(); }
    std::vector<std::shared_ptr<CountingReader>> readers;
    TessarayPlaylist::TPlaylist playlist = std::make_shared<TessarayPlaylist>();
};

// One handed-out frame: its clip, its distance from the clip's first frame, and the flags.
struct Step {
    int64_t clip;
    uint32_t offset;
    bool changed = false;
    bool end = false;
    bool operator==(const Step& o) const
    {
        return clip == o.clip && offset == o.offset && changed == o.changed && end == o.end;
    }
};

std::ostream& operator<<(std::ostream& out, const Step& s)
{
    return out << s.clip << ":" << s.offset << (s.changed ? " changed" : "") << (s.end ? " end" : "");
}

// Plays `count` ticks; before each it waits until the frame due is ready, so that a repeated
// frame can only come from the playlist.
std::vector<Step> play(TessarayPlaylist& playlist, size_t count)
{
    std::vector<Step> steps;
    for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(spinUntil([&] {
            const auto current = playlist.getCurrentClip();
            if (current->schedPlayQueueSize() > 0)
                return current->isNextFrameReady();
            const auto cued = playlist.getCuedClip();
            return !cued || cued->isNextFrameReady();
        }));
        TessarayFrame frame(0);
        bool changed = false;
        bool end = false;
        bool last = false;
        EXPECT_TRUE(playlist.getNextFrame(frame, false, changed, end, last));
        const uint32_t number = uint32_t(frame.frameId());
        const int64_t clip = int64_t(frame.frameId() >> 32);
        steps.push_back({clip, number - kPlayStarts[clip], changed, end});
    }
    return steps;
}

struct PlayCaseRow {
    const char* name;
    int32_t mode;
    int32_t direction;
    uint64_t startClip;
    uint32_t startOffset;
    std::vector<Step> expected;
    // The clip follows itself: while it starts again its last frame may show once more,
    // depending on whether its first frame was read in time.
    bool restarts = false;
};

// `count` steps with one repeat of a frame collapsed.
std::vector<Step> playCollapsingOneRepeat(TessarayPlaylist& playlist, size_t count)
{
    std::vector<Step> steps = play(playlist, count + 1);
    const auto repeat = std::adjacent_find(steps.begin(), steps.end());
    if (repeat != steps.end())
        steps.erase(repeat);
    steps.resize(count, Step{});
    return steps;
}

TEST(PlaylistPlay, EachPlayModeDecidesWhatFollowsAClipEndWithoutLosingOrRepeatingAFrame)
{
    const std::vector<PlayCaseRow> rows = {
        {"PlaylistForward", kPlayModePlaylist, 1, 0, 0,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0, true}, {1, 1}, {1, 2}, {2, 0, true}, {2, 1}, {2, 2}, {2, 3}, {2, 4},
          {2, 4, false, true}, {2, 4, false, true}}},
        {"PlaylistReverse", kPlayModePlaylist, -1, 1, 2,
         {{1, 2}, {1, 1}, {1, 0}, {0, 3, true}, {0, 2}, {0, 1}, {0, 0}, {0, 0, false, true}}},
        {"NormalNeverCues", kPlayModeNormal, 1, 0, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 3, false, true}}},
        {"LoopNeverCuesAnotherClip", kPlayModeLoop, 1, 1, 0, {{1, 0}, {1, 1}, {1, 2}, {1, 0}, {1, 1}}},
        {"PlaylistLoopWraps", kPlayModePlaylistLoop, 1, 2, 0, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {0, 0, true}, {0, 1}}},
        {"PlaylistLoopWrapsBack", kPlayModePlaylistLoop, -1, 0, 1, {{0, 1}, {0, 0}, {2, 4, true}, {2, 3}}},
        // The last (first) clip follows itself: it plays out before it starts again.
        {"PingPongRestartsLastClip", kPlayModePlaylistPingPong, 1, 2, 2, {{2, 2}, {2, 3}, {2, 4}, {2, 0}, {2, 1}}, true},
        {"PingPongRestartsFirstClip", kPlayModePlaylistPingPong, -1, 0, 1, {{0, 1}, {0, 0}, {0, 3}, {0, 2}}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.playlist->setPlayMode(row.mode);
        f.playlist->initPlayback(pictureAllocator(), row.startClip, true, false, row.direction, 1.0f);
        f.playlist->cueCurrentClipAtFrame(kPlayStarts[row.startClip] + row.startOffset);
        const size_t count = row.expected.size();
        EXPECT_EQ(row.restarts ? playCollapsingOneRepeat(*f.playlist, count) : play(*f.playlist, count), row.expected);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(f.playlist->getClip(i)->isActive(), i == f.playlist->getCurrentIndex() ||
                                                             f.playlist->getClip(i) == f.playlist->getCuedClip())
                << "clip " << i;
    }
}

TEST(PlaylistPlay, NavigationFollowsThePlayModeAndCueingStaysInsideTheClip)
{
    // A one-clip playlist has no other clip to go to in any mode.
    TessarayPlaylist single;
    single.appendClip(std::make_shared<TessaraySinglePlaybackClip>(nullptr, "one.mov"));
    for (const int32_t mode : {0, 1, 2, 3, 5, 6, 7, 8}) {
        single.setPlayMode(mode);
        EXPECT_EQ(single.getNextIndex(), 0u) << "mode " << mode;
        EXPECT_EQ(single.getPrevIndex(), 0u) << "mode " << mode;
    }

    Fixture f;
    auto& playlist = *f.playlist;
    playlist.initPlayback(pictureAllocator(), 2, true, false, 1, 1.0f);
    playlist.goToNextClip();
    EXPECT_EQ(playlist.getCurrentIndex(), 2u) << "the last clip in playlist mode stays";
    playlist.setPlayMode(kPlayModePlaylistLoop);
    playlist.goToNextClip();
    EXPECT_EQ(playlist.getCurrentIndex(), 0u) << "playlist loop goes round";

    const auto clip = playlist.getClip(0);
    playlist.activateClip(clip, 1, 80.0f, 999);
    EXPECT_EQ(clip->getSpeed(), 50.0f);
    EXPECT_EQ(clip->getNextSchedFrame(), 1000) << "a frame before the clip cues its first frame";
    playlist.activateClip(clip, 1, 1.0f, 1999);
    EXPECT_EQ(clip->getNextSchedFrame(), 1003) << "and one after it its last";

    playlist.cueAtPosition(5);
    playlist.commitCuedClip();
    EXPECT_EQ(playlist.getCurrentIndex(), 1u);
    playlist.goToInPoint();
    EXPECT_EQ(playlist.getCurrentIndex(), 0u) << "without an in point, position 0";
    EXPECT_EQ(playlist.getClip(0)->getNextSchedFrame(), 1000);
}

TEST(PlaylistPlay, FramesCarryThePlaylistTimecodeAtTheRecordsBaseAndDropFrameStyle)
{
    struct Case {
        int32_t rate;
        int32_t resolution;
        bool drop;
        uint32_t clipStart;
        uint32_t frameNumber;
        uint32_t expected;
        int32_t base;
        bool dropFrame;
        int64_t in = -1; // the clip's in point; none when negative
    };
    // A pre-roll frame before the clip's first frame counts back from the playlist start instead
    // of wrapping round. With an in point the count starts there, where the playlist's position
    // 0 is, so that a trimmed clip's first frame airs at the playlist's start timecode.
    for (const Case& c : std::vector<Case>{{3, 4, true, 0, 10, 90010, 30, true},
                                           {3, 4, false, 0, 10, 90010, 30, false},
                                           {5, 5, true, 0, 10, 90010, 50, false},
                                           {2, 8, false, 1000, 995, 89995, 25, false},
                                           {2, 8, false, 1000, 1003, 90000, 25, false, 1003},
                                           {2, 8, false, 1000, 1010, 90007, 25, false, 1003}}) {
        TessarayPlaylist playlist;
        auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, "tc.mov");
        ASSERT_TRUE(clip->open(-1, nullptr, std::make_shared<CountingReader>(20, c.clipStart)));
        if (c.in >= 0)
            clip->setClipInPoint(uint32_t(c.in));
        playlist.appendClip(clip);
        playlist.frame_rate = c.rate;
        playlist.resolution = c.resolution;
        playlist.drop = c.drop;
        playlist.start_tc_frames = 90000;
        // Nothing is queued and nothing follows: the caller's frame is stamped and kept.
        TessarayFrame frame(c.frameNumber);
        bool changed = false;
        bool end = false;
        bool last = false;
        ASSERT_TRUE(playlist.getNextFrame(frame, false, changed, end, last));
        EXPECT_TRUE(end);
        const TessarayTimecode stamped = frame.getTimecode();
        EXPECT_EQ(stamped.tcBase, c.base) << "rate " << c.rate;
        EXPECT_EQ(stamped.dropFrame, c.dropFrame) << "rate " << c.rate;
        EXPECT_EQ(stamped.toFrames(), c.expected) << "rate " << c.rate;
    }
}

TEST(PlaylistPlay, AnUnloadWaitsWhileAClipIsStillReading)
{
    Fixture f;
    auto& playlist = *f.playlist;
    f.readers[1]->holdAt(0);
    playlist.initPlayback(pictureAllocator(), 1, true, false, -1, 2.0f);
    ASSERT_TRUE(spinUntil([&] { return f.readers[1]->isWaiting(); }));
    EXPECT_FALSE(playlist.resetWhenIdle());
    EXPECT_EQ(playlist.getCurrentIndex(), 1u);
    EXPECT_EQ(playlist.getDirection(), -1);
    EXPECT_EQ(playlist.getSpeed(), 2.0f);
    f.readers[1]->release();
    EXPECT_TRUE(spinUntil([&] { return playlist.resetWhenIdle(); }));
    EXPECT_EQ(playlist.getCurrentIndex(), 0u);
    EXPECT_EQ(playlist.getDirection(), 1);
    EXPECT_FALSE(playlist.getClip(1)->isActive());
}

} // namespace
