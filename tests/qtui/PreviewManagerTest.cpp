// The picture options of a preview: flips, the look-up table and the forced aspect ratio, and
// the signals the video items and the channel listen to.

#include "../support/TempFolder.h"

#include "filter/LUTProcessor.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the signals of one PreviewManager while the tests write its options, and checks the
// resulting state beside the counts. A spy records from its construction on, so where it is
// created decides which writes are counted. The counts add up and are never reset: an unchanged
// count after a second write means that write was silent.
struct Spies {
    explicit Spies(PreviewManager& manager)
        : data(&manager, &PreviewManager::dataChanged)
        , lut(&manager, &PreviewManager::lutChanged)
        , notSelected(&manager, &PreviewManager::lutFileDontSelected)
    {
    }
    QSignalSpy data;
    QSignalSpy lut;
    QSignalSpy notSelected;
};

TEST(PreviewManagerTest, EachWriterSignalsOnlyAChange)
{
    struct Case {
        const char* name;
        std::function<void(PreviewManager&)> write;
        // Both counts are totals, so the same numbers are expected after the first and the second
        // write.
        int data, lut; // signals of the first write; the same write again signals nothing
    };
    const Case cases[] = {
        {"flipH", [](PreviewManager& m) { m.setFlipH(true); }, 1, 0},
        {"flipV", [](PreviewManager& m) { m.setFlipV(true); }, 1, 0},
        // The table's signal also counts as a change of the data.
        {"lutEnabled", [](PreviewManager& m) { m.setLutEnabled(true); }, 1, 1},
        {"forceAspectRatio", [](PreviewManager& m) { m.setForceAspectRatio(1.5); }, 1, 0},
        {"aspect 16x9", [](PreviewManager& m) { m.updateAspectRatio("16x9"); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each row starts from the defaults, so the first write is a real change
        // and no count carries over.
        PreviewManager manager;
        Spies spies(manager);
        c.write(manager);
        EXPECT_EQ(spies.data.count(), c.data);
        EXPECT_EQ(spies.lut.count(), c.lut);
        c.write(manager);
        EXPECT_EQ(spies.data.count(), c.data);
        EXPECT_EQ(spies.lut.count(), c.lut);
    }
}

TEST(PreviewManagerTest, TheAspectRatioTextForcesItsRatio)
{
    struct Case {
        const char* text;
        double ratio;
    };
    // The match is exact: "16X9" with a capital X and the plain number "2.39" both end at 2.35,
    // while "0" gives 0.
    const Case cases[] = {
        {"16x9", 1.7777777777777777}, {"4x3", 1.3333333333333333}, {"0", 0}, {"", 2.35}, {"2.39", 2.35}, {"16X9", 2.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PreviewManager manager;
        // Starts from 1, a ratio no row expects, so a text that left the value alone would fail.
        manager.setForceAspectRatio(1);
        manager.updateAspectRatio(c.text);
        EXPECT_EQ(manager.forceAspectRatio(), c.ratio);
    }
}

TEST(PreviewManagerTest, OpeningATableFileChoosesItOnce)
{
    TempFolder folder;
    const std::string file = folder / "look.cube";
    // The file holds no table, just a comment sign and a line end; choosing it depends on the file
    // being there.
    writeFileBytes(file, {'#', '\n'});
    PreviewManager manager;
    Spies spies(manager);

    manager.openLutPreviewFile(QString::fromStdString(file));
    EXPECT_TRUE(manager.lutExists());
    EXPECT_TRUE(manager.lutEnabled());
    EXPECT_EQ(manager.lutFileName(), "look.cube");
    // Opening sets the path and switches the table on, yet the two changes together give one
    // signal of each kind.
    EXPECT_EQ(spies.lut.count(), 1);
    EXPECT_EQ(spies.data.count(), 1);

    manager.openLutPreviewFile(QString::fromStdString(file));
    EXPECT_EQ(spies.lut.count(), 1) << "the same file again";

    // Switched off, the file stays chosen.
    manager.setLutEnabled(false);
    EXPECT_TRUE(manager.lutExists());
    EXPECT_EQ(spies.notSelected.count(), 0);
}

TEST(PreviewManagerTest, APathThatIsNotAnExistingFileIsNotChosen)
{
    TempFolder folder;
    const std::string chosen = folder / "chosen.cube";
    writeFileBytes(chosen, {'#', '\n'});
    // The folder's own path exists but is not a file, so a check for mere existence would let it
    // through.
    for (const std::string& path : {folder / "missing.cube", folder.path(), std::string()}) {
        SCOPED_TRACE(path);
        PreviewManager manager;
        manager.openLutPreviewFile(QString::fromStdString(chosen));
        // Switched off first, so that a refused path which still turned the table on would be
        // noticed below.
        manager.setLutEnabled(false);
        // Created after the setup, so the signals of choosing and switching off are not counted.
        Spies spies(manager);
        manager.openLutPreviewFile(QString::fromStdString(path));
        EXPECT_EQ(spies.notSelected.count(), 1);
        EXPECT_EQ(spies.lut.count(), 0);
        // A refused path leaves the earlier choice in place instead of clearing it.
        EXPECT_EQ(manager.lutPath(), QString::fromStdString(chosen));
        EXPECT_FALSE(manager.lutEnabled());
    }
}

TEST(PreviewManagerTest, TheTableIsGivenOnlyWhileSwitchedOn)
{
    PreviewManager manager;
    Spies spies(manager);
    const std::shared_ptr<LUTProcessor> table =
        CreateLut("/nonexistent/table.cube", kCubeLutFile, LutTableOnly, ColourMatrix::Bt709);
    // Giving a table also switches it on, with a single lutChanged for both.
    manager.setLut(table);
    EXPECT_TRUE(manager.lutEnabled());
    EXPECT_EQ(manager.lut(), table);
    EXPECT_EQ(spies.lut.count(), 1);
    manager.setLut(table);
    EXPECT_EQ(spies.lut.count(), 1) << "the same table again";
    manager.setLutEnabled(false);
    // While switched off, lut() returns null, so a caller has to be ready for that even after
    // setLut.
    EXPECT_EQ(manager.lut(), nullptr);
}

} // namespace
