// A playlist saved to its file and loaded back: the file is well-formed XML, the clips come
// back with their in and out points and the record with its values. A clip that cannot be
// opened, whether on a drive that is not there or with media that is not usable, loads as an
// offline placeholder of its take's length beside the clips that open; the load says so, and so
// does the playback manager that plays the playlist.

#include "PlaybackMgrTestSupport.h"

#include "playback/TessarayPlaylist.h"
#include "settings/EnumNameTables.h"
#include "settings/TessarayXMLConfig.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Three frames of 720x576 v210 that a playback clip opens.
void makeMovie(const std::string& path)
{
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' "
                         "-frames:v 3 -c:v v210 " +
                         shellQuote(path)),
              0);
}

// The file "list.cpl" in the folder with one clip entry per file name, in their order.
std::string writeClipList(const TempFolder& folder, const std::vector<std::string>& fileNames)
{
    std::vector<PlaylistClipEntry> entries;
    for (const std::string& fileName : fileNames) {
        PlaylistClipEntry entry;
        entry.position = int64_t(entries.size());
        entry.fileName = fileName;
        entries.push_back(entry);
    }
    TYDbPlaylistInfo record;
    record.name = "list";
    const std::string file = folder / "list.cpl";
    EXPECT_EQ(writePlaylistXMLFile(file, record, entries, {}), TSY_OK);
    return file;
}

// The file names that saving the playlist writes, in their order.
std::vector<std::string> savedFileNames(const TessarayPlaylist& playlist)
{
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    playlist.save(clips, sequences);
    std::vector<std::string> names;
    for (const PlaylistClipEntry& clip : clips)
        names.push_back(clip.fileName);
    return names;
}

} // namespace

TEST(PlaylistFile, ASavedPlaylistLoadsBackEqualAndAnOfflineClipIsReported)
{
    initEnumNameTables(); // the file names its formats, as start-up provides
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    makeMovie(movie);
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
    TessarayPlaylist::TPlaylist loaded;
    EXPECT_EQ(TessarayPlaylist::loadFromFile(store, folder / "none.cpl", 1, loaded), TSY_E_FAIL);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(TessarayPlaylist::loadFromFile(store, file, 42, loaded), TSY_OK);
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
    TessarayPlaylist::TPlaylist byRecord;
    ASSERT_EQ(TessarayPlaylist::loadFromPlaylistInfo(store, record, byRecord), TSY_OK);
    EXPECT_EQ(byRecord->getNumClips(), 2u);
    EXPECT_EQ(byRecord->path_id, record.path_id);
    record.path_id = loaded->path_id + 100;
    EXPECT_EQ(TessarayPlaylist::loadFromPlaylistInfo(store, record, byRecord), TSY_E_FAIL) << "a folder nobody knows";
    EXPECT_FALSE(byRecord);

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
    ASSERT_EQ(TessarayPlaylist::loadFromFile(store, file, 42, loaded), TSY_E_PLAYLIST_OFFLINE);
    ASSERT_EQ(loaded->getNumClips(), 4u);
    EXPECT_TRUE(loaded->isOffline());
    EXPECT_EQ(loaded->getClip(2)->getFrameCount(), 75u);
    EXPECT_EQ(loaded->getClip(3)->getClipInPoint(), first + 2) << "clamped to the clip's last frame";
    EXPECT_FALSE(loaded->getClip(3)->isClipOutEnabled());
    record.path_id = loaded->path_id;
    EXPECT_EQ(TessarayPlaylist::loadFromPlaylistInfo(store, record, byRecord), TSY_E_PLAYLIST_OFFLINE)
        << "the record's load passes the offline result on";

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
    ASSERT_EQ(TessarayPlaylist::loadFromFile(store, mixed, 7, loaded), TSY_OK);
    ASSERT_EQ(loaded->getNumClips(), 3u);
    EXPECT_TRUE(loaded->getClip(0)->isSequence());
    EXPECT_EQ(loaded->getClip(0)->getFrameCount(), 2u);
    EXPECT_FALSE(loaded->getClip(1)->isSequence());
    const TYDbTakeInfo* image = store.findTake(stills.fileNames[1]);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->id, 0);
    EXPECT_NE(image->path_id, 0);
}

TEST(PlaylistFile, AClipThatCannotBeOpenedLoadsAsAnOfflinePlaceholder)
{
    initEnumNameTables();
    TempFolder folder;
    writeFileBytes(folder / "empty.mov", {});
    std::filesystem::create_directory(folder / "folder.mov");
    const struct {
        const char* name;
        std::string fileName;
    } cases[] = {
        {"OnADriveNobodyKnows", "Q:\\media\\gone.mov"},
        {"EmptyFile", folder / "empty.mov"},
        {"Folder", folder / "folder.mov"},
        {"Missing", folder / "missing.mov"},
        {"EndlessDevice", "/dev/zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaylistTakeStore store;
        TYDbTakeInfo take;
        take.durationFrames = 75;
        store.addTake(c.fileName, take);
        TessarayPlaylist::TPlaylist loaded;
        EXPECT_EQ(TessarayPlaylist::loadFromFile(store, writeClipList(folder, {c.fileName}), 1, loaded),
                  TSY_E_PLAYLIST_OFFLINE);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->isOffline());
        EXPECT_EQ(savedFileNames(*loaded), std::vector<std::string>{c.fileName}) << "it stays, so a save keeps it";
        EXPECT_EQ(loaded->getDuration(), 75u) << "its take's length";
    }
}

TEST(PlaylistFile, TheClipsThatOpenLoadBesideTheOfflineOnes)
{
    initEnumNameTables();
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    makeMovie(movie);
    writeFileBytes(folder / "empty.mov", {});
    const std::vector<std::string> names = {movie, folder / "missing.mov", movie, folder / "empty.mov"};
    PlaylistTakeStore store;
    TessarayPlaylist::TPlaylist loaded;
    EXPECT_EQ(TessarayPlaylist::loadFromFile(store, writeClipList(folder, names), 1, loaded), TSY_E_PLAYLIST_OFFLINE);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isOffline());
    ASSERT_EQ(loaded->getNumClips(), 4u);
    EXPECT_EQ(loaded->getClip(0)->getFrameCount(), 3u);
    EXPECT_EQ(loaded->getClip(1)->getFrameCount(), 1u) << "an unknown take's placeholder is one frame long";
    EXPECT_EQ(loaded->getClip(2)->getFrameCount(), 3u);
    EXPECT_EQ(loaded->getClip(3)->getFrameCount(), 1u);
    EXPECT_EQ(savedFileNames(*loaded), names);
}

TEST(PlaylistFile, ThePlaybackManagerReportsAPlaylistWithAClipThatDoesNotOpenOffline)
{
    initEnumNameTables();
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    makeMovie(movie);
    PlaylistTakeStore store;
    PlaybackRig rig({});
    EXPECT_EQ(TessarayPlaylist::loadFromFile(store, writeClipList(folder, {movie, folder / "missing.mov"}), 1,
                                             rig.playlist),
              TSY_E_PLAYLIST_OFFLINE);
    ASSERT_TRUE(rig.playlist);
    ASSERT_TRUE(rig.load());
    EXPECT_TRUE(rig.manager.isOffline());
    EXPECT_EQ(rig.manager.getNumClips(), 2u);
}
