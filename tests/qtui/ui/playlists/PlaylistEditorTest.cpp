// The playlist editor through its C++ face over three clips that FFmpeg made, in the test's own
// clip database: assets added, trimmed, moved, duplicated and removed; the playlist saved to a
// file that xmllint accepts and that loads back equal, with its row as sqlite3 reads it; the CSV
// list as Python's csv module reads it; and a save into a folder that is not there reported,
// with the database left alone.

#include "PlaylistEditorRig.h"

#include <QSignalSpy>

#include <algorithm>


TEST_F(EditorFixture, APlaylistBuiltThroughTheEditorSavesReloadsAndExports)
{
    const std::string a = makeClip(rig, "a.mov", 120);
    const std::string b = makeClip(rig, "b.mov", 60);
    const std::string c = makeClip(rig, "c.mov", 30);
    startPlaylist();
    QSignalSpy changed(&editor, &PlaylistEditor::playlistChanged);
    editor.addAssets({TYDbTakeInfo(), TYDbTakeInfo(), TYDbTakeInfo()}, {a, b, c});
    EXPECT_EQ(lastPopup(), "");
    ASSERT_EQ(assetNames(model), (std::vector<std::string>{"a.mov", "b.mov", "c.mov"}));
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(editor.frameRateInt(), 2) << "an empty playlist takes its format from its first clip";
    EXPECT_EQ(editor.resolutionDimensions(), "720x576");
    EXPECT_TRUE(model.data(model.index(0), ListRole::Thumbnail).isValid()) << "the take of a.mov";

    select({2});
    editor.moveLeft();
    EXPECT_EQ(assetNames(model), (std::vector<std::string>{"a.mov", "c.mov", "b.mov"}));
    EXPECT_EQ(model.selectedIndices(), QList<int>{1}) << "the selection moves with the asset";
    select({2});
    editor.duplicateSelected();
    EXPECT_EQ(assetNames(model), (std::vector<std::string>{"a.mov", "c.mov", "b.mov", "b.mov"}));
    select({1});
    editor.deleteSelectedAssets();
    ASSERT_EQ(assetNames(model), (std::vector<std::string>{"a.mov", "b.mov", "b.mov"}));

    // Trimmed to 100, 50 and 50 frames.
    EXPECT_TRUE(editor.setAssetInOut(0, 10, 109));
    EXPECT_TRUE(editor.setAssetInOut(1, 5, 54));
    EXPECT_TRUE(editor.setAssetInOut(2, 5, 54));
    EXPECT_FALSE(editor.setAssetInOut(1, 20, 10)) << "in after out";
    EXPECT_FALSE(editor.setAssetInOut(3, 0, 1));
    EXPECT_EQ(model.data(model.index(0), ListRole::Start).toString(), "10:00:00:10");
    EXPECT_EQ(model.data(model.index(0), ListRole::AssetDuration).toString(), "00:00:04:00");
    EXPECT_EQ(editor.durationFrames(), 200u);
    EXPECT_EQ(editor.duration(), "00:00:08:00");

    editor.setUseClipsTimecode(false);
    editor.setStartFrames(0);
    ASSERT_TRUE(editor.save());
    const std::string file = rig.folder / "lists/show.cpl";
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(file)), 0);
    EXPECT_EQ(runTool("head -c 3 " + shellQuote(file) + " | od -An -tx1"), " ef bb bf\n");
    EXPECT_EQ(runTool("python3 -c 'import sys,xml.etree.ElementTree as E; print(E.parse(sys.argv[1]).getroot().tag)' " +
                      shellQuote(file)),
              "tessaray\n");
    EXPECT_EQ(rig.sqlite("SELECT name, fps, duration FROM playlists"), "show|2|200\n");

    // Loaded back from its row, the playlist is the same.
    TYDbPlaylistInfo row;
    ASSERT_TRUE(rig.db.findPlaylistByName("show", row));
    PlaylistEditor reader{&rig.db, nullptr};
    reader.openPlaylist(row);
    const TessarayPlaylist::TPlaylist loaded = reader.getPlaylist();
    ASSERT_TRUE(loaded);
    const TessarayPlaylist::TPlaylist edited = editor.getPlaylist();
    ASSERT_EQ(loaded->getNumClips(), 3u);
    for (uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->getClip(i)->getName(), edited->getClip(i)->getName());
        EXPECT_EQ(loaded->getClip(i)->getClipInFrame(), edited->getClip(i)->getClipInFrame());
        EXPECT_EQ(loaded->getClip(i)->getClipOutFrame(), edited->getClip(i)->getClipOutFrame());
    }
    EXPECT_EQ(loaded->getDuration(), 200u);
    EXPECT_EQ(loaded->frame_rate, edited->frame_rate);
    EXPECT_EQ(loaded->use_clips_tc, false);

    // The CSV list, by the playlist's timecode and then by the clips' own.
    const std::string csv = rig.folder / "show.csv";
    const std::string readCsv =
        "python3 -c 'import csv,sys; print(\"|\".join(\",\".join(r) for r in csv.reader(open(sys.argv[1], newline=\"\"))))' " +
        shellQuote(csv);
    ASSERT_TRUE(editor.exportPlaylistToCSV(QString::fromStdString(csv)));
    EXPECT_EQ(runTool(readCsv), "00:00:00:00,00:00:03:24|00:00:04:00,00:00:05:24|00:00:06:00,00:00:07:24\n");
    EXPECT_EQ(runTool("cat " + shellQuote(csv)),
              "00:00:00:00,00:00:03:24\r\n00:00:04:00,00:00:05:24\r\n00:00:06:00,00:00:07:24\r\n");
    editor.setUseClipsTimecode(true);
    ASSERT_TRUE(editor.exportPlaylistToCSV(QString::fromStdString(csv)));
    EXPECT_EQ(runTool(readCsv), "10:00:00:10,10:00:04:09|10:00:00:05,10:00:02:04|10:00:00:05,10:00:02:04\n");
    editor.deleteAllAssets();
    ASSERT_TRUE(editor.exportPlaylistToCSV(QString::fromStdString(csv)));
    EXPECT_EQ(std::filesystem::file_size(csv), 0u) << "no assets, no lines";
}

TEST_F(EditorFixture, ASaveThatCannotWriteIsReportedAndLeavesTheDatabaseAlone)
{
    const std::string a = makeClip(rig, "a.mov", 10);
    startPlaylist();
    editor.addAssets({TYDbTakeInfo()}, {a});
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(rig.sqlite("SELECT name, duration FROM playlists"), "show|10\n");
    const std::string paths = rig.sqlite("SELECT COUNT(*) FROM paths");

    // The folder is gone from the disk: nothing is written and the row keeps its duration.
    std::filesystem::remove_all(rig.folder / "lists");
    editor.duplicateSelected(); // nothing selected: nothing happens
    select({0});
    editor.duplicateSelected();
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(lastPopup().startsWith("Cannot write playlist to")) << lastPopup().toStdString();
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "lists"));
    EXPECT_EQ(rig.sqlite("SELECT name, duration FROM playlists"), "show|10\n");

    // Saved under a chosen name in a folder that is not there: no folder row appears either.
    EXPECT_FALSE(editor.saveAs("C:\\missing\\other.cpl"));
    EXPECT_EQ(rig.sqlite("SELECT COUNT(*) FROM paths"), paths);
    EXPECT_EQ(rig.sqlite("SELECT name FROM playlists"), "show\n");
    EXPECT_FALSE(editor.saveAs("C:\\media\\bad\x01name.cpl"));
    EXPECT_FALSE(editor.saveAs("C:\\media\\...cpl"));

    // A folder the database does not know.
    editor.getPlaylist()->path_id = 9999;
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(lastPopup().contains("folder is not known")) << lastPopup().toStdString();

    // Saved as a new playlist where the folder is: a file and a row of its own.
    ASSERT_TRUE(editor.saveAs("C:\\media\\other.cpl"));
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(rig.folder / "media/other.cpl")), 0);
    EXPECT_EQ(rig.sqlite("SELECT name, duration FROM playlists ORDER BY name"), "other|20\nshow|10\n");
}

TEST_F(EditorFixture, SettingsComeBackFromTheBackupAndRefusedTakesAreReported)
{
    const std::string a = makeClip(rig, "a.mov", 10);
    startPlaylist();
    editor.addAssets({TYDbTakeInfo()}, {a});
    editor.setStartFrames(250);
    editor.backupPlaylistSettings();
    editor.setStartFrames(500);
    editor.setEndFrames(999);
    EXPECT_EQ(editor.startFrames(), 990u);
    EXPECT_EQ(editor.end(), "00:00:39:24");
    editor.restorePlaylistSettings();
    EXPECT_EQ(editor.startFrames(), 250u);
    EXPECT_EQ(editor.start(), "00:00:10:00");

    QSignalSpy changed(&editor, &PlaylistEditor::playlistChanged);
    editor.setDrop(true);
    EXPECT_FALSE(editor.drop()) << "25 fps has no drop frame";
    EXPECT_EQ(changed.count(), 1);

    // A file that does not open stops the adding; the takes before it stay.
    editor.addAssets({TYDbTakeInfo(), TYDbTakeInfo(), TYDbTakeInfo()}, {a, "C:\\media\\none.mov", a});
    EXPECT_EQ(lastPopup(), "failed to add clips to playlist");
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(editor.editSelectedAsset());
    select({1, 0});
    QSignalSpy asked(&editor, &PlaylistEditor::assetToEdit);
    EXPECT_TRUE(editor.editSelectedAsset());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toUInt(), 1u);

    editor.clearPlaylist();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(editor.save());
    EXPECT_FALSE(editor.exportPlaylistToCSV(QString::fromStdString(rig.folder / "x.csv")));
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "x.csv"));
    EXPECT_EQ(editor.frameRateInt(), -1);
}

TEST_F(EditorFixture, NewAssetsGoBeforeOrAfterTheSelectionWhichStaysOnItsAssets)
{
    const std::string a = makeClip(rig, "a.mov", 10);
    const std::string b = makeClip(rig, "b.mov", 10);
    startPlaylist();
    editor.addAssets(std::vector<TYDbTakeInfo>(6), std::vector<std::string>(6, a));
    // Asset k lasts k + 1 frames, so that each can be told apart.
    for (int row = 0; row < 6; ++row)
        ASSERT_TRUE(editor.setAssetInOut(row, 0, row));
    const auto lengths = [&] {
        std::vector<int> frames;
        for (int row = 0; row < model.rowCount(); ++row)
            frames.push_back(int(editor.getPlaylist()->getClip(uint64_t(row))->getClipInOutDuration()));
        return frames;
    };

    select({5, 2});
    editor.setAddAssetBeforeSelected(true);
    editor.addAssets({TYDbTakeInfo()}, {b});
    EXPECT_EQ(assetNames(model)[2], "b.mov");
    EXPECT_EQ(lengths(), (std::vector<int>{1, 2, 10, 3, 4, 5, 6}));
    QList<int> selected = model.selectedIndices();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{3, 6})) << "the same two assets";

    model.clearSelection();
    editor.addAssets({TYDbTakeInfo()}, {b});
    EXPECT_EQ(assetNames(model).front(), "b.mov") << "before nothing selected is the start";
    editor.setAddAssetBeforeSelected(false);
    editor.addAssets({TYDbTakeInfo()}, {b});
    EXPECT_EQ(assetNames(model).back(), "b.mov") << "after nothing selected is the end";
    EXPECT_EQ(model.rowCount(), 9);

    // Rows 1 and 3 selected: both their assets go, not the one that moves into row 3.
    select({1, 3});
    editor.deleteSelectedAssets();
    EXPECT_EQ(lengths(), (std::vector<int>{10, 2, 3, 4, 5, 6, 10}));
    EXPECT_TRUE(model.selectedIndices().isEmpty());
}
