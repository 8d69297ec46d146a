// A playlist saved to its file and loaded back: the file is well-formed XML, the clips come
// back with their in and out points and the record with its values, and a clip on a drive that
// is not there loads as an offline placeholder of its take's length.

#include "playback/TessarayPlaylist.h"
#include "settings/EnumNameTables.h"
#include "utils/TessarayXMLConfig.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

TEST(PlaylistFile, ASavedPlaylistLoadsBackEqualAndAnOfflineClipIsReported)
{
    initEnumNameTables(); // the file names its formats, as start-up provides
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' "
                         "-frames:v 3 -c:v v210 " +
                         shellQuote(movie)),
              0);
    TYDbTakeInfo take;
    const auto playlist = TessarayPlaylist::createFromTakes({take, take}, {movie, movie}, {});
    ASSERT_EQ(playlist->getNumClips(), 2u);
    const uint32_t first = playlist->getFirstClip()->getStartFrame();
    playlist->setName("evening");
    playlist->getClip(0)->setClipOutPoint(first + 1);
    playlist->getClip(1)->setClipInPoint(first + 1);
    playlist->setInPoint(1);
    playlist->updateDuration();
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    playlist->save(clips, sequences);
    const std::string file = folder / "evening.cpl";
    ASSERT_EQ(writePlaylistXMLFile(file, *playlist, clips, sequences), TSY_OK);
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(file)), 0);

    PlaylistTakeStore store;
    EXPECT_EQ(TessarayPlaylist::loadFromFile(store, folder / "none.cpl", 1), nullptr);
    auto loaded = TessarayPlaylist::loadFromFile(store, file, 42);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->id, 42);
    EXPECT_EQ(loaded->getName(), "evening");
    EXPECT_EQ(loaded->frame_rate, playlist->frame_rate);
    EXPECT_EQ(loaded->use_clips_tc, playlist->use_clips_tc);
    EXPECT_EQ(loaded->getInPoint(), 1);
    EXPECT_EQ(loaded->duration, playlist->duration);
    EXPECT_EQ(loaded->getDuration(), playlist->getDuration());
    ASSERT_EQ(loaded->getNumClips(), 2u);
    EXPECT_EQ(loaded->getClip(0)->getClipOutPoint(), first + 1);
    EXPECT_FALSE(loaded->getClip(0)->isClipInEnabled());
    EXPECT_EQ(loaded->getClip(1)->getClipInPoint(), first + 1);
    EXPECT_EQ(loaded->getClip(0)->getPlaylistInPoint(), first + 1) << "the record's in point is placed";
    EXPECT_FALSE(loaded->isOffline());

    // The same playlist through its stored record, found by its folder and name.
    TYDbPlaylistInfo record;
    record.id = 42;
    record.name = "evening";
    record.path_id = loaded->path_id;
    const auto byRecord = TessarayPlaylist::loadFromPlaylistInfo(store, record);
    ASSERT_TRUE(byRecord);
    EXPECT_EQ(byRecord->getNumClips(), 2u);
    EXPECT_EQ(byRecord->path_id, record.path_id);
    record.path_id = loaded->path_id + 100;
    EXPECT_EQ(TessarayPlaylist::loadFromPlaylistInfo(store, record), nullptr) << "a folder nobody knows";

    // A clip on a drive nobody knows, and one whose in point lies past its end.
    PlaylistClipEntry gone;
    gone.position = 2;
    gone.fileName = "Q:\\media\\gone.mov";
    ASSERT_EQ(addClipToPlaylistXMLFile(file, gone), TSY_OK);
    PlaylistClipEntry late;
    late.position = 3;
    late.fileName = movie;
    late.in = int32_t(first + 100);
    ASSERT_EQ(addClipToPlaylistXMLFile(file, late), TSY_OK);
    TYDbTakeInfo goneTake;
    goneTake.durationFrames = 75;
    store.addTake(gone.fileName, goneTake);
    loaded = TessarayPlaylist::loadFromFile(store, file, 42);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getNumClips(), 4u);
    EXPECT_TRUE(loaded->isOffline());
    EXPECT_EQ(loaded->getClip(2)->getFrameCount(), 75u);
    EXPECT_EQ(loaded->getClip(3)->getClipInPoint(), first + 2) << "clamped to the clip's last frame";
    EXPECT_FALSE(loaded->getClip(3)->isClipOutEnabled());

    // A still sequence and a clip at the same position load sequence first; its images, new to
    // the store, become takes there.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25' -frames:v 2 " +
                         shellQuote(folder / "still%d.png")),
              0);
    PlaylistSequenceEntry stills;
    stills.position = 0;
    stills.wrapper = TsyWrapper::Image;
    stills.fileNames = {folder / "still1.png", folder / "still2.png"};
    clips[1].position = 1;
    const std::string mixed = folder / "mixed.cpl";
    ASSERT_EQ(writePlaylistXMLFile(mixed, *playlist, clips, {stills}), TSY_OK);
    loaded = TessarayPlaylist::loadFromFile(store, mixed, 7);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getNumClips(), 3u);
    EXPECT_TRUE(loaded->getClip(0)->isSequence());
    EXPECT_EQ(loaded->getClip(0)->getFrameCount(), 2u);
    EXPECT_FALSE(loaded->getClip(1)->isSequence());
    const TYDbTakeInfo* image = store.findTake(stills.fileNames[1]);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->id, 0);
    EXPECT_NE(image->path_id, 0);
}
