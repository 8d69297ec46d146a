// The edit-list model as the editor and QML's list views use it: one role "item" that gives a
// row's entry, entries that stay the same objects when replaced, and the drop-flag and
// timebase changes of every entry, each announced for every row.

#include "qtui/ui/edl/EDLModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TessarayEDLSegment segment(const char* in, const char* out, size_t columns = 0)
{
    return TessarayEDLSegment(editListTimecode(in), editListTimecode(out), columns);
}

EDLEntry* entryAt(const EDLModel& model, int row)
{
    return qobject_cast<EDLEntry*>(model.data(model.index(row), EDLModel::ItemRole).value<QObject*>());
}

std::string texts(const EDLModel& model)
{
    std::string all;
    for (int row = 0; row < model.rowCount(); ++row)
        all += (entryAt(model, row)->in() + "-" + entryAt(model, row)->out() + " ").toStdString();
    return all;
}

} // namespace

TEST(EDLModel, RowsAreReadThroughTheOneItemRole)
{
    EDLModel model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.timebase(), 30u);
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{257, "item"}}));

    model.insertSegment(0, segment("01:00:00:00", "01:00:05:00"));
    model.insertSegment(0, segment("00:59:00;02", "00:59:10;00", 2));
    EXPECT_EQ(texts(model), "00:59:00;02-00:59:10;00 01:00:00:00-01:00:05:00 ");
    EXPECT_FALSE(model.data(model.index(0), 256).isValid());
    EXPECT_FALSE(model.data(model.index(2), 257).isValid());
    EXPECT_FALSE(model.data(model.index(-1), 257).isValid());
    // A segment read from an ".edl" file has no columns: its names read empty.
    EXPECT_EQ(entryAt(model, 1)->filename(), "");
    EXPECT_EQ(entryAt(model, 1)->proxyFilename(), "");
}

TEST(EDLModel, ReplacingKeepsTheEntryAndAnnouncesItsRow)
{
    EDLModel model;
    model.insertSegment(0, segment("00:00:01:00", "00:00:02:00"));
    model.insertSegment(1, segment("00:00:03:00", "00:00:04:00"));
    EDLEntry* const held = entryAt(model, 1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    TessarayEDLSegment next = segment("00:00:05:00", "00:00:06:00", 2);
    next.columns = {"b.mov", "b_proxy.mov"};
    model.replaceSegment(1, next);
    EXPECT_EQ(entryAt(model, 1), held);
    EXPECT_EQ(held->in(), "00:00:05:00");
    EXPECT_EQ(held->filename(), "b.mov");
    EXPECT_EQ(held->proxyFilename(), "b_proxy.mov");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);

    // A snapshot keeps its entries after they leave the list.
    const EDLEntryList snapshot = model.segments();
    model.removeSegment(1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(snapshot[1]->in(), "00:00:05:00");
    model.resetSegments({});
    EXPECT_EQ(snapshot[0]->in(), "00:00:01:00");
}

// Both change every entry and announce every row, whether an entry changed or not.
TEST(EDLModel, DropAndTimebaseChangeEveryEntry)
{
    const struct {
        const char* name;
        void (*change)(EDLModel&);
        const char* texts;
        uint32_t timebase;
    } cases[] = {
        {"timebase 25 clamps frames to 24", [](EDLModel& m) { m.setTimebase(25); },
         "00:00:01:24-00:00:02:24 00:00:03:10-00:00:04:24 01:00:00;24-01:00:00;24 ", 25},
        {"timebase 0 leaves every frame", [](EDLModel& m) { m.setTimebase(0); },
         "00:00:01:29-00:00:02:27 00:00:03:10-00:00:04:24 01:00:00;29-01:00:00;29 ", 0},
        {"drop frame on every entry", [](EDLModel& m) { m.setDrop(true); },
         "00:00:01;29-00:00:02;27 00:00:03;10-00:00:04;24 01:00:00;29-01:00:00;29 ", 30},
        {"non-drop on every entry", [](EDLModel& m) { m.setDrop(false); },
         "00:00:01:29-00:00:02:27 00:00:03:10-00:00:04:24 01:00:00:29-01:00:00:29 ", 30},
    };
    for (const auto& c : cases) {
        EDLModel model;
        model.insertSegment(0, segment("00:00:01:29", "00:00:02:27"));
        model.insertSegment(1, segment("00:00:03:10", "00:00:04:24"));
        model.insertSegment(2, segment("01:00:00;29", "01:00:00;29"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        c.change(model);
        EXPECT_EQ(texts(model), c.texts) << c.name;
        EXPECT_EQ(model.timebase(), c.timebase) << c.name;
        ASSERT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(changed[0][0].toModelIndex().row(), 0) << c.name;
        EXPECT_EQ(changed[0][1].toModelIndex().row(), 2) << c.name;
    }
    // One flag of a pair differing sets both.
    EDLModel model;
    TessarayEDLSegment mixed = segment("00:00:01;00", "00:00:02:00");
    model.insertSegment(0, mixed);
    model.setDrop(true);
    EXPECT_EQ(texts(model), "00:00:01;00-00:00:02;00 ");
}
