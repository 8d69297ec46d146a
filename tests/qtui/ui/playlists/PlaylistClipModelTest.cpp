// The clip model of the playlist editor over in-memory clips: the rows' timeline texts and
// shares, the timecode style of the playlist's rate, the selection as a list of rows, and the
// model's announcements, which Qt's model tester checks all along.

#include "../../../playback/PlaybackTestSupport.h"
#include "../../GuiTestSupport.h"

#include "playback/TessarayPlaylist.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PlaylistClipModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// 25 fps clips of the given lengths, named "D:\clips\clipK.mov", on a PAL playlist.
TessarayPlaylist::TPlaylist countingPlaylist(const std::vector<uint32_t>& lengths)
{
    auto playlist = std::make_shared<TessarayPlaylist>();
    for (size_t k = 0; k < lengths.size(); ++k) {
        auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, " D:\\clips\\clip" + std::to_string(k) + ".mov\t");
        EXPECT_TRUE(clip->open(-1, nullptr, std::make_shared<CountingReader>(lengths[k], 1000 * uint32_t(k + 1))));
        playlist->appendClip(clip);
    }
    playlist->setFrameRate(2);
    playlist->resolution = 8;
    return playlist;
}

QVariant role(const PlaylistClipModel& model, int row, int role) { return model.data(model.index(row), role); }

struct ClipModelFixture : ::testing::Test {
    QGuiApplication& app = guiApp();
    PlaylistClipModel model{nullptr};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(ClipModelFixture, RowsShowTheTimelineAndTheClipsOwnTimecodes)
{
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.size(), 0);
    EXPECT_FALSE(role(model, 0, ListRole::Name).isValid());

    QSignalSpy sized(&model, &PlaylistClipModel::sizeChanged);
    const auto playlist = countingPlaylist({100, 50, 50});
    model.updateModel(playlist);
    EXPECT_EQ(sized.count(), 1);
    ASSERT_EQ(model.size(), 3);
    EXPECT_EQ(role(model, 1, ListRole::Name).toString(), "clip1.mov");
    EXPECT_FLOAT_EQ(role(model, 0, ListRole::TimelineSection).toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(role(model, 1, ListRole::TimelineSection).toFloat(), 0.25f);
    EXPECT_FLOAT_EQ(role(model, 2, ListRole::TimelineSection).toFloat(), 0.25f);
    EXPECT_EQ(role(model, 1, ListRole::AssetStart).toString(), "00:00:04:00");
    EXPECT_EQ(role(model, 1, ListRole::AssetEnd).toString(), "00:00:05:24");
    EXPECT_EQ(role(model, 1, ListRole::AssetDuration).toString(), "00:00:02:00");
    // The clip's own timecode starts at frame 2000 of its 25 fps count.
    EXPECT_EQ(role(model, 1, ListRole::Start).toString(), "00:01:20:00");
    EXPECT_EQ(role(model, 1, ListRole::End).toString(), "00:01:21:24");
    EXPECT_EQ(role(model, 1, ListRole::Duration).toString(), "00:00:02:00");
    EXPECT_FALSE(role(model, 1, ListRole::IsStillSequence).toBool());
    EXPECT_FALSE(role(model, 1, ListRole::Thumbnail).isValid()) << "no database, no take";
    EXPECT_FALSE(role(model, 3, ListRole::Name).isValid());
    EXPECT_FALSE(role(model, 0, ListRole::Codec).isValid());

    // Drop-frame style only where the rate has it.
    playlist->resolution = 0;
    playlist->setFrameRate(3);
    playlist->setDrop(true);
    EXPECT_EQ(role(model, 2, ListRole::AssetStart).toString(), "00:00:05;00"); // 150 frames at base 30
    playlist->resolution = 1;
    playlist->setFrameRate(2);
    playlist->drop = true; // as a hand-edited record might say
    EXPECT_EQ(role(model, 2, ListRole::AssetStart).toString(), "00:00:06:00");

    model.updateModel(countingPlaylist({10}));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.size(), 1);
    EXPECT_FALSE(role(model, 1, ListRole::Name).isValid());
    model.updateModel(nullptr);
    EXPECT_EQ(model.size(), 0);
}

TEST_F(ClipModelFixture, SelectionIsTheRowsInTheOrderTheyWereChosen)
{
    const auto playlist = countingPlaylist({10, 10, 10, 10});
    model.updateModel(playlist);
    QSignalSpy selected(&model, &PlaylistClipModel::selectedChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.handleClickByIndex(2);
    model.handleClickByIndex(2);
    EXPECT_TRUE(model.selectedIndices().isEmpty());
    EXPECT_EQ(selected.count(), 2);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{ListRole::Selected});

    model.handleClickByIndex(3);
    model.handleClickByIndex(0);
    model.handleClickByIndex(7); // past the end: nothing
    EXPECT_EQ(model.selectedIndices(), (QList<int>{3, 0}));
    EXPECT_TRUE(role(model, 3, ListRole::Selected).toBool());
    EXPECT_FALSE(role(model, 1, ListRole::Selected).toBool());

    selected.clear();
    model.select(3);
    EXPECT_EQ(model.numSelected(), 2) << "not twice";
    EXPECT_EQ(selected.count(), 1) << "but still announced";

    // The editor removes the clip from the playlist first, then tells the model.
    playlist->removeClip(3);
    model.notifyRowRemoved(3);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.selectedIndices(), QList<int>{0});
    playlist->duplicateClip(0);
    model.notifyRowInserted(0);
    EXPECT_EQ(model.size(), 4);
    EXPECT_EQ(role(model, 1, ListRole::Name).toString(), "clip0.mov");

    model.clearSelection();
    EXPECT_EQ(model.numSelected(), 0);
}
