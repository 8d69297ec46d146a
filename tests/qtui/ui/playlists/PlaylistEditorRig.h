#pragma once
// The playlist editor over the test's own clip database, with clips that FFmpeg makes and a new
// playlist "show" kept in the folder "lists" of drive C.

#include "../../GuiTestSupport.h"

#include "../../../playback/ClipDatabaseRig.h"
#include "../../../support/RunTool.h"

#include "playback/TessarayPlaylist.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PlaylistClipModel.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "settings/EnumNameTables.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// `frames` frames of 720x576 ProRes at 25 fps starting at 10:00:00:00, in the media folder of
// drive C, with its take row; the file as the database stores it.
inline std::string makeClip(ClipDatabaseRig& rig, const std::string& name, int frames)
{
    std::filesystem::create_directories(rig.folder / "media");
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' "
                         "-frames:v " +
                         std::to_string(frames) + " -c:v prores_aw -profile:v 0 -timecode 10:00:00:00 " +
                         shellQuote(rig.folder / ("media/" + name))),
              0);
    TYDbTakeInfo take;
    take.name = name;
    take.path_id = rig.db.addPath("C:\\media\\" + name, rig.db.getDriveId('c'));
    take.durationFrames = frames;
    EXPECT_TRUE(rig.db.saveTake(take, false));
    return "C:\\media\\" + name;
}

inline std::vector<std::string> assetNames(const PlaylistClipModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.data(model.index(row), ListRole::Name).toString().toStdString());
    return names;
}

struct EditorFixture : ::testing::Test {
    EditorFixture() { initEnumNameTables(); }

    // A new, empty playlist "show" kept in the folder "lists" of drive C.
    void startPlaylist()
    {
        std::filesystem::create_directories(rig.folder / "lists");
        auto playlist = std::make_shared<TessarayPlaylist>();
        playlist->setName("show");
        playlist->path_id = rig.db.addPath("C:\\lists\\show.cpl", rig.db.getDriveId('c'));
        ASSERT_NE(playlist->path_id, 0);
        ASSERT_TRUE(rig.db.addPlaylist(*playlist));
        editor.setPlaylist(playlist);
    }

    void select(std::initializer_list<int> rows)
    {
        model.clearSelection();
        for (int row : rows)
            model.handleClickByIndex(row);
    }

    QString lastPopup() const { return popups.popup() ? popups.popup()->message() : QString(); }

    // Before the database makes a plain application: the page tests show the editor's page.
    QGuiApplication& app = guiApp();
    ClipDatabaseRig rig;
    PopupNotifier popups;
    PlaylistEditor editor{&rig.db, &popups};
    PlaylistClipModel& model = *editor.clipModel();
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

