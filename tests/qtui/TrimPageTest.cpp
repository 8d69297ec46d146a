// The trim page as the operator uses it: opened from the play page of a clip with in and out
// points, a new file named through the file chooser, the trim run from the page; the new file
// holds the marked frames, and the page loads without a QML warning.

#include "PlaylistPageRig.h"

#include "library/FileScannerWorker.h"
#include "playback/TessarayPlaylist.h"
#include "qtui/ChannelController.h"
#include "qtui/Controller.h"
#include "settings/TrimSettings.h"

namespace {

class TrimPageTest : public PlaylistPageRig {
protected:
    // The page has the clip manager scan what a trim made.
    TrimPageTest() { FileScannerWorker::setHelperProgram(TSY_ASSETPROBE); }
};

TEST_F(TrimPageTest, ThePlayPagesTrimWritesTheMarkedFramesIntoANewFile)
{
    ASSERT_TRUE(opened);
    std::filesystem::create_directories(folder / "clips");
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' "
                         "-frames:v 20 -c:v prores_ks -profile:v 0 " + shellQuote(folder / "clips/source.mov")),
              0);
    TYDbTakeInfo take;
    take.name = "source.mov";
    take.path_id = db.addPath("C:\\clips\\", db.getDriveId('c'));
    take.durationFrames = 20;
    ASSERT_TRUE(db.saveTake(take, false));
    TessarayPlaylist::TPlaylist played = TessarayPlaylist::createFromTakes(db, {take}, {"C:\\clips\\source.mov"}, {});
    ASSERT_NE(played, nullptr);
    ASSERT_TRUE(showOnPlayPage(played));
    PlaybackManager& playback = *channel->playback();
    const uint start = uint(played->getStartTimecodeFrames());
    playback.setPlaylistInOutFrames(start + 5, start + 14);
    ASSERT_TRUE(playback.playlistInPointEnabled() && playback.playlistOutPointEnabled());

    ASSERT_TRUE(tap("trimButton"));
    EXPECT_EQ(ui.top(), ui.trimView());
    ASSERT_TRUE(processUntil([&] { return item("TrimView") != nullptr; }));
    TrimSettings& trim = *channel->trim();
    ASSERT_TRUE(tap("newFileSwitch"));
    EXPECT_TRUE(trim.newFile());
    ASSERT_TRUE(tap("chooseTrimFileButton"));
    ASSERT_TRUE(choose("cut.mov"));
    ASSERT_TRUE(processUntil([&] { return item("TrimView") != nullptr; }));
    EXPECT_TRUE(trim.filePath().endsWith("cut.mov")) << trim.filePath().toStdString();
    trim.setFilePath("C:\\clips\\cut");

    ASSERT_TRUE(tap("runTrimButton"));
    ASSERT_TRUE(processUntil([&] { return trim.done() || !trim.error().isEmpty(); }));
    EXPECT_EQ(trim.error(), QString());
    EXPECT_EQ(runTool("ffprobe -v error -select_streams v:0 -show_entries stream=nb_frames -of csv=p=0 " +
                      shellQuote(folder / "clips/cut.mov")),
              "10\n");

    // A second trim to the same name is refused: the file is there now.
    trim.setDone(false);
    trim.setFilePath("C:\\clips\\cut.mov");
    ASSERT_TRUE(tap("runTrimButton"));
    ASSERT_TRUE(processUntil([&] { return !trim.error().isEmpty(); }));
    EXPECT_EQ(trim.error(), "output file already exists");
    ASSERT_TRUE(tap("cancelTrimButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.channelView()));
    ui.stop();
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

} // namespace
