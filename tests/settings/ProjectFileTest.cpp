/*
 * Saves projects and loads them again through files in a temporary folder, in compact JSON and in
 * the legacy XML form, and checks what comes back. The file's suffix picks the form. The round
 * trip starts from settings that differ from a new project's, so a value lost on the way shows,
 * and two projects are compared by saving both as JSON and sorting the keys. Enum name tables must
 * be filled before that, and the input must be read before the channels. Broken files, refused
 * values, failed saves and JSON text passed without a file are covered as well.
 */
#include "settings/GlobalSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "SdiCard.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>

namespace {

// The data folder macro is a string literal, joined to the file name at compile time. Tests read
// this file in place and must not save to it.
const QString kLegacyProject = QStringLiteral(TSY_TEST_DATA_DIR "/project_legacy.xml");

class ProjectFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        // Enum settings are stored under names such as "gen" and "extltc", so the tables must be
        // ready before a project is saved or loaded. An enum value without a name makes a save
        // fail.
        initEnumNameTables();
    }

    QString path(const std::string& name) const { return QString::fromStdString(folder / name); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test loads the file. Missing parent folders are not created.
    void writeFile(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }

    // A project whose every saved value differs from a new project's.
    static void fillProject(ProjectSettings& project)
    {
        project.setUserLock(true);
        // The two escaped bytes are one non-ASCII letter in UTF-8, so the round trip also covers
        // the text encoding.
        project.setDirector(QString::fromUtf8("Zo\xc3\xab"));
        project.setDp("Bo");
        project.setProducer("Cy");
        project.setLocation("Dock 4");
        project.scenes()->addScene("Opening");
        project.scenes()->addScene("Chase");
        // The second scene is made current, so that losing the index on the way would show.
        project.scenes()->setCurrentIndex(1);
        project.subScenes()->addScene("Take 2");
        project.subScenes()->setCurrentIndex(0);
        project.systemKeywordsModel()->setData(project.systemKeywordsModel()->index(2), true,
                                               GlobalKeywordsModel::ItemSelectedRole);
        project.userKeywordsModel()->addItem("Day1", true);
        project.wildcards()->setTitle(5, "Cam");
        project.wildcards()->setExpansion(5, "B");
        project.userList(1)->addUser("Eve");
        AutomationSettings* automation = project.automation();
        automation->setTrigger(RecordTriggerEdl);
        automation->setTcSource(TimecodeSourceExtLtc);
        automation->setManualParams({TimecodeSourceGen});
        automation->setDeviceParams({DeviceSourceArri});
        automation->setEdlParams(EDLTriggerParams("/lists/day1.cdl", TimecodeSourceExtLtc));
        automation->setScheduleParams(ScheduleTriggerParams("/lists/day1.sch", TimecodeSourceIrigSystime));
        automation->setRecRunParams(InputRecRunTriggerParams(6));
        automation->setRs422Params({TimecodeSourceGen});
        automation->setGenTCType(GenTimecodeAvid);
        automation->setGenTCDropFlag(true);
        automation->setGenTCPreset("01:00:00;02");
        automation->setSdiOffset(-1);
        automation->setIrigOffset(-99999);
        automation->setExtLtc2Offset(10);
        automation->setForceRP188(true);
        automation->setShowIrigDateEnabled(true);
        project.setTcSource(TimecodeSourceIrigVanc);
        project.logger()->setOsdWarnings(true);
        project.setAllowSpaces(false);
        project.setSameTemplatesForAllEncoders(true);
        // Starts from the twelve default labels and changes the last, so the list keeps its length
        // and a reader that stops early is noticed.
        AudioLabelList labels = ProjectSettings::defaultUserAudioLabels();
        labels[11] = {"Mix", "Stereo mix"};
        project.setUserAudioLabels(labels);
        InterplaySettings* interplay = project.interplaySettings();
        interplay->setMultiResProxy(true);
        interplay->setUri("Shows/Day1");
        interplay->setUrl("http://assets.local/services");
        interplay->setUsername("ops");
        // The password takes a different way from the settings around it: saving puts it in a
        // credentials file beside the project, not in the JSON.
        interplay->setPassword("s3cret!");
        // An input of 16 embedded channels keeps the digital routing entries below.
        project.input()->setActiveAudioInput(SdiCard::kSdi16);
        project.input()->setActiveResolution(TsyResolution::HD720p);
        project.encode(1)->setEncoderName("Cam B");
        project.encode(1)->setEnabled(false);
        for (size_t i = 0; i < project.numChannels(); ++i) {
            ChannelSpecificSettings& channel = *project.channel(i);
            // Many of the values in this loop depend on i, so a channel saved or loaded at the
            // wrong index shows up as a difference.
            channel.setInputName(QStringLiteral("Cam %1").arg(i + 1));
            channel.setComPort(uint32_t(2 + i));
            channel.set444Output(ChannelSpecificSettings::DualLinkB);
            // The index fills a single digit, which works for the eight channels: channel 7 gets
            // 00:00:07:00.
            channel.setRecTCOffset(QStringLiteral("00:00:0%1:00").arg(i));
            channel.lutBurn(1)->assignFile(QStringLiteral("C:/luts/%1.cube").arg(i));
            BurnInSettings& burnIn = *channel.burnIn(1);
            burnIn.setEnabled(true);
            burnIn.setTcSource(TimecodeSourceIrigSystime);
            burnIn.systemTimeAndDateElement()->setEnabled(true);
            burnIn.systemTimeAndDateElement()->setPosition(BurnSettings::QmlBottomLeft);
            burnIn.systemTimeAndDateElement()->setBlockColor(QColor(0, 0, 255));
            burnIn.systemTimeAndDateElement()->setOpacity(60);
            burnIn.userTextElement()->setText(QStringLiteral("Cam %1 \u00e9").arg(i + 1));
            burnIn.clip()->setFilePath(QStringLiteral("D:/clips/%1.mov").arg(i));
            burnIn.clip()->setSafe(88);
            // Two digital entries for input channels 0 and 1 and a 1000 Hz tone. The digital ones
            // depend on the input's channel count, so the input had to be set up before this loop.
            channel.audioRouting(0)->setAudioRoutingData({{3, 0}, {3, 1}, {1, 1000}});
            // QString::arg replaces the numbered marker %1 and leaves %P and %C alone, so channel
            // 3 gets "%P_%C_3".
            channel.imageCapture()->setFilenameTemplate(QStringLiteral("%P_%C_%1").arg(i));
            // The second number falls with the index, from 90 for channel 0 to 83 for channel 7.
            channel.overlay()->safe()->setValue({95, int(90 - i)});
            channel.overlay()->aspect()->setBasicColor(QColor(Qt::cyan));
            RemoteCtrlSettings& remote = *channel.remoteCtrl();
            // Odd channels are slaves over TCP/IP with RS-422 off, even channels are RS-422
            // masters with TCP/IP off, so both forms of each mode are saved and a channel has just
            // one of them on.
            remote.setTcpIpMode(i % 2 ? RemoteCtrlSettings::Slave : RemoteCtrlSettings::Off);
            remote.setRs422Mode(i % 2 ? RemoteCtrlSettings::Off : RemoteCtrlSettings::Master);
            remote.setMasterTcOffsetEnabled(true);
            remote.setMasterTcOffset(-int(i));
            remote.setSlaveTcOffset(int(i) * 10);
            remote.setAutoStatus(i == 3);
            remote.setJogModeStandard(false);
            // Runs through 1 to 5 and starts again, so channel 3 gets 4 and channel 5 gets 1.
            remote.setJogSensitive(1 + int(i) % 5);
            CharacterOutputSettings& charOut = *channel.charOut();
            charOut.setSnap(i % 2);
            charOut.setCaptureTcSource(i % 2 ? TimecodeSourceExtLtc : TimecodeSourceGen);
            // Multiples of 0.125 are exact in binary, so the position can be compared for equality
            // after the round trip.
            charOut.timecode()->setX(0.125 * double(i));
            charOut.timecode()->setOpacity(40 + i);
            charOut.userText()->setText(QStringLiteral("Cam %1 \u00e9").arg(i + 1));
            charOut.gps()->setGpsEnabled(i == 5);
            charOut.audioLevelsProxy()->setEnabled(i != 2);
            charOut.setPlaybackMode(i == 6); // a save while playing keeps the capture meters
        }
        project.deckEmulationModeSettings()->setCurrent(0x2125); // not kept in JSON
        project.nameTemplates(1)->setIsSecondaryEdlSuffix(false);
        project.nameTemplates(0)->setFileName(QStringLiteral("%P_%t"));
    }

    // The file as `jq -S` prints it: equal texts mean equal JSON whatever the key order.
    static std::string sortedJson(const QString& file)
    {
        // Starts at a failure value, so a zero status has to come from the tool itself.
        int status = -1;
        const std::string text = jqSorted(file.toStdString(), status);
        // ASSERT_EQ would not compile here, because it returns without a value and this function
        // returns a string.
        EXPECT_EQ(status, 0) << text;
        return text;
    }

    SdiCard sdi;
    TempFolder folder;
};

} // namespace

TEST_F(ProjectFileTest, ProjectNamesStayInsideTheProjectsFolder)
{
    // Project paths are built from the current folder, so it is moved into the temporary one for
    // the length of the test.
    WorkingFolderScope inFolder(folder.path());
    // Read after the move, since this is the same call that gives the expected paths their start.
    const QString base = QDir::currentPath() + "/projects/";
    // A JSON path is returned even when no such file exists, as for day1. The legacy path is
    // chosen only if its file exists and allowXml permits it. An empty name, one with either kind
    // of slash, or ".." as the system configuration gives an empty path.
    const struct {
        const char* syscfg;
        const char* name;
        QString expected;
        bool allowXml = true;
    } cases[] = {
        {"4k", "day1", base + "4k/day1.json"},
        {"4k", "old", base + "4k/old.xml"}, // only the legacy file exists
        {"4k", "old", base + "4k/old.json", false},
        {"4k", "../day1", ""},
        {"4k", "a/b", ""},
        {"4k", "a\\b", ""},
        {"4k", "", ""},
        {"..", "day1", ""},
    };
    // The folder must exist before old.xml is written into it, because an output stream does not
    // create folders.
    std::filesystem::create_directories(folder / "projects/4k");
    writeFile("projects/4k/old.xml", "<tessaray/>");
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.syscfg) + " " + row.name);
        EXPECT_EQ(projectSettingsPath(row.syscfg, row.name, row.allowXml), row.expected);
    }
}

TEST_F(ProjectFileTest, AProjectRoundTripsThroughItsCompactJsonFile)
{
    // The name is passed to both projects by hand because it is not stored in the file.
    ProjectSettings project("day1");
    fillProject(project);
    ASSERT_TRUE(saveTo(project, path("a.json")));
    const std::string text = readWholeFile(folder / "a.json");
    EXPECT_EQ(text.find_first_of("\n"), std::string::npos) << text; // compact

    ProjectSettings reread("day1");
    ASSERT_TRUE(loadFrom(reread, path("a.json")));
    ASSERT_TRUE(saveTo(reread, path("b.json")));
    // Because the filled values differ from a new project's, a setting that was saved but not read
    // back would return to its default and make the second file differ from the first.
    EXPECT_EQ(sortedJson(path("b.json")), sortedJson(path("a.json")));
    EXPECT_EQ(reread.userAudioLabels(), project.userAudioLabels());
    EXPECT_EQ(reread.selectedKeywordsString(), project.selectedKeywordsString());
    // An assertion, not an expectation, because the lines below reach for channel 7 and must not
    // run with fewer channels.
    ASSERT_EQ(reread.numChannels(), 8u);
    EXPECT_EQ(reread.channel(7)->inputName(), "Cam 8");
    EXPECT_EQ(reread.channel(7)->recTCOffset(), "00:00:07:00");
    // Channel 7 was given 90 - 7 = 83 as its second number.
    EXPECT_EQ(reread.channel(7)->overlay()->safe()->value(), QSize(95, 83));
    // The input is read before the channels, so their routings keep the digital entries.
    EXPECT_EQ(reread.input()->activeAudioInput(), SdiCard::kSdi16);
    const TessarayAudioRoutingData& routing = reread.channel(7)->audioRouting(0)->audioRoutingData();
    ASSERT_EQ(routing.size(), 3u);
    EXPECT_EQ(routing[1].source, 3); // digital input channel 1
    EXPECT_EQ(routing[1].value, 1);
    EXPECT_EQ(routing[2].source, 1); // 1 kHz tone
    EXPECT_EQ(reread.encode(1)->encoderName(), "Cam B");
    const BurnInSettings& burnIn = *reread.channel(7)->burnIn(1);
    EXPECT_EQ(burnIn.tcSource(), TimecodeSourceIrigSystime);
    EXPECT_EQ(burnIn.systemTimeAndDateElement()->opacity(), 60);
    EXPECT_EQ(burnIn.clip()->filePath(), "D:/clips/7.mov");
    const RemoteCtrlSettings& remote = *reread.channel(3)->remoteCtrl();
    EXPECT_EQ(remote.tcpIpMode(), RemoteCtrlSettings::Slave);
    EXPECT_EQ(remote.rs422Mode(), RemoteCtrlSettings::Off);
    EXPECT_EQ(remote.masterTcOffset(), -3);
    EXPECT_TRUE(remote.autoStatus());
    // From 1 + 3 % 5. The offset of -3 above comes from the same channel index.
    EXPECT_EQ(remote.jogSensitive(), 4);
    EXPECT_EQ(reread.channel(4)->remoteCtrl()->rs422Mode(), RemoteCtrlSettings::Master);
    const CharacterOutputSettings& charOut = *reread.channel(5)->charOut();
    EXPECT_TRUE(charOut.snap());
    EXPECT_EQ(charOut.captureTcSource(), TimecodeSourceExtLtc);
    // Channel 5 gives 0.125 * 5 = 0.625 for the position, 40 + 5 = 45 for the opacity and "Cam 6"
    // for the text, as the names count from 1.
    EXPECT_EQ(charOut.timecode()->x(), 0.625);
    EXPECT_EQ(charOut.timecode()->opacity(), 45u);
    EXPECT_EQ(charOut.userText()->text(), QStringLiteral("Cam 6 \u00e9"));
    EXPECT_TRUE(charOut.gps()->gpsEnabled());
    EXPECT_FALSE(reread.channel(2)->charOut()->audioLevelsProxy()->switchedOn());
    // Channel 6 was in playback mode when it was saved, and its capture meter must still come back
    // switched on.
    EXPECT_TRUE(reread.channel(6)->charOut()->audioLevelsProxy()->switchedOn());
    // A project read from JSON starts at the first deck model its input offers.
    const DeckEmulationSettings& deck = *reread.deckEmulationModeSettings();
    EXPECT_EQ(deck.current(), deck.codes().front());

    // The asset-service password stays out of the project file, in an owner-only file beside it.
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(reread.interplaySettings()->password(), "s3cret!");
    // Compares the complete permission set, so an extra right for group or others fails the test
    // as much as a missing one for the owner.
    EXPECT_EQ(std::filesystem::status(folder / "a.credentials").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The keys and their JSON types; the name and the record lock are not saved.
    int status = -1;
    // The filter prints a sorted list of key and type pairs, so a key that is added, dropped,
    // renamed or stored as another type fails here. The tool ends its output with a line break,
    // which the expected text includes.
    const std::string types =
        runTool("jq -c 'to_entries | map([.key, (.value | type)]) | sort' '" + (folder / "a.json") + "'", &status);
    EXPECT_EQ(types, R"([["allowSpaces","boolean"],["automation","object"],["channels","array"],)"
                     R"(["director","string"],["dp","string"],["encode","array"],["input","object"],["interplaSettings","object"],["location","string"],)"
                     R"(["logger","object"],)"
                     R"(["nameTemplates","array"],["producer","string"],["sameTemplatesForAllEncoders","boolean"],)"
                     R"(["scenes","object"],["subScenes","object"],["systemKeywords","object"],)"
                     R"(["tcSource","string"],["userAudioLabels","array"],["userKeywords","object"],)"
                     R"(["userLists","array"],["userLock","boolean"],["wildcards","array"]])"
                     "\n");
    // Here the entries are not sorted, so the text also depends on the order of the keys in the
    // file. Channel 3 is odd, hence a TCP/IP slave with RS-422 off, and its slave offset is 3 * 10
    // = 30.
    const std::string remoteJson =
        runTool("jq -c '.channels[3].remoteCtrl | to_entries | map([.key, .value])' '" + (folder / "a.json") + "'",
                &status);
    EXPECT_EQ(remoteJson, R"([["autoStatus",true],["jogModeStandard",false],["jogSensitive",4],)"
                          R"(["masterTcOffset",-3],["masterTcOffsetEnabled",true],["rs422Mode","off"],)"
                          R"(["slaveTcOffset",30],["slaveTcOffsetEnabled",false],["tcpIpMode","slave"]])"
                          "\n");

    const std::string charOutJson = runTool(
        "jq -c '.channels[6].charOut | [keys, .audioLevelsMaster.enabled, .captureTcSource, .timecode.textColor]' '" +
            (folder / "a.json") + "'",
        &status);
    // The colour text starts with the alpha byte. Channel 6 has an opacity of 40 + 6 = 46 percent,
    // and 0.46 * 255 is about 117, which is 75 in hexadecimal. Being even, the channel has the
    // capture source "gen".
    EXPECT_EQ(charOutJson, R"([["audioLevelsMaster","audioLevelsProxy","captureTcSource","fileName","gps",)"
                           R"("playbackTcSource","remTimecode","snap","timecode","userText"],true,"gen","#75ffffff"])"
                           "\n");

    // The automation's 22 keys, its six trigger records as nested objects.
    const std::string automation = runTool(
        "jq -cS '.automation | [length, (to_entries | map(select(.value | type == \"object\")) | from_entries)]' '" +
            (folder / "a.json") + "'",
        &status);
    EXPECT_EQ(automation, R"([22,{"deviceParams":{"source":"arri"},)"
                          R"("edlParams":{"filepath":"/lists/day1.cdl","source":"extltc"},)"
                          R"("manualParams":{"source":"gen"},"recRunParams":{"frames":6},"rs422Params":{"source":"gen"},)"
                          R"("scheduleParams":{"filepath":"/lists/day1.sch","source":"irig_systime"}}])"
                          "\n");
    EXPECT_EQ(reread.automation()->genTCPreset(), "01:00:00;02");
    EXPECT_EQ(reread.automation()->genTCType(), GenTimecodeAvid);
    EXPECT_EQ(reread.tcSource(), TimecodeSourceIrigVanc);
}

// An unknown source name in the old file must not leave an enum value that has no name, because
// the project could then not be saved as JSON.
TEST_F(ProjectFileTest, ALegacyTimecodeSourceWithoutANameLeavesASavableProject)
{
    // The unknown source stands in three places, the automation, its manual trigger and the
    // project, and each is checked below.
    writeFile("old.xml", "<tessaray><project><automation><tc_source>cam</tc_source><manual><source>cam</source>"
                         "</manual></automation><tc_source>cam</tc_source></project></tessaray>");
    ProjectSettings project;
    loadFrom(project, path("old.xml"));
    EXPECT_EQ(project.tcSource(), TimecodeSourceSdi);
    EXPECT_EQ(project.automation()->tcSource(), TimecodeSourceSdi);
    EXPECT_EQ(project.automation()->manualParams().source, TimecodeSourceSdi);
    EXPECT_TRUE(saveTo(project, path("new.json")));
}

TEST_F(ProjectFileTest, BrokenFilesAreReportedAndKeptAside)
{
    // The strings in logged are fragments that must appear in the log, without the path between
    // them. A text that is not JSON and one that is JSON but no object are handled alike; a
    // missing file has nothing to keep aside.
    const struct {
        const char* name;
        const char* text; // nullptr: no file
        std::vector<std::string> logged;
        bool keptAside;
    } cases[] = {
        {"missing.json", nullptr, {"No file \""}, false},
        {"array.json", "[1, 2]", {"Can't parse \"", "as JSON object: \"JSON object expected\""}, true},
        {"cut.json", R"({"director": "A")", {"Can't parse \"", "as JSON object: \""}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.text)
            writeFile(row.name, row.text);
        ProjectSettings project;
        // Old values are set first, so that the location check below can tell a reset project from
        // one left as it was.
        project.setDirector("old");
        project.setLocation("old");
        project.setSameTemplatesForAllEncoders(false);
        // Created just before the load, so that the captured text belongs to it.
        LogCapture log;
        EXPECT_FALSE(loadFrom(project, path(row.name)));
        const std::string text = log.text();
        for (const std::string& part : row.logged)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
        if (!row.text) { // a missing file is told of once
            EXPECT_EQ(text.find("Can't "), std::string::npos) << text;
        }
        // The suffix is added to the full name, so cut.json is kept as cut.json.bad.
        EXPECT_EQ(std::filesystem::exists(folder / (std::string(row.name) + ".bad")), row.keptAside);
        if (row.keptAside) {
            // The bytes must be the original ones, so that a user can still recover settings from
            // the file.
            EXPECT_EQ(readWholeFile(folder / (std::string(row.name) + ".bad")), row.text);
        }
        // The defaults of an empty object stand in.
        EXPECT_EQ(project.location(), "");
        EXPECT_FALSE(project.sameTemplatesForAllEncoders());
    }
}

// One value its setting cannot take is refused with its key, the value and why; the rest of the
// file loads and the file stays where it is.
TEST_F(ProjectFileTest, AValueThatCannotBeReadIsRefusedAloneAndTheRestLoads)
{
    // Two values fail in different ways: a string where a boolean belongs, and 1e12, which is too
    // large for the offset's integer type. The second sits in a nested object next to sdiOffset,
    // which must still load.
    const char* text = R"({"director": "A", "allowSpaces": "yes", "sameTemplatesForAllEncoders": true,
        "automation": {"irigOffset": 1e12, "sdiOffset": 3}})";
    writeFile("spaces.json", text);
    ProjectSettings project;
    // A new project has this switch on, so finding it off after the load shows that a refused
    // value keeps the current setting and does not fall back to the default.
    project.setAllowSpaces(false);
    LogCapture log;
    EXPECT_TRUE(loadFrom(project, path("spaces.json")));
    const std::string logged = log.text();
    // The log prints the number in full digits, not in the 1e12 form of the file.
    for (const char* line : {"Refused allowSpaces \"yes\": Boolean expected instead of",
                             "Refused irigOffset 1000000000000: Number conversion failed for"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << " in\n" << logged;
    EXPECT_FALSE(project.allowSpaces());
    EXPECT_EQ(project.director(), "A");
    EXPECT_TRUE(project.sameTemplatesForAllEncoders());
    EXPECT_EQ(project.automation()->irigOffset(), 0);
    EXPECT_EQ(project.automation()->sdiOffset(), 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "spaces.json.bad"));
}

// The password is the credentials file's every byte, a zero byte among them.
TEST_F(ProjectFileTest, ThePasswordIsEveryByteOfTheCredentialsFile)
{
    writeFile("p.json", "{}");
    // The length is needed because a string built from a literal alone stops at the first zero
    // byte. Four letters, two zero bytes and two letters make 8. The file is found by the
    // project's name with the suffix replaced.
    writeFile("p.credentials", std::string("Trib\0\0al", 8));
    ProjectSettings project;
    EXPECT_TRUE(loadFrom(project, path("p.json")));
    EXPECT_EQ(project.interplaySettings()->password(), QString::fromUtf8("Trib\0\0al", 8));
}

TEST_F(ProjectFileTest, AFailedSaveLeavesTheOldFileByteForByte)
{
    ProjectSettings project;
    ASSERT_TRUE(saveTo(project, path("p.json")));
    // Taken before the changes, so it can show whether the failing save touched the file.
    const std::string before = readWholeFile(folder / "p.json");
    // A change that could be saved on its own, so a file written in part would differ from the old
    // one.
    project.setDirector("new");
    // The cast makes a value outside the name table. Converting it fails, and the whole save is
    // given up with the old file still in place.
    project.setTcSource(TimecodeSource(99)); // has no name to be saved under
    LogCapture log;
    EXPECT_FALSE(saveTo(project, path("p.json")));
    EXPECT_NE(log.text().find("Can't convert project settings to JSON:\nCan't find string value for enum value"),
              std::string::npos);
    EXPECT_EQ(readWholeFile(folder / "p.json"), before);
}

TEST_F(ProjectFileTest, AssetServiceSettingsReadWithTheirDefaultsAndRefuseABadValue)
{
    ProjectSettings project;
    InterplaySettings* interplay = project.interplaySettings();
    interplay->setUsername("old");
    // The global settings get a path inside the temporary folder, so the test stays away from a
    // real settings file.
    GlobalSettings global(nullptr, path("global_settings.json"));
    // An object that is present but empty sets its fields to their defaults, which is why the user
    // name set above does not survive.
    ASSERT_TRUE(loadFromJsonString(project, global, R"({"interplaSettings": {}})"));
    EXPECT_EQ(interplay->uri(), "Workgroup/path");
    EXPECT_EQ(interplay->username(), "User");
    EXPECT_EQ(interplay->password(), "Tribunal");
    EXPECT_EQ(interplay->url(), "http://localhost/services");

    // A second capture, started after the first load, so the log checked below belongs to the load
    // with the bad value.
    LogCapture log;
    // The call still reports success, because a single refused value does not fail a load.
    EXPECT_TRUE(loadFromJsonString(
        project, global, R"({"interplaSettings": {"multiResProxy": true, "uri": 5, "username": "new"}})"));
    const std::string logged = log.text();
    EXPECT_NE(logged.find("Refused uri 5: String expected instead of"), std::string::npos) << logged;
    EXPECT_TRUE(interplay->multiResProxy());
    // The refused value leaves what the previous load had set, while the fields beside it take
    // their new values.
    EXPECT_EQ(interplay->uri(), "Workgroup/path");
    EXPECT_EQ(interplay->username(), "new");
}

TEST_F(ProjectFileTest, AJsonTextCarriesTheProjectAndTheGlobalSettings)
{
    // A row without expected log text leaves the log unchecked. Text that is no object fails and
    // keeps the project's director, unlike a broken file, after which defaults stand in. A bad
    // value under global_settings is logged but stops neither the call nor the project's own
    // values.
    const struct {
        const char* text;
        bool ok;
        const char* logged;
        const char* director; // after the call
    } cases[] = {
        {R"({"director": "A"})", true, "loading project from JSON string", "A"},
        {R"({"director": "A", "global_settings": {"wildcards": [{"title": "g", "expansion": "G"}]}})", true, nullptr,
         "A"},
        {"[]", false, "Can't parse string as JSON object: \"JSON object expected\"", "old"},
        // A peer's values pass the checks a file's do: one that cannot be read is refused alone.
        {R"({"director": 5})", true, "Refused director 5: String expected instead of", "old"},
        {R"({"director": "A", "global_settings": {"wildcards": 5}})", true, "Refused wildcards 5: Array expected instead of",
         "A"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        ProjectSettings project;
        project.setDirector("old");
        // Built anew for each row, so that wildcards loaded by one row are not carried into the
        // next.
        GlobalSettings global(nullptr, path("global_settings.json"));
        LogCapture log;
        EXPECT_EQ(loadFromJsonString(project, global, QString::fromUtf8(row.text)), row.ok);
        const std::string text = log.text();
        if (row.logged) {
            EXPECT_NE(text.find(row.logged), std::string::npos) << text;
        }
        EXPECT_EQ(project.director(), row.director);
    }
}

TEST_F(ProjectFileTest, TheLegacyFileLoadsAndIsWrittenInTheSameForm)
{
    // Checks the test data first, so that a damaged data file is not mistaken for a fault of the
    // reader.
    ASSERT_TRUE(xmllintAccepts(kLegacyProject.toStdString()));
    ProjectSettings project;
    // Connected before the load, because the test counts how often the labels are announced while
    // the file is read.
    QSignalSpy labelChanges(&project, &ProjectSettings::userAudioLabelsChanged);
    loadFrom(project, kLegacyProject);
    EXPECT_TRUE(project.userLock());
    EXPECT_EQ(project.director(), "Ann Lee");
    EXPECT_EQ(project.producer(), "Cy");
    EXPECT_EQ(project.location(), "");
    ASSERT_EQ(project.scenes()->rowCount(), 2);
    EXPECT_EQ(project.scenes()->currentSceneName(), "Chase");
    EXPECT_EQ(project.wildcards()->wildcardData()[0].title, "Cam");
    EXPECT_EQ(project.userList(0)->currentName(), "Cy");
    EXPECT_EQ(project.userList(2)->rowCount(), 1);
    EXPECT_FALSE(project.logger()->showWarnings());
    EXPECT_TRUE(project.logger()->osdWarnings());
    // Files without the two naming switches have them on.
    EXPECT_TRUE(project.allowSpaces());
    EXPECT_TRUE(project.sameTemplatesForAllEncoders());
    EXPECT_EQ(project.tcSource(), TimecodeSourceExtLtc);
    const AutomationSettings& automation = *project.automation();
    EXPECT_EQ(automation.trigger(), RecordTriggerInputRecRun);
    EXPECT_EQ(automation.tcSource(), TimecodeSourceGen);
    EXPECT_EQ(automation.manualParams().source, TimecodeSourceExtLtc);
    EXPECT_EQ(automation.deviceParams().source, DeviceSourceRed);
    EXPECT_EQ(automation.edlParams(), EDLTriggerParams("/lists/day1.cdl", TimecodeSourceIrigVanc));
    EXPECT_EQ(automation.scheduleParams().filepath, "/lists/day1.sch");
    EXPECT_EQ(automation.scheduleParams().source, TimecodeSourceSdi); // "nowhere" names no source
    EXPECT_EQ(automation.recRunParams().frames, 15u);
    EXPECT_EQ(automation.rs422Params().source, TimecodeSourceExtLtc);
    EXPECT_EQ(automation.genTCType(), GenTimecodeRecRun);
    EXPECT_EQ(automation.genTCSource(), GenTimecodeSourcePreset);
    EXPECT_TRUE(automation.genTCDropFlag());
    EXPECT_EQ(automation.genTCPreset(), "01:00:00;00");
    EXPECT_EQ(automation.sdiOffset(), -2);
    EXPECT_EQ(automation.rs422Offset(), 3);
    EXPECT_EQ(automation.telecineOffset(), 12);
    EXPECT_EQ(automation.avidOffset(), 0);
    EXPECT_EQ(automation.masterLtcOffset(), 1);
    EXPECT_EQ(automation.irigOffset(), -1500);
    EXPECT_EQ(automation.extLtc1Offset(), 4);
    EXPECT_EQ(automation.extLtc2Offset(), -4);
    EXPECT_TRUE(automation.proTools());
    EXPECT_EQ(project.input()->activeResolution(), TsyResolution::HD720p);
    EXPECT_EQ(project.input()->activeAudioInput(), SdiCard::kSdi16);
    // Encoders by their index, as the templates and channels below.
    EXPECT_EQ(project.encode(1)->encoderName(), "Cam B");
    EXPECT_FALSE(project.encode(1)->enabled());
    EXPECT_EQ(project.encode(1)->segmentModeInt(), 1);
    EXPECT_TRUE(project.encode(0)->enabled());
    // Five labels read, the sixth to twelfth from the defaults.
    const AudioLabelList labels = project.userAudioLabels();
    // The size must hold before labels 4 and 5 are read by index.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[4].fullLabel, "Left surround");
    EXPECT_EQ(labels[5], ProjectSettings::defaultUserAudioLabels()[5]);
    // The labels are replaced as one list, so listeners hear of the change once and not once per
    // label.
    EXPECT_EQ(labelChanges.count(), 1);
    // Templates and channels by their index; elements naming no encoder or channel are skipped.
    EXPECT_EQ(project.nameTemplates(1)->primaryPath(), "\\%P\\cam");
    EXPECT_EQ(project.nameTemplates(1)->tapeId(), "%P_%I");
    EXPECT_FALSE(project.nameTemplates(1)->isPrimaryEdlSuffix());
    const ChannelSpecificSettings& third = *project.channel(2);
    EXPECT_EQ(third.inputName(), "Cam C");
    EXPECT_EQ(third.comPort(), 0u);
    EXPECT_EQ(third.output444(), ChannelSpecificSettings::DualLinkB);
    EXPECT_EQ(third.upconvertMode(), ChannelSpecificSettings::Pillar);
    EXPECT_EQ(third.maxH264Duration(), "01:30");
    EXPECT_TRUE(third.lutBurn(1)->enabled());
    EXPECT_EQ(third.lutBurn(1)->fileName(), "a.cube");
    const BurnInSettings& burnIn = *third.burnIn(1);
    EXPECT_TRUE(burnIn.enabled());
    EXPECT_EQ(burnIn.tcSource(), TimecodeSourceIrigVanc);
    const TextBurnSettings& gps = *burnIn.GPSElement();
    EXPECT_TRUE(gps.enabled());
    EXPECT_EQ(gps.position(), BurnSettings::QmlBottomRight);
    EXPECT_EQ(gps.size(), 36);
    EXPECT_EQ(gps.safe(), 90);
    EXPECT_EQ(gps.textColor(), QColor(Qt::red));
    // The fourth number is the alpha: 102 of 255 is an opacity of 40 percent.
    EXPECT_EQ(gps.blockColor(), QColor(0, 0, 255, 102));
    EXPECT_EQ(gps.text(), "N 52");
    EXPECT_EQ(burnIn.clip()->filePath(), "D:\\clips\\logo.mov");
    EXPECT_TRUE(burnIn.clip()->enabled());
    EXPECT_EQ(burnIn.clip()->position(), BurnSettings::QmlCenter);
    EXPECT_EQ(burnIn.clip()->safe(), 85);
    EXPECT_EQ(burnIn.userTextElement()->text(), "user text"); // no node: unchanged
    EXPECT_FALSE(third.burnIn(0)->enabled());
    EXPECT_EQ(third.recTCOffset(), "01:00:00;00");
    EXPECT_TRUE(third.recTCOffsetNegative());
    ASSERT_EQ(third.audioRouting(0)->audioRoutingData().size(), 2u);
    EXPECT_EQ(third.audioRouting(0)->audioRoutingData()[1].value, 3);
    EXPECT_TRUE(third.driveAssignments(1)->rolloverDiskMode());
    EXPECT_TRUE(third.driveAssignments(0)->singleDiskMode());
    // Kept as a copy for the comparison with the reloaded project below. The first four outputs
    // are swapped in pairs, and the fifth has its one-to-one value.
    const std::vector<int> playout = third.playbackAudioRouting()->values();
    EXPECT_EQ(std::vector<int>(playout.begin(), playout.begin() + 5), (std::vector<int>{1, 0, 3, 2, 4}));
    // -1 marks an output that is switched off, and the next output still has its one-to-one value.
    EXPECT_EQ(third.playthroughAudioRouting()->values()[1], -1);
    EXPECT_EQ(third.playthroughAudioRouting()->values()[2], 2);
    EXPECT_EQ(project.channel(0)->inputName(), "input1");
    const OverlaySettings& guides = *third.overlay();
    EXPECT_TRUE(guides.aspect()->enabled());
    // Both sides come from the same division of doubles, so exact equality can be expected.
    EXPECT_EQ(guides.aspect()->value(), 4.0 / 3.0);
    EXPECT_EQ(guides.aspect()->basicColor(), QColor(Qt::red));
    EXPECT_EQ(guides.letterbox()->value(), 80);
    EXPECT_FALSE(guides.safe()->box());
    EXPECT_EQ(guides.safe()->value(), QSize(95, 93));
    EXPECT_TRUE(guides.grid()->enabled());
    // A channel without the element keeps its guides.
    EXPECT_EQ(project.channel(0)->overlay()->aspect()->opacity(), 50);
    const RemoteCtrlSettings& remote = *third.remoteCtrl();
    EXPECT_EQ(remote.rs422Mode(), RemoteCtrlSettings::Slave);
    EXPECT_TRUE(remote.masterTcOffsetEnabled());
    EXPECT_EQ(remote.masterTcOffset(), -12);
    EXPECT_FALSE(remote.slaveTcOffsetEnabled());
    EXPECT_EQ(remote.slaveTcOffset(), 3);
    EXPECT_TRUE(remote.autoStatus());
    const CharacterOutputSettings& charOut = *third.charOut();
    EXPECT_TRUE(charOut.snap());
    EXPECT_EQ(charOut.captureTcSource(), TimecodeSourceExtLtc);
    EXPECT_EQ(charOut.playbackTcSource(), TimecodeSourceIrigClip);
    const TimecodeBlockSettings& timecode = *charOut.timecode();
    // Both coordinates are sums of powers of two and so survive the conversion from text exactly.
    EXPECT_EQ(QPointF(timecode.x(), timecode.y()), QPointF(0.5, 0.875));
    EXPECT_EQ(QSize(timecode.width(), timecode.height()), QSize(320, 48));
    EXPECT_EQ(timecode.fontSize(), 72u);
    EXPECT_EQ(timecode.backColor(), QColor(0, 0, 128, 127));
    EXPECT_FALSE(timecode.statusEnabled());
    EXPECT_TRUE(timecode.timecodeEnabled() && timecode.encNameEnabled());
    EXPECT_TRUE(charOut.gps()->gpsEnabled());
    EXPECT_EQ(charOut.userText()->text(), QStringLiteral("Cam C \u00e9"));
    EXPECT_FALSE(charOut.audioLevelsMaster()->switchedOn());
    EXPECT_EQ(charOut.audioLevelsMaster()->x(), 0.8);
    EXPECT_TRUE(charOut.audioLevelsProxy()->switchedOn());
    EXPECT_FALSE(charOut.audioLevelsPlayback()->switchedOn()); // no element: switched off
    EXPECT_FALSE(charOut.fileName()->fileNameEnabled());
    // The deck model is read after the input, which offers it at 720p 50.
    EXPECT_EQ(project.deckEmulationModeSettings()->currentName(), "BVW_75_PAL");
    // Run again after the load to show that reading has left the shared data file in place and
    // well formed. Unlike broken JSON, it is not moved aside.
    EXPECT_TRUE(xmllintAccepts(kLegacyProject.toStdString()));

    // ".Xml" is written in the legacy form, which reads back into the same project.
    ASSERT_TRUE(saveTo(project, path("copy.Xml")));
    EXPECT_TRUE(xmllintAccepts(folder / "copy.Xml"));
    ProjectSettings copy;
    loadFrom(copy, path("copy.Xml"));
    // The output routings are kept in this form only.
    EXPECT_EQ(copy.channel(2)->playbackAudioRouting()->values(), playout);
    EXPECT_EQ(copy.channel(2)->playthroughAudioRouting()->values(), third.playthroughAudioRouting()->values());
    // The deck code is not kept in JSON either, so the comparison of the JSON files below could
    // not show its loss.
    EXPECT_EQ(copy.deckEmulationModeSettings()->current(), 0x2125);
    EXPECT_EQ(copy.channel(2)->remoteCtrl()->masterTcOffset(), -12);
    ASSERT_TRUE(saveTo(project, path("original.JSON")));
    ASSERT_TRUE(saveTo(copy, path("copy.json")));
    // Saving both projects as JSON compares the settings that form holds in one step. What it
    // leaves out, such as the output routings and the deck code, has been checked separately
    // above.
    EXPECT_EQ(sortedJson(path("copy.json")), sortedJson(path("original.JSON")));

    // Any other suffix reads as legacy XML and is written as JSON.
    std::filesystem::copy_file(TSY_TEST_DATA_DIR "/project_legacy.xml", folder / "old.txt");
    // Works on a copy, because the save below replaces the file it was read from.
    ProjectSettings fromText;
    loadFrom(fromText, path("old.txt"));
    EXPECT_EQ(fromText.director(), "Ann Lee");
    ASSERT_TRUE(saveTo(fromText, path("old.txt")));
    // The same path held XML before the save, so being accepted as JSON shows that the content was
    // replaced, although the suffix stayed.
    EXPECT_TRUE(pythonJsonToolAccepts(folder / "old.txt"));
}
