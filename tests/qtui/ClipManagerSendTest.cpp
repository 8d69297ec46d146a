/*
 * Drives the clip manager's send actions against the rig's stub browser and records what comes out
 * on its two signals, one for playing takes and one for adding assets. The tests add rows and
 * files to the current folder, choose takes through the browser's selection or take the whole
 * folder, then compare the action's result with the recorded sends and the popup text. A refused
 * send shows as a false result together with an empty record.
 */
#include "ClipManagerRig.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ClipManagerSendTest : public ::testing::Test, protected ClipManagerRig {
protected:
    ClipManagerSendTest()
    {
        browser.pathId = addFolder("\\clips\\");
        QObject::connect(&manager, &ClipManager::takeListSelected,
                         [this](const std::vector<TYDbTakeInfo>& takes, const std::vector<std::string>& names,
                                const ClipManager::Readers& readers) {
                             sent.push_back({takes, names, readers.size()});
                         });
        QObject::connect(&manager, &ClipManager::assetListSelected,
                         [this](const std::vector<TYDbTakeInfo>& takes, const std::vector<std::string>& names) {
                             // This signal carries no readers, so the zero is just a filler for
                             // the shared struct.
                             assets.push_back({takes, names, 0});
                         });
    }
    // A still image of that size as a take of the current folder.
    TYDbTakeInfo addImage(const std::string& name, int width, int height)
    {
        // The row is added without a file, because the save below writes a real picture at that
        // place; QImage picks the file format from the suffix of the name.
        const TYDbTakeInfo take = addTake(browser.pathId, name, false);
        fs::create_directories(folder / "clips");
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::gray);
        EXPECT_TRUE(image.save(QString::fromStdString(folder / ("clips/" + name))));
        return take;
    }
    struct Send {
        std::vector<TYDbTakeInfo> takes;
        std::vector<std::string> names;
        size_t readers;
    };
    std::vector<Send> sent;
    std::vector<Send> assets;
};

TEST_F(ClipManagerSendTest, OneTakeIsSentAsStoredWithoutReadersAndATakeThatIsAFolderExists)
{
    TYDbTakeInfo take = addTake(browser.pathId, "take.mov");
    const TYDbTakeInfo bundle = addTake(browser.pathId, "bundle", false);
    fs::create_directories(folder / "clips/bundle");
    // Each pass makes one send and one asset add. Two passes give two entries in each record, so
    // the prepare call has added none of its own.
    for (const TYDbTakeInfo& selected : {take, bundle}) {
        browser.selected = {selected};
        EXPECT_TRUE(manager.prepareToAddSelectedToPlaylist());
        EXPECT_TRUE(manager.playSelectedTakes());
        EXPECT_TRUE(manager.addSelectedAssets());
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].takes.front().name, "take.mov");
    EXPECT_EQ(sent[0].names, (std::vector<std::string>{"C:\\clips\\take.mov"}));
    EXPECT_EQ(sent[0].readers, 0u);
    EXPECT_EQ(sent[1].names, (std::vector<std::string>{"C:\\clips\\bundle"}));
    EXPECT_EQ(assets.size(), 2u);
    EXPECT_EQ(popupText(), "");
}

TEST_F(ClipManagerSendTest, AMissingTakeStopsTheSendAndAcceptingTheQuestionRemovesOnlyItsRow)
{
    const TYDbTakeInfo present = addTake(browser.pathId, "present.mov");
    const TYDbTakeInfo missing = addTake(browser.pathId, "missing.mov", false);
    browser.selected = {present, missing};
    EXPECT_FALSE(manager.playSelectedTakes());
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(popupText(), "One of more clips in this folder cannot be found. Remove?");
    popups.popup()->accept();
    EXPECT_EQ(sqlite("select name from takes order by id"), "present.mov\n");
    // One update covers the removal; the browser is not told of the deleted take by its id.
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"update"}));
}

TEST_F(ClipManagerSendTest, SeveralTakesAreOpenedAndMustShareTheirOutputSettings)
{
    addImage("a.png", 720, 576);
    addImage("b.png", 720, 576);
    EXPECT_TRUE(manager.playAllTakesInFolder());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].readers, 2u);
    EXPECT_EQ(sent[0].takes.front().resolution, sent[0].takes.back().resolution);
    EXPECT_NE(sent[0].takes.front().resolution, -1); // refreshed from the reader

    // The height differs from the other two, 486 against 576, and one odd take is enough to refuse
    // the whole folder.
    addImage("c.png", 720, 486);
    EXPECT_FALSE(manager.addAllAssetsInFolder());
    EXPECT_EQ(popupText(), "Clips have different output settings");
    EXPECT_TRUE(assets.empty());
}

// A take that no reader opens stops the whole send: readers are paired with takes by their place,
// so none may be left out.
TEST_F(ClipManagerSendTest, ATakeThatCannotBeOpenedSendsNothing)
{
    addImage("a.png", 720, 576);
    // This row has a file, but not one that holds a picture. It sits in the middle on purpose:
    // were it skipped, two readers would face three takes, and the reader of c.png would land on
    // broken.png.
    addTake(browser.pathId, "broken.png");
    addImage("c.png", 720, 576);
    EXPECT_FALSE(manager.playAllTakesInFolder());
    EXPECT_TRUE(sent.empty());
}

} // namespace
