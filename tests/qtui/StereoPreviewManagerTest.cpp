// The stereo manager's mode and convergence, shared by every manager through prefs.ini, and its
// eyes' preview managers, whose changes it passes on.

#include "../support/TempFolder.h"

#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

#include <optional>
#include <string>

namespace {

using Mode = StereoPreviewManager::StereoMode;

// Gives a test a working folder of its own, so the prefs.ini that the managers share is not
// carried from one test to the next.
class StereoPreviewManagerTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Declared after the folder, so the scope ends before the folder is destroyed.
    WorkingFolderScope scope{folder.path()};

    void writePrefs(const std::string& text) { writeFileBytes(folder / "prefs.ini", {text.begin(), text.end()}); }
    // Gives an invalid QVariant for a key the file lacks, which is how a test sees that nothing
    // was written. Numbers are compared as strings, since an INI file keeps no type.
    QVariant stored(const char* key) const
    {
        return QSettings(QString::fromStdString(folder / "prefs.ini"), QSettings::IniFormat)
            .value(QStringLiteral("prefs/") + QLatin1String(key));
    }
};

TEST_F(StereoPreviewManagerTest, AManagerStartsFromTheStoredModeAndConvergenceOrTheDefaults)
{
    struct Case {
        const char* name;
        std::optional<std::string> prefs;
        Mode mode;
        int convergence;
    };
    const Case cases[] = {
        {"no prefs.ini", std::nullopt, Mode::FlipFlop, 0},
        {"stored", "[prefs]\nstereo_mode=12\nstereo_convergence=-7\n", Mode::Interlace, -7},
        {"other keys only", "[prefs]\nstereo=1\n", Mode::FlipFlop, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the file of the case before has to go; removing a file
        // that is not there is no error.
        std::filesystem::remove(folder / "prefs.ini");
        if (c.prefs)
            writePrefs(*c.prefs);
        // Made after the file is in place, because the stored values are taken up at construction.
        const StereoPreviewManager manager;
        EXPECT_EQ(manager.mode(), c.mode);
        EXPECT_EQ(manager.convergence(), c.convergence);
    }
}

TEST_F(StereoPreviewManagerTest, AChangedModeOrConvergenceIsStoredForEveryManagerAndAnnouncedOnce)
{
    StereoPreviewManager first;
    QSignalSpy changes(&first, &StereoPreviewManager::dataChanged);

    first.setMode(Mode::AnaglyphGray);
    first.setConvergence(20);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(stored("stereo_mode"), QVariant(QStringLiteral("5")));
    EXPECT_EQ(stored("stereo_convergence"), QVariant(QStringLiteral("20")));

    // An unchanged value is neither announced nor written again.
    writePrefs("[prefs]\n");
    // The file was just emptied behind the manager's back, so a needless write would bring
    // stereo_mode back into it. The manager still compares with the value it holds, not with the
    // file.
    first.setMode(Mode::AnaglyphGray);
    first.setConvergence(20);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(stored("stereo_mode").isValid());

    // A manager made later, say in a page, starts from what another one wrote.
    first.setMode(Mode::LeftOnly);
    StereoPreviewManager second;
    EXPECT_EQ(second.mode(), Mode::LeftOnly);
    second.setMode(Mode::RightOnly);
    // The temporary is a third manager, reading what the second wrote while the first two are
    // still alive.
    EXPECT_EQ(StereoPreviewManager().mode(), Mode::RightOnly);
}

// The signal count is cumulative: each step adds one or, where the manager changed is not in place
// or is set again, none.
TEST_F(StereoPreviewManagerTest, AnEyeShowsThroughTheManagerPutInItsPlaceUntilNullOrItsDestructionSelectsTheOwnOne)
{
    StereoPreviewManager stereo;
    PreviewManager* ownLeft = stereo.leftPreview();
    PreviewManager* ownRight = stereo.rightPreview();
    ASSERT_NE(ownLeft, nullptr);
    ASSERT_NE(ownLeft, ownRight);
    QSignalSpy changes(&stereo, &StereoPreviewManager::dataChanged);

    ownRight->setFlipH(true); // the own managers' changes are passed on
    EXPECT_EQ(changes.count(), 1);

    // Has no parent and stays the test's to delete; replacing it in the stereo manager does not
    // destroy it.
    auto* page = new PreviewManager;
    stereo.setLeftPreview(page);
    EXPECT_EQ(stereo.leftPreview(), page);
    EXPECT_EQ(changes.count(), 2);
    stereo.setLeftPreview(page);
    EXPECT_EQ(changes.count(), 2);
    page->setFlipV(true);
    EXPECT_EQ(changes.count(), 3);
    ownLeft->setFlipV(true); // no longer in place
    EXPECT_EQ(changes.count(), 3);

    stereo.setLeftPreview(nullptr);
    EXPECT_EQ(stereo.leftPreview(), ownLeft);
    EXPECT_EQ(changes.count(), 4);
    page->setFlipH(true);
    EXPECT_EQ(changes.count(), 4);

    stereo.setRightPreview(page);
    // Putting the page in place made the count 5 and its destruction makes it 6, so the fall back
    // to the own manager is announced like a change by hand.
    delete page;
    EXPECT_EQ(stereo.rightPreview(), ownRight);
    EXPECT_EQ(changes.count(), 6);
}

} // namespace
