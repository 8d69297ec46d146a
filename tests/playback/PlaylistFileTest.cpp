// A playlist saved to its file and loaded back through the clip database: the file is
// well-formed XML, the clips come back with their in and out points and the record with its
// values and folder. A clip that cannot be opened, whether on a drive that is not there or with
// media that is not usable, loads as an offline placeholder of its take's length beside the
// clips that open; the load says so, and so does the playback manager that plays the playlist.
// Files lie on drive C, the test's working folder.

#include "ClipDatabaseRig.h"
#include "PlaybackMgrTestSupport.h"

#include "playback/TessarayPlaylist.h"
#include "settings/EnumNameTables.h"
#include "settings/TessarayXMLConfig.h"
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

// A take row of `frames` frames for a file in the root of drive C.
void storeTake(TessarayDriveDB& db, const std::string& name, int64_t frames)
{
    TYDbTakeInfo take;
    take.name = name;
    take.path_id = db.addPath("\\", db.getDriveId('c'));
    take.durationFrames = frames;
    ASSERT_TRUE(db.saveTake(take, false));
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
    ClipDatabaseRig rig;
    const TempFolder& folder = rig.folder;
    makeMovie(folder / "clip.mov");
    const std::string movie = "C:\\clip.mov";
    TYDbTakeInfo take;
    const auto playlist = TessarayPlaylist::createFromTakes(rig.db, {take, take}, {movie, movie}, {});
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

    TessarayPlaylist::TPlaylist loaded;
    EXPECT_EQ(TessarayPlaylist::loadFromFile(rig.db, "C:\\none.cpl", 1, loaded), TSY_E_FAIL);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(TessarayPlaylist::loadFromFile(rig.db, "C:\\evening.cpl", 42, loaded), TSY_OK);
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
    EXPECT_EQ(rig.sqlite("SELECT dirpath FROM paths WHERE id=" + std::to_string(loaded->path_id)), "\\\n");

    // The same playlist through its stored record, found by its folder and name.
    TYDbPlaylistInfo record;
    record.id = 42;
    record.name = "evening";
    record.path_id = loaded->path_id;
    TessarayPlaylist::TPlaylist byRecord;
    ASSERT_EQ(TessarayPlaylist::loadFromPlaylistInfo(rig.db, record, byRecord), TSY_OK);
    EXPECT_EQ(byRecord->getNumClips(), 2u);
    EXPECT_EQ(byRecord->path_id, record.path_id);
    record.path_id = loaded->path_id + 100;
    EXPECT_EQ(TessarayPlaylist::loadFromPlaylistInfo(rig.db, record, byRecord), TSY_E_FAIL) << "a folder nobody knows";
    EXPECT_FALSE(byRecord);

    // A clip on a drive nobody knows (so its take cannot be looked up either), and one whose in
    // point lies past its end.
    PlaylistClipEntry gone;
    gone.position = 2;
    gone.fileName = "Q:\\media\\gone.mov";
    ASSERT_EQ(addClipToPlaylistXMLFile(file, gone), TSY_OK);
    PlaylistClipEntry late;
    late.position = 3;
    late.fileName = movie;
    late.in = int32_t(first + 100);
    ASSERT_EQ(addClipToPlaylistXMLFile(file, late), TSY_OK);
    ASSERT_EQ(TessarayPlaylist::loadFromFile(rig.db, "C:\\evening.cpl", 42, loaded), TSY_E_PLAYLIST_OFFLINE);
    ASSERT_EQ(loaded->getNumClips(), 4u);
    EXPECT_TRUE(loaded->isOffline());
    EXPECT_EQ(loaded->getClip(2)->getFrameCount(), 1u);
    EXPECT_EQ(loaded->getClip(3)->getClipInPoint(), first + 2) << "clamped to the clip's last frame";
    EXPECT_FALSE(loaded->getClip(3)->isClipOutEnabled());
    record.path_id = loaded->path_id;
    EXPECT_EQ(TessarayPlaylist::loadFromPlaylistInfo(rig.db, record, byRecord), TSY_E_PLAYLIST_OFFLINE)
        << "the record's load passes the offline result on";

    // A still sequence and a clip at the same position load sequence first; its images, new to
    // the database, become takes there with their thumbnails.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25' -frames:v 2 " +
                         shellQuote(folder / "still%d.png")),
              0);
    PlaylistSequenceEntry stills;
    stills.position = 0;
    stills.wrapper = TsyWrapper::Image;
    stills.fileNames = {"C:\\still1.png", "C:\\still2.png"};
    clips[1].position = 1;
    const std::string mixed = folder / "mixed.cpl";
    ASSERT_EQ(writePlaylistXMLFile(mixed, *playlist, clips, {stills}), TSY_OK);
    ASSERT_EQ(TessarayPlaylist::loadFromFile(rig.db, mixed, 7, loaded), TSY_OK);
    ASSERT_EQ(loaded->getNumClips(), 3u);
    EXPECT_TRUE(loaded->getClip(0)->isSequence());
    EXPECT_EQ(loaded->getClip(0)->getFrameCount(), 2u);
    EXPECT_FALSE(loaded->getClip(1)->isSequence());
    TYDbTakeInfo image;
    ASSERT_TRUE(rig.db.findTakeByFile(stills.fileNames[1], image, false));
    EXPECT_EQ(rig.sqlite("SELECT t.proj_id, p.dirpath, length(h.image) > 0 FROM takes t JOIN paths p ON "
                         "p.id = t.path_id JOIN thumbnails h ON h.take_id = t.id WHERE t.id=" +
                         std::to_string(image.id)),
              "0|\\|1\n");
}

TEST(PlaylistFile, AClipThatCannotBeOpenedLoadsAsAnOfflinePlaceholder)
{
    initEnumNameTables();
    // Only a file on a drive the database knows can have a take row of 75 frames.
    const struct {
        const char* name;
        std::string fileName;
        uint32_t duration;
    } cases[] = {
        {"OnADriveNobodyKnows", "Q:\\media\\gone.mov", 1},
        {"EmptyFile", "C:\\empty.mov", 75},
        {"Folder", "C:\\folder.mov", 75},
        {"Missing", "C:\\missing.mov", 75},
        {"EndlessDevice", "/dev/zero", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipDatabaseRig rig;
        writeFileBytes(rig.folder / "empty.mov", {});
        std::filesystem::create_directory(rig.folder / "folder.mov");
        for (const char* name : {"empty.mov", "folder.mov", "missing.mov"})
            storeTake(rig.db, name, 75);
        TessarayPlaylist::TPlaylist loaded;
        EXPECT_EQ(TessarayPlaylist::loadFromFile(rig.db, writeClipList(rig.folder, {c.fileName}), 1, loaded),
                  TSY_E_PLAYLIST_OFFLINE);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->isOffline());
        EXPECT_EQ(savedFileNames(*loaded), std::vector<std::string>{c.fileName}) << "it stays, so a save keeps it";
        EXPECT_EQ(loaded->getDuration(), c.duration) << "its take's length";
    }
}

TEST(PlaylistFile, TheClipsThatOpenLoadBesideTheOfflineOnes)
{
    initEnumNameTables();
    ClipDatabaseRig rig;
    makeMovie(rig.folder / "clip.mov");
    writeFileBytes(rig.folder / "empty.mov", {});
    const std::string movie = "C:\\clip.mov";
    const std::vector<std::string> names = {movie, "C:\\missing.mov", movie, "C:\\empty.mov"};
    TessarayPlaylist::TPlaylist loaded;
    EXPECT_EQ(TessarayPlaylist::loadFromFile(rig.db, writeClipList(rig.folder, names), 1, loaded),
              TSY_E_PLAYLIST_OFFLINE);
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
    ClipDatabaseRig clips;
    makeMovie(clips.folder / "clip.mov");
    PlaybackRig rig({});
    EXPECT_EQ(TessarayPlaylist::loadFromFile(clips.db, writeClipList(clips.folder, {"C:\\clip.mov", "C:\\missing.mov"}),
                                             1, rig.playlist),
              TSY_E_PLAYLIST_OFFLINE);
    ASSERT_TRUE(rig.playlist);
    ASSERT_TRUE(rig.load());
    EXPECT_TRUE(rig.manager.isOffline());
    EXPECT_EQ(rig.manager.getNumClips(), 2u);
}
