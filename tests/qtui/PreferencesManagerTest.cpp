/*
 * Runs PreferencesManager against a prefs.ini in a temporary folder and compares three things: the
 * value the object reports, the value found when the settings are opened anew, and the signals
 * sent on the way. The plain on/off settings are driven from one table, while the drive mappings
 * and the signal-loss value, which behave differently, have checks of their own. A test that needs
 * stored values writes the file first and then reads through the manager. The signal-loss value
 * outlives a single manager, so its test works relative to whatever it finds.
 */
#include "qtui/ui/preferences/PreferencesManager.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "base/SystemInfo.h"
#include "system/TessarayDriveMgr.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

namespace {

class PreferencesManagerTest : public ::testing::Test {
protected:
    // Replaces the file's whole text, so keys written earlier do not survive a call.
    void writePrefs(const std::string& text) { writeFileBytes(folder / "prefs.ini", {text.begin(), text.end()}); }
    // Opens the settings again for each read, so it sees what was stored, not what the manager
    // remembers. An absent key gives an invalid QVariant, which the signal-loss test relies on.
    QVariant stored(const char* key) { return openPrefsIni()->value(QString::fromUtf8(key)); }

    // Must stay above inFolder, which is built from its path and has to be destroyed before the
    // folder goes.
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
};

// One row drives a setting through Qt's property system by name. The signal pointer takes no
// arguments, so useWindowsDriveMappingChanged, which carries a bool, cannot be a row and is
// checked separately.
struct Switch {
    const char* property;
    const char* key;
    bool byDefault;
    void (PreferencesManager::*changed)();
};

// The key does not always follow the property's name: shortStopPress is stored as longShort. The
// reset test pairs its spies with these rows by index.
const Switch kSwitches[] = {
    {"safeMode", "prefs/safe_mode", false, &PreferencesManager::safeModeChanged},
    {"_3gbps", "prefs/_3gbps", false, &PreferencesManager::_3gbpsChanged},
    {"_444out", "prefs/_444out", false, &PreferencesManager::_444outChanged},
    {"shortStopPress", "prefs/longShort", false, &PreferencesManager::shortStopPressChanged},
    {"recStop", "prefs/recStop", false, &PreferencesManager::recStopChanged},
    {"useOnscreenKeyboard", "prefs/useOnscreenKeyboard", true, &PreferencesManager::useOnscreenKeyboardChanged},
    {"liveMode", "prefs/live_mode", true, &PreferencesManager::liveModeChanged},
};

} // namespace

TEST_F(PreferencesManagerTest, WithoutPrefsIniEverySwitchHasItsDefault)
{
    PreferencesManager prefs(nullptr, nullptr);
    for (const Switch& s : kSwitches)
        EXPECT_EQ(prefs.property(s.property).toBool(), s.byDefault) << s.property;
    EXPECT_FALSE(prefs.oldVjDriveMapping());
    EXPECT_FALSE(prefs.useWindowsDriveMapping());
    // Written back at construction, so that the key exists in the file.
    EXPECT_EQ(stored("prefs/use_windows_drive_mapping").toString(), "false");
}

TEST_F(PreferencesManagerTest, EverySwitchIsWrittenAndAnnouncedEvenWhenUnchanged)
{
    PreferencesManager prefs(nullptr, nullptr);
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.property);
        QSignalSpy changes(&prefs, s.changed);
        // For safeMode this sets true, true, false: the second write changes nothing but must
        // still be announced, hence three signals. The last value leaves each switch at its
        // default, so live mode ends as on.
        for (bool value : {!s.byDefault, !s.byDefault, s.byDefault}) {
            ASSERT_TRUE(prefs.setProperty(s.property, value));
            EXPECT_EQ(prefs.property(s.property).toBool(), value);
            EXPECT_EQ(stored(s.key).toBool(), value);
        }
        EXPECT_EQ(changes.count(), 3);
    }
    EXPECT_EQ(stored("prefs/live_mode").toString(), "1"); // an integer, not "true"

    QSignalSpy mapping(&prefs, &PreferencesManager::useWindowsDriveMappingChanged);
    prefs.setUseWindowsDriveMapping(true);
    prefs.setUseWindowsDriveMapping(true);
    // Has to stop the test on failure, because the next line reads the second recorded signal.
    ASSERT_EQ(mapping.count(), 2);
    EXPECT_TRUE(mapping.at(1).at(0).toBool());
    EXPECT_TRUE(stored("prefs/use_windows_drive_mapping").toBool());
}

TEST_F(PreferencesManagerTest, LiveModeIsOffOnlyForAStoredZero)
{
    PreferencesManager prefs(nullptr, nullptr);
    // Qt keeps an ini file it has read until the file's size or time changes; each rewrite here
    // differs in size, so that a rewrite within the file system's time resolution is read too.
    std::string padding;
    for (const auto& [text, on] : {std::pair{"0", false}, {"7", true}, {"1", true}}) {
        // The three values are one character each, so only this growing comment line changes the
        // file's size.
        padding += ";";
        writePrefs(padding + "\n[prefs]\nlive_mode=" + text + "\n");
        // The same manager serves all three rounds, so the getter must look at the file again on
        // each call.
        EXPECT_EQ(prefs.liveMode(), on) << text;
    }
}

TEST_F(PreferencesManagerTest, SignalLossBehaviourChangesOnlyForANewValidValue)
{
    PreferencesManager prefs(nullptr, nullptr);
    // Both signals write into one list, so the test sees their order as well as their number.
    QStringList order;
    QObject::connect(&prefs, &PreferencesManager::signalLossBehaviorChanged, [&] { order << "changed"; });
    QObject::connect(&prefs, &PreferencesManager::inputsNeedUpdate, [&] { order << "inputs"; });
    // The value is shared by the whole process: start from whatever an earlier test left.
    const int current = prefs.signalLossBehavior();

    prefs.setSignalLossBehavior(current);
    {
        LogCapture log;
        // 3 and -1 lie just outside the valid range 0 to 2, one on each side.
        prefs.setSignalLossBehavior(3);
        prefs.setSignalLossBehavior(-1);
        EXPECT_NE(log.text().find("is not a signal-loss behaviour"), std::string::npos);
    }
    EXPECT_TRUE(order.isEmpty());
    // Setting the current value again must not store it either.
    EXPECT_FALSE(stored("prefs/signal_loss_behavior").isValid());

    // Stays within 0 to 2 and always differs from the current value: 0 gives 1, and 2 wraps to 0.
    const int next = (current + 1) % 3;
    prefs.setSignalLossBehavior(next);
    EXPECT_EQ(order, (QStringList{"changed", "inputs"}));
    EXPECT_EQ(prefs.signalLossBehavior(), next);
    EXPECT_EQ(stored("prefs/signal_loss_behavior").toInt(), next);
}

TEST_F(PreferencesManagerTest, ResetEmptiesEveryGroupAndAnnouncesThePageSwitches)
{
    // The second group shows that the reset reaches beyond the manager's own "prefs" keys.
    writePrefs("[prefs]\nsafe_mode=true\nrecStop=true\n[debug]\nwindow=true\n");
    PreferencesManager prefs(nullptr, nullptr);
    EXPECT_TRUE(prefs.safeMode());
    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const Switch& s : kSwitches)
        spies.push_back(std::make_unique<QSignalSpy>(&prefs, s.changed));

    prefs.resetAllToDefaults();
    EXPECT_TRUE(openPrefsIni()->allKeys().isEmpty());
    EXPECT_FALSE(prefs.safeMode());
    EXPECT_FALSE(prefs.recStop());
    for (size_t i = 0; i < spies.size(); ++i) {
        // Live mode takes effect at the next start, which the page's restart brings.
        const bool announced = std::string(kSwitches[i].property) != "liveMode";
        // Switches that already had their default are announced too, such as recStop's neighbour
        // shortStopPress.
        EXPECT_EQ(spies[i]->count(), announced ? 1 : 0) << kSwitches[i].property;
    }
}

TEST_F(PreferencesManagerTest, TheOldDriveMappingGoesThroughTheDriveManagerOnTheLargeChassisOnly)
{
    // The destructor runs on every way out of the test, also when a failed ASSERT returns early.
    struct MachineCount {
        ~MachineCount() { overrideLogicalProcessorCount(0); }
    } restore;
    // Declared before the manager that is given its address, so it is destroyed after it.
    TessarayDriveMgr drives(DriveSources{folder / "mountinfo", folder / "sys", {}});
    PreferencesManager prefs(&drives, nullptr);
    QSignalSpy changes(&prefs, &PreferencesManager::oldVjDriveMappingChanged);

    overrideLogicalProcessorCount(8);
    // setProperty returns true because the property exists and can be written; it does not say
    // that the value was taken. With 8 processors the setter refuses it, with 24 it accepts.
    ASSERT_TRUE(prefs.setProperty("oldVjDriveMapping", true));
    EXPECT_FALSE(prefs.oldVjDriveMapping());
    EXPECT_EQ(changes.count(), 0);

    overrideLogicalProcessorCount(24);
    ASSERT_TRUE(prefs.setProperty("oldVjDriveMapping", true));
    EXPECT_TRUE(prefs.oldVjDriveMapping());
    EXPECT_TRUE(stored("prefs/oldVjDriveMapping").toBool());
    EXPECT_EQ(changes.count(), 1);

    // A reset hands the default on to the drive manager, which announces it.
    prefs.resetAllToDefaults();
    EXPECT_FALSE(prefs.oldVjDriveMapping());
    EXPECT_EQ(changes.count(), 2);
}
