// The playlist list of the playlist manager: each playlist's texts from its record, the
// selection by id as the manager reads it, and the rows added, renamed and removed in place.

#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PlaylistFolder.h"
#include "qtui/ui/models/PlaylistModel.h"
#include "qtui/ui/models/SortControllerProxyModel.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class FolderFake final : public PlaylistFolder {
public:
    bool getPlaylists(std::vector<TYDbPlaylistInfo>& out) const override
    {
        out.insert(out.end(), playlists.begin(), playlists.end());
        return true;
    }
    std::vector<TYDbPlaylistInfo> playlists;
};

TYDbPlaylistInfo record(TYInt64 id, const char* name, int32_t rate, int32_t resolution, bool drop, uint32_t duration)
{
    TYDbPlaylistInfo playlist;
    playlist.id = id;
    playlist.path_id = 7;
    playlist.name = name;
    playlist.frame_rate = rate;
    playlist.resolution = resolution;
    playlist.drop = drop;
    playlist.duration = duration;
    return playlist;
}

class PlaylistModelTest : public ::testing::Test {
protected:
    PlaylistModelTest()
    {
        // 1080i at 59.94 with drop frame, PAL at 25 with the flag set (no drop frame there), 1080p
        // at 50 (frames counted in pairs), and an unknown raster (counted as progressive).
        folder.playlists = {record(11, "news", 6, 4, true, 1800), record(12, "sport", 2, 1, true, 250),
                            record(13, "film", 5, 5, false, 126), record(14, "odd", 2, 99, false, 26)};
        model.updateModel(folder);
    }
    QString role(int row, int role) const { return model.index(row).data(role).toString(); }
    std::vector<TYInt64> selectedIds() const
    {
        std::vector<TYDbPlaylistInfo> playlists;
        model.getSelectedPlaylists(playlists);
        std::vector<TYInt64> ids;
        for (const TYDbPlaylistInfo& playlist : playlists)
            ids.push_back(playlist.id);
        return ids;
    }

    QGuiApplication& app = guiApp();
    FolderFake folder;
    PlaylistModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PlaylistModelTest, RowsShowEachPlaylistsTextsAtItsOwnTimecodeBase)
{
    struct Row {
        const char* name;
        const char* start;
        const char* duration;
        const char* resolution;
        const char* fps;
        const char* drop;
    };
    const Row rows[] = {
        {"news", "00:00:00;00", "00:01:00;02", "1080i", "59.94", "drop"},
        {"sport", "00:00:00:00", "00:00:10:00", "PAL", "25", "drop"},
        {"film", "00:00:00:00", "00:00:02:13", "1080p", "50", "-"},
        {"odd", "00:00:00:00", "00:00:01:01", "", "25", "-"},
    };
    ASSERT_EQ(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const Row& want = rows[row];
        EXPECT_EQ(role(row, ListRole::Name), want.name);
        EXPECT_EQ(role(row, ListRole::Start), want.start);
        EXPECT_EQ(role(row, ListRole::Duration), want.duration);
        EXPECT_EQ(role(row, ListRole::Fps), want.fps);
        EXPECT_EQ(role(row, ListRole::DropFrame), want.drop);
        EXPECT_EQ(role(row, ListRole::Psf), "-");
        EXPECT_EQ(role(row, ListRole::AudioChannels), "stereo");
        EXPECT_FALSE(model.index(row).data(ListRole::DateCreated).isValid());
        EXPECT_FALSE(model.index(row).data(ListRole::Thumbnail).isValid());
        if (*want.resolution) {
            EXPECT_EQ(role(row, ListRole::Resolution), want.resolution);
        }
    }
    const QHash<int, QByteArray> names = model.roleNames();
    EXPECT_EQ(names.value(ListRole::AudioChannels), "audio");
    EXPECT_EQ(names.value(ListRole::DateCreated + 1), "dateCreatedString");
    EXPECT_EQ(names.value(ListRole::Psf), "ppsf");
}

TEST_F(PlaylistModelTest, TheSelectionIsReadInRowOrderAndOutlivesAReload)
{
    QSignalSpy changes{&model, &MultiSelectableModel::selectedChanged};
    model.handleClickByIndex(2);
    model.handleClickByIndex(0);
    EXPECT_EQ(selectedIds(), (std::vector<TYInt64>{11, 13}));
    EXPECT_EQ(model.currentText(), "film");

    // The first playlist goes from the folder: the others keep their selection.
    folder.playlists.erase(folder.playlists.begin());
    model.updateModel(folder);
    EXPECT_EQ(selectedIds(), std::vector<TYInt64>{13});

    model.selectAll();
    EXPECT_EQ(model.numSelected(), model.rowCount());
    EXPECT_EQ(selectedIds(), (std::vector<TYInt64>{12, 13, 14}));

    // A single selection keeps what it has: select-all does nothing there.
    model.setMultiSelect(false);
    changes.clear();
    model.selectAll();
    EXPECT_EQ(changes.count(), 0);
    TYDbPlaylistInfo at;
    EXPECT_TRUE(model.getPlaylistAt(1, at));
    EXPECT_EQ(at.name, "film");
    EXPECT_FALSE(model.getPlaylistAt(3, at));
}

TEST_F(PlaylistModelTest, PlaylistsAreAddedRenamedAndRemovedInPlace)
{
    QSignalSpy renamed{&model, &QAbstractItemModel::dataChanged};
    model.addPlaylist(record(15, "late", 2, 1, false, 10));
    model.addPlaylist(record(11, "again", 2, 1, false, 10)); // listed already
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(role(4, ListRole::Name), "late");
    EXPECT_EQ(role(0, ListRole::Name), "news");

    model.renamePlaylist(12, "games");
    model.renamePlaylist(99, "nobody");
    EXPECT_EQ(role(1, ListRole::Name), "games");
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed[0][2].value<QVector<int>>(), QVector<int>{ListRole::Name});

    model.handleClickByIndex(1);
    QSignalSpy changes{&model, &MultiSelectableModel::selectedChanged};
    EXPECT_EQ(model.removePlaylist(99), -1);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.removePlaylist(12), 1);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.numSelected(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model.currentText(), "");
}

// Rows without a creation date keep the database's order when the proxy sorts by it.
TEST_F(PlaylistModelTest, SortingByTheDateLeavesTheDatabasesOrder)
{
    SortControllerProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sortByRole(ListRole::DateCreated, Qt::AscendingOrder);
    std::vector<std::string> names;
    for (int row = 0; row < proxy.rowCount(); ++row)
        names.push_back(proxy.index(row, 0).data(ListRole::Name).toString().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"news", "sport", "film", "odd"}));
    proxy.sortByRole(ListRole::Name, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, 0).data(ListRole::Name).toString(), "film");
}

} // namespace
