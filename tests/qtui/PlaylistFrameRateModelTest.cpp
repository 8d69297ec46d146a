// The rate buttons of the playlist settings: which rates a playlist may switch to, which one is
// its own, and what a click writes into the playlist's record.

#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PlaylistFrameRateModel.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

using Texts = std::vector<std::string>;

// One reading of the model: names[i] and selected[i] describe the same row, so both vectors have
// the same length.
struct Shown {
    Texts names;
    std::vector<bool> selected;
};

class PlaylistFrameRateModelTest : public ::testing::Test {
protected:
    // Gives the model the same record it returns, so a test can check through the returned pointer
    // what a later click wrote into it.
    TessarayPlaylist::TPlaylist playlist(int32_t resolution, int32_t rate, bool drop = false)
    {
        auto made = std::make_shared<TessarayPlaylist>();
        made->resolution = resolution;
        made->frame_rate = rate;
        made->drop = drop;
        model.updateModel(made);
        return made;
    }
    Shown shown() const
    {
        Shown rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            rows.names.push_back(model.index(row).data(ListRole::Name).toString().toStdString());
            rows.selected.push_back(model.index(row).data(ListRole::Selected).toBool());
        }
        return rows;
    }

    // Members are built in this order and destroyed in reverse: the application must exist before
    // the model, and the tester must go before the model it watches. In Fatal mode a broken model
    // rule aborts the run.
    QGuiApplication& app = guiApp();
    PlaylistFrameRateModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PlaylistFrameRateModelTest, TheChoicesFollowTheRasterAndTheRate)
{
    struct Case {
        int32_t resolution;
        int32_t rate;
        Texts names;
        std::vector<bool> selected;
    };
    // Resolutions 4 and 5 can offer the same pair, with the selected button telling them apart:
    // {4, 5} and {5, 2} both list 25p and 50i, the first marking 50i and the second 25p. Empty
    // lists mean no buttons at all.
    const Case cases[] = {
        {4, 6, {"29.97p", "59.94i"}, {false, true}}, // 1080i 59.94
        {4, 5, {"25p", "50i"}, {false, true}},
        {4, 2, {}, {}}, // 1080i at 25 has no partner
        {5, 2, {"25p", "50i"}, {true, false}},
        {5, 4, {"30p", "60i"}, {true, false}},
        {5, 5, {"50p"}, {true}},
        {5, -1, {}, {}},
        {1, 2, {"25i"}, {true}}, // PAL
        {0, 1, {"24p"}, {true}}, // NTSC at 24 is progressive
        {0, 3, {"29.97i"}, {true}},
        {3, 6, {"59.94p"}, {true}}, // 720p
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " " << c.rate);
        // The one model serves every case, so rows left from the case before must be gone, as when
        // {4, 2} empties the two rows of {4, 5}.
        playlist(c.resolution, c.rate);
        const Shown rows = shown();
        EXPECT_EQ(rows.names, c.names);
        EXPECT_EQ(rows.selected, c.selected);
    }
}

TEST_F(PlaylistFrameRateModelTest, AClickWritesTheRateAndTheScanIntoThePlaylist)
{
    QSignalSpy changed{&model, &PlaylistFrameRateModel::frameRateChanged};
    int layouts = 0;
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&layouts] { ++layouts; });
    const auto interlaced = playlist(4, 6, true);
    model.handleClickByIndex(0);
    EXPECT_EQ(interlaced->resolution, 5);
    EXPECT_EQ(interlaced->frame_rate, 3);
    EXPECT_TRUE(interlaced->drop) << "29.97 keeps drop frame";
    EXPECT_EQ(shown().selected, (std::vector<bool>{true, false}));
    EXPECT_EQ(changed.count(), 1);

    // The opposite direction: row 1 turns 5/2 into 4/5, and the drop flag, set at the start, is
    // cleared at this rate.
    const auto progressive = playlist(5, 2, true);
    model.handleClickByIndex(1);
    EXPECT_EQ(progressive->resolution, 4);
    EXPECT_EQ(progressive->frame_rate, 5);
    EXPECT_FALSE(progressive->drop);
    EXPECT_EQ(shown().selected, (std::vector<bool>{false, true}));

    // A row past the list, and no playlist at all, still announce the layout only.
    model.handleClickByIndex(2);
    model.updateModel(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    model.handleClickByIndex(0);
    EXPECT_EQ(changed.count(), 2);
    // Four clicks give four layout changes, two of them without a rate change; the three
    // updateModel calls add none.
    EXPECT_EQ(layouts, 4);
}

} // namespace
