// The file chooser's uses for the clip manager as the UI manager sets them up: the folder chosen
// for "copy takes" receives a copy of the selected takes whose files equal the sources byte for
// byte (cmp) and whose rows appear at the destination; a later use of the chooser takes its
// choice over, so that media chosen for adding are scanned and nothing more is copied. The folder
// chosen for a rewrap becomes the current channel's output folder, in the stored form.

#include "ClipManagerRig.h"
#include "GuiTestSupport.h"
#include "PlaylistTaskWait.h"

#include "library/FileScannerWorker.h"
#include "library/MediaFileFilters.h"
#include "qtui/FileManager.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "system/TessaraySystem.h"
#include "videoio/VideoIOManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bytes that differ all through the file, so that a copy cut short or shifted shows in cmp.
void writeNoise(const fs::path& path, uint32_t seed, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out.put(char(seed >> 24));
    }
}

class ClipManagerChoosersTest : public ::testing::Test, protected ClipManagerRig {
protected:
    ClipManagerChoosersTest()
    {
        FileScannerWorker::setHelperProgram(TSY_ASSETPROBE);
        ui.attachSystem(system);
        QObject::connect(&manager, &ClipManager::processModeChanged, &manager,
                         [this] { modes.push_back(manager.processMode()); });
    }

    bool taskEnds()
    {
        return processWhileProgressing([&] { return manager.processMode() == ClipManager::noProcess; },
                                       [&] { return manager.processProgress(); });
    }
    std::string cmp(const fs::path& a, const fs::path& b) const
    {
        return runTool("cmp " + shellQuote(a) + " " + shellQuote(b) + " 2>&1 && echo same");
    }

    TaskDatabaseScope tasks{folder / "tessaray.db", &attached};
    VideoIOManager devices;
    TessaraySystem system{devices};
    UIManager ui;
    std::vector<int> modes;
};

TEST_F(ClipManagerChoosersTest, TheFolderChosenForACopyReceivesTheSelectedTakesAndALaterUseScansInstead)
{
    FileManager& chooser = *ui.fileManager();
    const TYInt64 day = addFolder("\\Day1\\", driveE);
    const TYDbTakeInfo a = addTake(day, "A.mov");
    const TYDbTakeInfo b = addTake(day, "B.mxf");
    addTake(day, "C.mov"); // not selected: not copied
    writeNoise(folder / "media/Day1/A.mov", 1, 300000);
    writeNoise(folder / "media/Day1/A.mov_journal", 2, 1000);
    writeNoise(folder / "media/Day1/B.mxf", 3, 200000);
    browser.selected = {a, b};
    fs::create_directories(folder / "media/Copy");
    // What an earlier use connected hears nothing of this one.
    int earlier = 0;
    QObject::connect(&chooser, &FileManager::fileChosen, &chooser, [&earlier] { ++earlier; });

    ui.switchToCopyClipsToView(&manager);
    ASSERT_EQ(ui.top(), static_cast<Controller*>(&chooser));
    EXPECT_EQ(chooser.buttonText(), "select");
    EXPECT_TRUE(chooser.onlyDirectories());
    EXPECT_FALSE(chooser.multiselect());
    EXPECT_EQ(chooser.nameFilters(), mediaFileFilters("*.%1"));
    // The operator accepts the folder "Copy" of drive E: the chooser names it natively.
    emit chooser.fileChosen(QString::fromStdString(fs::canonical(folder / "media/Copy").string()));
    ui.switchBackWithoutSaving();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(manager.processMode(), ClipManager::copying);
    ASSERT_TRUE(taskEnds());
    for (const char* name : {"A.mov", "A.mov_journal", "B.mxf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cmp(fs::path(folder / "media/Day1") / name, fs::path(folder / "media/Copy") / name), "same\n");
    }
    EXPECT_FALSE(fs::exists(folder / "media/Copy/C.mov"));
    EXPECT_EQ(sqlite("select t.name from takes t join paths p on p.id = t.path_id where p.dirpath = '\\Copy\\' "
                     "order by t.name"),
              "A.mov\nB.mxf\n");

    // Adding media: a folder chosen is scanned, and the copy's receiver is gone.
    modes.clear();
    ui.switchToAddMediaView(&manager);
    EXPECT_EQ(chooser.buttonText(), "add");
    EXPECT_FALSE(chooser.onlyDirectories());
    EXPECT_TRUE(chooser.multiselect());
    emit chooser.fileChosen(QString::fromStdString(fs::canonical(folder / "media/Copy").string()));
    EXPECT_EQ(manager.processMode(), ClipManager::scanning);
    ASSERT_TRUE(taskEnds());
    // Files marked are scanned as files.
    emit chooser.filesChosen({QString::fromStdString(fs::canonical(folder / "media/Day1/B.mxf").string())});
    EXPECT_EQ(manager.processMode(), ClipManager::scanning);
    ASSERT_TRUE(taskEnds());
    ui.switchBackWithoutSaving();
    EXPECT_EQ(modes, (std::vector<int>{ClipManager::scanning, ClipManager::noProcess, ClipManager::scanning,
                                       ClipManager::noProcess}));
    // Both copies still equal the sources: nothing was copied over them.
    EXPECT_EQ(cmp(folder / "media/Day1/A.mov", folder / "media/Copy/A.mov"), "same\n");
}

TEST_F(ClipManagerChoosersTest, TheFolderChosenForARewrapIsTheCurrentChannelsOutputFolder)
{
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, &driveList, &db, 0, &ui);
    ui.addChannel(channel);
    ui.setCurrentChannelByIndex(0);
    ASSERT_EQ(ui.currentChannel(), channel);
    FileManager& chooser = *ui.fileManager();
    fs::create_directories(folder / "media/Out");

    ui.switchToRewrapFileView();
    ASSERT_EQ(ui.top(), static_cast<Controller*>(&chooser));
    EXPECT_EQ(chooser.buttonText(), "ok");
    EXPECT_TRUE(chooser.onlyDirectories());
    EXPECT_FALSE(chooser.multiselect());
    emit chooser.fileChosen(QString::fromStdString(fs::canonical(folder / "media/Out").string()));
    ui.switchBackWithoutSaving();
    EXPECT_EQ(channel->clipManager()->outputFolder(), "E:\\Out");
    EXPECT_EQ(manager.outputFolder(), "");
}

} // namespace
