// Building and editing playlists: clips keep their indexes equal to their places through every
// edit, the current and cued clips stay the clips they were, the saved entries say where each
// clip goes, and a take of another output format is refused.

#include "ClipDatabaseRig.h"
#include "PlaybackTestSupport.h"

#include "playback/TessarayPlaylist.h"
#include "playback/TessaraySequencePlaybackClip.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The name needs no file behind it, since CountingReader supplies the media; it only tells clips
// apart in order() and in the saved entries. `start` is a timecode frame: 4 frames from 1000 are
// 1000 to 1003.
std::shared_ptr<TessaraySinglePlaybackClip> countingClip(const std::string& name, uint32_t frames, uint32_t start)
{
    auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, name);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(clip->open(-1, nullptr, std::make_shared<CountingReader>(frames, start)));
    return clip;
}

// The clip names in order, and whether each clip's index is its place.
std::vector<std::string> order(const TessarayPlaylist& playlist)
{
    std::vector<std::string> names;
    for (uint64_t i = 0; i < playlist.getNumClips(); ++i) {
        // A wrong index is reported here and does not end the loop, so the caller still gets all
        // the names to compare.
        EXPECT_EQ(playlist.getClip(i)->getClipIndex(), i) << playlist.getClip(i)->getName();
        names.push_back(playlist.getClip(i)->getName());
    }
    return names;
}

// One playlist runs through all the steps, so each edit starts from the order the last one left: a
// b c, then a x b c, a c, c a, and at last none.
TEST(PlaylistEdit, EditsKeepIndexesOnTheirClipsAndTheCurrentClipValid)
{
    TessarayPlaylist playlist;
    for (const char* name : {"a", "b", "c"})
        playlist.appendClip(countingClip(name, 4, 1000));
    // Holding the clip itself lets the later checks compare identity, whatever index it has by
    // then.
    const auto c = playlist.getClip(2);
    playlist.setCurrentIndex(2);

    // The insertion pushes c from place 2 to 3. The current index has to follow, or the current
    // clip would now be b.
    playlist.insertClip(countingClip("x", 2, 4000), 1);
    EXPECT_EQ(order(playlist), (std::vector<std::string>{"a", "x", "b", "c"}));
    EXPECT_EQ(playlist.getCurrentClip(), c);
    // Both calls name place 1: the first takes out x, b moves up into its place, and the second
    // takes out b. That brings c from 3 to 1.
    playlist.removeClip(1);
    playlist.removeClip(1);
    EXPECT_EQ(order(playlist), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(c->getClipIndex(), 1u);
    EXPECT_EQ(playlist.getCurrentClip(), c);

    // The first clip has no place to its left, the last none to its right, and 2 is one past the
    // last index. A refused edit must leave the order as it was.
    EXPECT_FALSE(playlist.moveClipLeft(0));
    EXPECT_FALSE(playlist.moveClipRight(1));
    EXPECT_FALSE(playlist.duplicateClip(2));
    EXPECT_EQ(order(playlist), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(playlist.moveClipLeft(1));
    EXPECT_EQ(order(playlist), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(playlist.getCurrentClip(), c);

    // Removing the current clip leaves a current clip; removing the cued one drops the cue.
    playlist.initPlayback(pictureAllocator(), 0, true, false, 1, 1.0f);
    playlist.cueNextClip();
    // Fatal, because the null check after the removal would prove nothing if this clip had not
    // been cued.
    ASSERT_EQ(playlist.getCuedClip(), playlist.getClip(1));
    playlist.removeClip(1);
    EXPECT_EQ(playlist.getCuedClip(), nullptr);
    playlist.removeClip(0);
    EXPECT_TRUE(playlist.isEmpty());
    EXPECT_FALSE(playlist.hasCurrentClip());
    // The first clip added to an emptied playlist becomes current without a call to
    // setCurrentIndex.
    playlist.appendClip(countingClip("d", 4, 1000));
    EXPECT_EQ(playlist.getCurrentClipName(), "d");

    // Clearing a playlist that has a clip cued leaves nothing to play, and nothing playing.
    playlist.appendClip(countingClip("e", 4, 1000));
    playlist.initPlayback(pictureAllocator(), 0, true, false, 1, 1.0f);
    playlist.cueNextClip();
    // This shared pointer keeps the clip alive past clear(), so that it can still be asked whether
    // it is active.
    const auto cued = playlist.getCuedClip();
    ASSERT_TRUE(cued);
    playlist.clear();
    EXPECT_FALSE(cued->isActive());
    TessarayFrame frame(0);
    bool changed = false;
    bool end = false;
    bool last = false;
    EXPECT_FALSE(playlist.getNextFrame(frame, false, changed, end, last));
}

TEST(PlaylistEdit, SavedEntriesCarryEachClipsPlaceAndItsOwnInAndOutPoints)
{
    TessarayPlaylist playlist;
    playlist.appendClip(countingClip("first.mov", 20, 1000));
    playlist.appendClip(std::make_shared<TessaraySequencePlaybackClip>(std::vector<std::string>{"s1.png", "s2.png"}));
    playlist.appendClip(countingClip("last.mov", 30, 3000));
    // In points of a clip are timecode frames, not offsets: 1005 is the sixth frame of a clip that
    // starts at 1000, and it is saved as 1005.
    playlist.getClip(0)->setClipInPoint(1005);
    playlist.updateDuration();
    EXPECT_EQ(playlist.duration, playlist.getDuration());

    // The vectors start with one and three blank entries, so the sizes 2 and 1 below also show
    // that save() replaces what they held.
    std::vector<PlaylistClipEntry> clips(1);
    std::vector<PlaylistSequenceEntry> sequences(3);
    playlist.save(clips, sequences);
    ASSERT_EQ(clips.size(), 2u);
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(clips[0].position, 0);
    EXPECT_EQ(clips[0].fileName, "first.mov");
    EXPECT_EQ(clips[0].in, 1005);
    // An out point that was never set is saved as -1.
    EXPECT_EQ(clips[0].out, -1);
    // Positions count across both lists: the sequence holds place 1, so the second clip entry says
    // 2.
    EXPECT_EQ(clips[1].position, 2);
    EXPECT_EQ(sequences[0].position, 1);
    EXPECT_EQ(sequences[0].fileNames, (std::vector<std::string>{"s1.png", "s2.png"}));
}

TEST(PlaylistEdit, TakesBuildAPlaylistOfTheFirstClipsFormatAndAnotherFormatIsRefused)
{
    TempFolder folder;
    const std::string at25 = folder / "at25.mov";
    const std::string at50 = folder / "at50.mov";
    for (const auto& [path, rate] : {std::pair{at25, 25}, std::pair{at50, 50}})
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=" +
                             std::to_string(rate) + ",noise=alls=20:allf=t' -frames:v 2 -c:v v210 " +
                             shellQuote(path)),
                  0);

    TYDbTakeInfo take;
    ClipDatabaseRig clips;
    // Takes and paths pair up by place. The second path fails to open, so the third take moves up
    // to index 1.
    const auto playlist =
        TessarayPlaylist::createFromTakes(clips.db, {take, take, take}, {at25, folder / "missing.mov", at25}, {});
    ASSERT_EQ(playlist->getNumClips(), 2u) << "the take that does not open is left out";
    EXPECT_EQ(playlist->getClip(1)->getClipIndex(), 1u);
    EXPECT_EQ(playlist->frame_rate, playlist->getFirstClip()->getFrameRate());
    EXPECT_EQ(playlist->resolution, playlist->getFirstClip()->getGeometry().resolution);
    EXPECT_FALSE(playlist->drop);
    EXPECT_TRUE(playlist->use_clips_tc);

    // Index 1 is a valid place and the take is the same one that is accepted below, so only the
    // media can be the reason for the refusal.
    EXPECT_FALSE(playlist->addTakeToList(clips.db, take, at50, 1)) << "another frame rate";
    EXPECT_FALSE(playlist->addTakeToList(clips.db, take, folder / "missing.mov", 1));
    EXPECT_EQ(playlist->getNumClips(), 2u);
    // The insertion at the front makes three clips, which makes 2 the last index; its copy then
    // lands at 3.
    EXPECT_TRUE(playlist->addTakeToList(clips.db, take, at25, 0));
    EXPECT_TRUE(playlist->duplicateClip(2));
    EXPECT_EQ(playlist->getNumClips(), 4u);
    EXPECT_EQ(playlist->getClip(3)->getFrameCount(), 2u) << "the copy opened its own media";

    // Without a first clip there is no format to take over, so the frame rate is -1.
    const auto none = TessarayPlaylist::createFromTakes(clips.db, {}, {}, {});
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(none->frame_rate, -1);
    EXPECT_FALSE(none->use_clips_tc);
}

} // namespace
