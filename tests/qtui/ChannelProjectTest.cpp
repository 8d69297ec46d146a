// A channel's project and settings: sharing one project object between channels, the project
// file it saves (read back with jq), COM ports, input names and labels unique among channels,
// the record side's messages and the log entries they make, the type and playthrough channels
// the project's input gives, remote track arming, the audio overlay switches and the encoder
// slots per channel.

#include "GuiTestSupport.h"

#include "../settings/TableCard.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "base/SystemInfo.h"
#include "qtui/UIManager.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/channel/AudioOverlayManager.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EncodersPerChannel.h"
#include "qtui/ui/models/LogEntry.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "qtui/ui/record/CaptureMessages.h"
#include "settings/EnumNameTables.h"
#include "settings/FirstVideoDevice.h"
#include "settings/ProjectFile.h"
#include "utils/Prefs.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using Channel = ChannelUIManager;

// A UI manager with `count` play-and-record-less channels whose project ids name projects.
struct ChannelsRig {
    TempFolder folder;
    // Declared after the folder and before the manager, so the working folder is in place when the
    // manager is built and is left only after the manager is gone.
    WorkingFolderScope inFolder{folder.path()};
    UIManager ui;
    std::map<int64_t, std::string> names{{1, "day1"}, {2, "day2"}, {3, "empty"}};

    explicit ChannelsRig(int count)
    {
        guiApp();
        initEnumNameTables();
        // The number of encoder slots depends on the processor count, so it is pinned to 8 to get
        // the same project files on any machine. The destructor's call with 0 ends the pinning.
        overrideLogicalProcessorCount(8);
        // Replaces the text given for id 3, so choosing project 3 puts a channel on a project
        // without a name.
        names[3] = "";
        for (int i = 0; i < count; ++i) {
            auto* channel = new Channel(Channel::Single, nullptr, nullptr, nullptr, nullptr, nullptr, uint64_t(i), &ui);
            // The names are read at each lookup, not when the channel is made: a test edits the
            // map and then has the channel look again. An id that is not in the map gives an empty
            // name. The lambda holds the rig's address, so the rig must stay where it was built.
            channel->setProjectNameLookup([this](int64_t id) { return names.count(id) ? names.at(id) : std::string(); });
            ui.addChannel(channel);
        }
    }
    ~ChannelsRig() { overrideLogicalProcessorCount(0); }
    Channel& channel(size_t i) { return *ui.channel(i); }
    std::string path(const std::string& relative) const { return folder.path() + "/" + relative; }
    // The output is compared as jq prints it: without quotes because of -r, and with a line end,
    // hence "Ana\n" in the tests.
    std::string jq(const std::string& filter, const std::string& relative) const
    {
        return runTool("jq -r " + shellQuote(filter) + " " + shellQuote(path(relative)));
    }
    QString popupMessage() const { return ui.popupNotifier()->popup() ? ui.popupNotifier()->popup()->message() : ""; }
};

// Channels 0 and 1 take project 1 and channel 2 takes project 2, so both the shared and the
// separate case are seen. The preference key carries the channel's index except for channel 0:
// "project_name", but "project_name_2".
TEST(ChannelProjectTest, ChannelsOfOneProjectShareItsObjectAndSaveItsFile)
{
    ChannelsRig rig(3);
    rig.channel(0).setProjectId(1);
    rig.channel(1).setProjectId(1);
    rig.channel(2).setProjectId(2);
    ASSERT_EQ(rig.channel(0).projectSettings(), rig.channel(1).projectSettings());
    EXPECT_NE(rig.channel(0).projectSettings(), rig.channel(2).projectSettings());
    EXPECT_EQ(rig.channel(1).projectSettingsObject()->name(), "day1");
    EXPECT_EQ(readPrefsString("project_name"), "day1");
    EXPECT_EQ(readPrefsString("project_name_2"), "day2");

    rig.channel(1).projectSettingsObject()->setDirector("Ana");
    EXPECT_EQ(rig.channel(0).projectSettingsObject()->director(), "Ana");
    // The file is not expected to be there as soon as the setter returns, so events are run until
    // jq reads the new value back.
    ASSERT_TRUE(processUntil([&] { return rig.jq(".director", "projects/normal/day1.json") == "Ana\n"; }));
    EXPECT_EQ(rig.jq(".channels | length", "projects/normal/day1.json"), "8\n");
    EXPECT_EQ(rig.jq(".encode | length", "projects/normal/day1.json"),
              std::to_string(rig.channel(0).encodersPerChannel()) + "\n");
    // No setting of project 2 was changed here: choosing the project is enough to get its file.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(rig.path("projects/normal/day2.json"))));

    // The map changes first, because renameProject() has to find the new name in it. Channel 1
    // sees the name without a call of its own, as it holds the same project object.
    rig.names[1] = "day1b";
    rig.channel(0).renameProject();
    EXPECT_EQ(rig.channel(1).projectSettingsObject()->name(), "day1b");
    EXPECT_EQ(readPrefsString("project_name"), "day1b");

    // A channel whose project has no name saves nothing.
    rig.channel(2).setProjectId(3);
    // Waiting for the change to be announced gives a wrong save its chance to happen; a check made
    // right after the setter could pass too early.
    QSignalSpy changes(rig.channel(2).projectSettingsObject(), &ProjectSettings::settingsChanged);
    rig.channel(2).projectSettingsObject()->setDirector("Bo");
    ASSERT_TRUE(processUntil([&] { return changes.count() > 0; }));
    const QDir projects(QString::fromStdString(rig.path("projects/normal")));
    // The exact list also shows that the rename to day1b above has not produced a day1b.json.
    EXPECT_EQ(projects.entryList({"*.json"}, QDir::Files), QStringList({"day1.json", "day2.json"}));
}

TEST(ChannelProjectTest, ALegacyXmlProjectIsLoadedAndSavedBackAsJson)
{
    ChannelsRig rig(1);
    // The old file is written before a channel has chosen a project, so the test makes the folder
    // itself.
    QDir().mkpath(QString::fromStdString(rig.path("projects/normal")));
    ProjectSettings legacy("day1");
    legacy.setDirector("Old");
    ASSERT_TRUE(saveTo(legacy, QString::fromStdString(rig.path("projects/normal/day1.xml"))));

    rig.channel(0).setProjectId(1);
    EXPECT_EQ(rig.channel(0).projectSettingsObject()->director(), "Old");
    // Read without running events: the JSON file must be written by the time setProjectId()
    // returns.
    EXPECT_EQ(rig.jq(".director", "projects/normal/day1.json"), "Old\n");
}

// A suffix that is not known is kept and extended, not replaced: "copy.txt" becomes
// "copy.txt.json". The rows for .json and .xml check that the suffix also picks the format.
TEST(ChannelProjectTest, SavingToAFileKeepsAKnownSuffixAndAddsJsonToAnyOther)
{
    ChannelsRig rig(1);
    rig.channel(0).setProjectId(1);
    const struct {
        const char* given;
        const char* written;
        // With -e, jq fails when the result is null or false, so a file without a director fails
        // the row; an empty string passes. xmllint only parses the file and prints nothing.
        const char* check; // a tool that reads the written file as JSON or as XML
    } rows[] = {
        {"copy", "copy.json", "jq -e .director"},
        {"copy.txt", "copy.txt.json", "jq -e .director"},
        {"other.json", "other.json", "jq -e .director"},
        {"other.xml", "other.xml", "xmllint --noout"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        rig.channel(0).saveSettingsToXmlFile(QString::fromStdString(rig.path(row.given)));
        EXPECT_EQ(runQuietly(std::string(row.check) + " " + shellQuote(rig.path(row.written))), 0);
    }
    EXPECT_EQ(rig.jq(".director | type", "copy.json"), "string\n");
}

// Channels 0 and 1 share a project while channel 2 has its own, so a clash is looked for both
// across projects and between two channels' entries in one project. A refused value leaves the old
// one and shows a popup.
TEST(ChannelProjectTest, AComPortOrInputNameAnotherChannelUsesIsRefused)
{
    ChannelsRig rig(3);
    rig.channel(0).setProjectId(1);
    rig.channel(1).setProjectId(1);
    rig.channel(2).setProjectId(2);
    rig.channel(2).setComPort(7);
    rig.channel(2).setInputName("Cam C");
    ASSERT_EQ(rig.channel(2).comPort(), 7u);

    const uint before = rig.channel(0).comPort();
    rig.channel(0).setComPort(7); // only channel 2's own project gives it port 7
    EXPECT_EQ(rig.channel(0).comPort(), before);
    EXPECT_EQ(rig.popupMessage(), "COM port 7 is already in use");

    rig.channel(0).setInputName("Cam C");
    EXPECT_EQ(rig.popupMessage(), "Name \"Cam C\" is already in use");
    rig.channel(0).setInputLabel("Lbl");
    rig.channel(1).setInputLabel("Lbl"); // channel 1 shares channel 0's project: entry 0 holds it
    EXPECT_EQ(rig.popupMessage(), "Label \"Lbl\" is already in use");

    // An empty name passes, "Cam B" is free, and "Cam C" is refused because channel 2 holds it.
    EXPECT_TRUE(rig.channel(0).isValidInputName(""));
    EXPECT_TRUE(rig.channel(1).isValidInputName("Cam B"));
    EXPECT_FALSE(rig.channel(1).isValidInputName("Cam C"));
    // A free port is still accepted after the refusal of port 7.
    rig.channel(0).setComPort(9);
    EXPECT_EQ(rig.channel(0).comPort(), 9u);
}

TEST(ChannelProjectTest, RecordSideCodesBecomeTheirMessages)
{
    const struct {
        int code;
        // What the message is about, such as a path or a drive. The row with "%1" checks that data
        // looking like a placeholder comes out unchanged. Code 1000 has no message, so only the
        // prefix is left and its data is dropped.
        const char* data;
        const char* text;
    } rows[] = {
        {3, "", "E1: dropped frames"},
        {29, "X:\\a.mov", "E1: write did not start because file already exists\nX:\\a.mov"},
        {0x102, "%1", "E1: write will be stopped on %1 because disk was removed"},
        {0x305, "", "E1: Too long file name. Please, change file name template"},
        {1000, "data", "E1: "},
    };
    for (const auto& row : rows)
        EXPECT_EQ(captureMessageText("E1", row.code, row.data), row.text) << row.code;
}

// The handlers are called by name through Qt's meta-object system, so a renamed handler or a
// changed parameter type still compiles. The call then does nothing, and the row count check
// catches it. Channel and test share a thread, so the entry is there when the call returns.
TEST(ChannelProjectTest, RecordSideReportsAndFileEventsBecomeLogEntries)
{
    ChannelsRig rig(1);
    Channel& channel = rig.channel(0);
    LogEntryModel* log = channel.loggerModel();
    const struct {
        std::function<void()> report;
        LogEntry::LogType type;
        const char* message;
    } rows[] = {
        {[&] { QMetaObject::invokeMethod(&channel, "onCaptureError", Q_ARG(QString, "ch1 primary E1"), Q_ARG(int, 0x301),
                                         Q_ARG(QString, "")); },
         LogEntry::Error, "ch1 primary E1: write failed"},
        {[&] { QMetaObject::invokeMethod(&channel, "onCaptureWarning", Q_ARG(QString, "ch1"), Q_ARG(int, 3),
                                         Q_ARG(QString, "")); },
         LogEntry::Warning, "ch1: dropped frames"},
        {[&] { QMetaObject::invokeMethod(&channel, "showDiskRemovalNotice", Q_ARG(QString, "ch1 primary E1"),
                                         Q_ARG(QChar, QChar('E'))); },
         LogEntry::Warning, "ch1 primary E1: write stopped because drive E:\\ was removed"},
        {[&] { QMetaObject::invokeMethod(&channel, "onFileRewraped", Q_ARG(QString, "E:\\b.mxf"),
                                         Q_ARG(QString, "E:\\a.mov")); },
         LogEntry::Warning, "File 'E:\\a.mov' was rewrapped to 'E:\\b.mxf'"},
    };
    for (const auto& row : rows) {
        // New entries go to the end, so the count before the report is the row of the entry it
        // makes.
        const int before = log->rowCount();
        row.report();
        ASSERT_EQ(log->rowCount(), before + 1) << row.message;
        const auto* entry = log->data(log->index(before, 0), LogEntryModel::ItemRole).value<LogEntry*>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type(), row.type);
        EXPECT_EQ(entry->message(), row.message);
    }
}

TEST(ChannelProjectTest, TheProjectsInputDecidesTheTypeAndThePlaythroughChannelCount)
{
    TableCard card;
    card.videoInputs = {0, 7};    // SDI and dual-link SDI
    card.audioInputs = {0, 5, 6}; // off, 4 AES channels, 16 SDI channels
    // The card is registered before the channel exists, so the project offers this card's inputs.
    // The checks below are EXPECTs: an ASSERT that failed would return before the last line and
    // leave the registration pointing at a destroyed card.
    setFirstVideoDevice(&card);
    {
        // The inner block ends the rig while the card is still registered.
        ChannelsRig rig(1);
        Channel& channel = rig.channel(0);
        channel.setProjectId(1);
        QSignalSpy typeChanges(&channel, &Channel::typeChanged);
        InputSettings* input = channel.projectSettingsObject()->input();
        input->setActiveVideoInput(7);
        EXPECT_EQ(channel.type(), Channel::Dual);
        // Counted before the input goes back to 0, which changes the type a second time.
        EXPECT_EQ(typeChanges.count(), 1);
        input->setActiveVideoInput(0);
        EXPECT_EQ(channel.type(), Channel::Single);

        const struct {
            int32_t audioInput;
            int channels;
        } rows[] = {{5, 4}, {6, 16}, {0, 0}};
        for (const auto& row : rows) {
            // The routing follows the input at once: 5 gives 4 channels, 6 gives 16, and 0 (off)
            // leaves none.
            input->setActiveAudioInput(row.audioInput);
            EXPECT_EQ(channel.channelSettings()->playthroughAudioRouting()->channelCount(), row.channels)
                << row.audioInput;
        }
    }
    setFirstVideoDevice(nullptr);
}

// The local choices are video off, timecode on, and audio on as it was from the start. While
// remote arming is allowed all three are turned round; disabling it again must bring back off, on
// and on.
TEST(ChannelProjectTest, RemoteTrackArmingGivesTheLocalInsertChoicesBack)
{
    ChannelsRig rig(1);
    Channel& channel = rig.channel(0);
    InsertModeSettings* insert = channel.insertModeSettings();
    insert->setRemoteTrackArmDisabled(true);
    insert->setVideoActive(false);
    insert->setInsertTC(true);
    insert->setRemoteTrackArmDisabled(false);
    // Called by hand after the flag has its new value; the same order is kept below.
    channel.remoteTrackArmDisabledChanged();
    insert->setVideoActive(true);
    insert->setAudioActive(false);
    insert->setInsertTC(false);
    insert->setRemoteTrackArmDisabled(true);
    channel.remoteTrackArmDisabledChanged();
    EXPECT_FALSE(insert->videoActive());
    EXPECT_TRUE(insert->audioActive());
    EXPECT_TRUE(insert->insertTC());
}

TEST(ChannelProjectTest, AudioOverlayUnitsAreOnlyEverAdded)
{
    AudioOverlayManager manager;
    manager.ensureEncodeUnits(1);
    AudioOverlayUnit* first = manager.encode(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.encode(1), nullptr);
    manager.ensureEncodeUnits(3);
    // Growing from one unit to three keeps the first object, so a pointer taken earlier still
    // holds.
    EXPECT_EQ(manager.encode(0), first);
    EXPECT_NE(manager.encode(2), nullptr);
    EXPECT_EQ(manager.encode(3), nullptr);
    // Asking for fewer units than there are removes none: unit 2 stays.
    manager.ensureEncodeUnits(2);
    EXPECT_NE(manager.encode(2), nullptr);
    EXPECT_NE(manager.file(), nullptr);
}

TEST(ChannelProjectTest, EncoderSlotsFollowTheConfigurationTheMachineAndTheChannelKind)
{
    const struct {
        // At 8 processors this raises "normal" from 2 slots to 4 and "three_encoders" from 3 to 4;
        // "single" at 32 has 8 either way.
        bool wide;
        const char* syscfg;
        // Passed in directly, so the machine's own count plays no part: "single" gets 4 slots at 8
        // processors and 8 at 32.
        int processors;
        size_t expected;
    } rows[] = {
        {false, "single", 32, 8}, {true, "single", 32, 8},  {false, "single", 8, 4},
        {true, "normal", 8, 4},   {false, "normal", 8, 2},   {false, "8_inputs", 8, 1},
        {false, "4i1o_h264", 8, 1}, {false, "three_encoders", 8, 3}, {true, "three_encoders", 8, 4},
    };
    for (const auto& row : rows)
        EXPECT_EQ(encodersPerChannel(row.wide, row.syscfg, row.processors), row.expected)
            << row.syscfg << " " << row.processors << " " << row.wide;
}

} // namespace
