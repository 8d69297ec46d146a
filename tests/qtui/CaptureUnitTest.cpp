/*
 * Checks how a capture unit turns project, channel, encoder and drive settings into the paths and
 * parameters of a recording. The fixture wires one unit for encoder 0 to a stub host and to an
 * engine that plays into no output. A typical test changes settings through the fixture's
 * accessors, runs update(), then compares the unit's files with the returned RecordParams. Paths
 * are worked out during updateRecordParams(), so settings have to change before that call. Engine
 * events come the other way, as signals, and the event loop is run before their effect is read.
 */
#include "CaptureUnitHostStub.h"
#include "GuiTestSupport.h"

#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/CaptureUnitHost.h"
#include "qtui/ui/record/EdlSegmentNames.h"

#include "capture/TessarayCaptureMgr.h"
#include "output/NullOutputMgr.h"
#include "settings/AutomationSettings.h"
#include "settings/BurnInSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/DriveList.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/NameTemplateSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"
#include "settings/WildcardSettings.h"
#include "utils/MediaCodeTexts.h"
#include "utils/MediaCodes.h"

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The settings live in host.project and the unit reaches them through its host pointer, so a test
// can still change them after the unit is built.
class CaptureUnitTest : public ::testing::Test {
protected:
    // Gives the default recording its recognizable parts: project News, input Cam1, encoder M1,
    // primary drive E: (position 3) and secondary drive F: (position 4).
    CaptureUnitTest()
    {
        guiApp();
        encoder().setEncoderName("M1");
        encoder().setActiveCodec(TsyCodec::ProRes);
        encoder().setActiveWrapper(TsyWrapper::MOV);
        channel().setInputName(std::string("Cam1"));
        drives().setActivePrimaryDrivePos(3);
        drives().setActiveSecondaryDrivePos(4);
    }

    EncodeSettings& encoder() { return *host.project.encode(0); }
    ChannelSpecificSettings& channel() { return *host.project.channel(0); }
    DriveAssignmentSettings& drives() { return *channel().driveAssignments(0); }
    NameTemplateSettings& names() { return *host.project.nameTemplates(0); }
    // Runs one full pass and hands back its parameters. It expects recordParams() to succeed, so a
    // test with a disabled encoder has to make the calls itself.
    RecordParams update(const std::string& custom = {}, const std::string& tapeId = {})
    {
        // Some tests call update() repeatedly with changed settings; the reset comes first so that
        // a result is not mixed with the files of the pass before.
        unit.resetFiles();
        unit.updateRecordParams(custom, tapeId, false, false, 0);
        RecordParams params;
        EXPECT_TRUE(unit.recordParams(params));
        return params;
    }

    // The quality names the encoders offer their codecs by.
    bool namesReady = (initEnumNameTables(), true);
    // Declaration order matters from here: host points at driveList, engine at output, and unit at
    // both engine and host. Members are destroyed in reverse, so the unit goes before the things
    // it points at.
    SdiCard card;
    LetteredDrives driveList;
    Host host{&driveList};
    NullOutputMgr output{0};
    std::shared_ptr<TessarayCaptureMgr> engine = createCaptureMgr(0, &output);
    CaptureUnit unit{engine.get(), 0, &host, nullptr};
};

} // namespace

TEST_F(CaptureUnitTest, DefaultTemplatesOnOneDriveGiveTheTemplatePathsAndTheTokenTable)
{
    // The expected values below rest on these two defaults: MOV gives the .mov extension, and
    // single disk mode leaves the secondary file empty.
    ASSERT_EQ(encoder().activeWrapper(), TsyWrapper::MOV);
    ASSERT_TRUE(drives().singleDiskMode());
    const RecordParams params = update();
    // The folder template \%P\%I\%E becomes \News\Cam1\M1 and position 3 supplies E:. The take
    // token %t stays unexpanded in the path; its value travels in customMetadata instead.
    EXPECT_EQ(unit.primaryFile().filePath, "E:\\News\\Cam1\\M1\\News_Cam1_M1_%t.mov");
    EXPECT_EQ(unit.primaryFile().directory, "\\News\\Cam1\\M1");
    EXPECT_EQ(unit.primaryFile().drivePosition, 3);
    EXPECT_EQ(unit.primaryFile().takeNumber, 4);
    EXPECT_EQ(unit.recordName(), "News_Cam1_M1_%t.mov");
    EXPECT_EQ(unit.recordPath(), "E:\\News\\Cam1\\M1");
    EXPECT_TRUE(unit.secondaryFile().filePath.empty());
    EXPECT_EQ(unit.recordName2(), "");
    EXPECT_EQ(unit.recordPath2(), "");

    EXPECT_EQ(params.primaryPath, unit.primaryFile().filePath);
    EXPECT_EQ(params.writeMode, TsyWriteMode::Single);
    EXPECT_EQ(params.encoderParams.tapeName, "News_Cam1");
    // Take and roll numbers are padded to three digits: the host's take 4 becomes 004 and its roll
    // 1 becomes 001.
    EXPECT_EQ(params.customMetadata.at("%t"), "004");
    EXPECT_EQ(params.customMetadata.at("%R"), "001");
    EXPECT_EQ(params.customMetadata.at("%E"), "M1");
    // The size pins the whole token table, so adding or dropping a token means changing this
    // count.
    EXPECT_EQ(params.customMetadata.size(), 24u);
    EXPECT_EQ(params.firstTakeNumber, 4);
    EXPECT_EQ(params.primarySegmentSuffix, "_seg");
    EXPECT_EQ(params.primaryTake.name, "News_Cam1_M1_%t.mov");
    EXPECT_EQ(params.primaryTake.tapeId, "News_Cam1");
    EXPECT_EQ(params.primaryTake.proj_id, 12);
    // Channel numbers in a take count from one, while the host's channelIndex() is 0.
    EXPECT_EQ(params.primaryTake.channelNumber, 1);
    EXPECT_EQ(params.primaryTake.takeNumber, 4);
    EXPECT_EQ(params.secondaryTake.name, "");

    // The getters differ in how far they expand: the first two return raw tokens, the third
    // expands the folder but keeps the file name's tokens, and expandTemplate() leaves only %t.
    EXPECT_EQ(unit.getDirPathTemplate(), "\\%P\\%I\\%E");
    EXPECT_EQ(unit.getFullPathTemplate(false), "\\%P\\%I\\%E\\%P_%I_%E_%t");
    EXPECT_EQ(unit.getExpandedFullPathTemplate(), "E:\\News\\Cam1\\M1\\%P_%I_%E_%t.mov");
    EXPECT_EQ(unit.expandTemplate("%P-%E-%t"), "News-M1-%t");
}

TEST_F(CaptureUnitTest, RedundantCopiesOnOneDriveGetTheCopySuffixAndOnTwoDrivesEqualNames)
{
    ASSERT_TRUE(drives().isWriteModeSupported(TsyWriteMode::Redundant));
    drives().setActiveWriteMode(TsyWriteMode::Redundant);
    RecordParams params = update();
    // The drives differ, so the same folder and file name can serve both copies without a suffix.
    EXPECT_EQ(unit.secondaryFile().filePath, "F:\\News\\Cam1\\M1\\News_Cam1_M1_%t.mov");
    EXPECT_EQ(unit.recordName2(), unit.recordName());
    EXPECT_EQ(params.secondaryTake.name, "News_Cam1_M1_%t.mov");
    EXPECT_EQ(params.secondaryTake.primaryRedundant, 0);

    drives().setOverrideSecondaryPath(true); // lets the secondary take the primary's drive
    drives().setSecondaryPath("E:\\\\\\Backup\\%P");
    drives().setActiveSecondaryDrivePos(3);
    ASSERT_EQ(drives().activeSecondaryDrivePos(), 3);
    params = update();
    // The run of backslashes collapses to one and %P expands. The suffix follows from the shared
    // drive alone: the folders already differ, \News\Cam1\M1 against \Backup\News.
    EXPECT_EQ(unit.secondaryFile().filePath, "E:\\Backup\\News\\News_Cam1_M1_%t(copy).mov");
    EXPECT_EQ(unit.recordName2(), "News_Cam1_M1_%t(copy).mov");
    EXPECT_EQ(unit.getDirPathTemplate(false), "E:\\\\\\Backup\\%P");
    EXPECT_EQ(params.secondaryPath, unit.secondaryFile().filePath);
}

TEST_F(CaptureUnitTest, AnInsertSwitchesToOneDriveAndRecordsNoSegments)
{
    drives().setActiveWriteMode(TsyWriteMode::Rollover);
    encoder().setSegmentModeInt(1);
    host.insertMode = true;
    // The spy is attached after the test's own switch to Rollover, so it counts only the change
    // the unit makes.
    QSignalSpy modeChanges(&drives(), &DriveAssignmentSettings::activeWriteModeChanged);
    const RecordParams params = update();
    // The unit changes the drive setting itself, not just the parameters, so the mode is still
    // Single after the update.
    EXPECT_EQ(modeChanges.count(), 1);
    EXPECT_TRUE(drives().singleDiskMode());
    EXPECT_EQ(params.writeMode, TsyWriteMode::Single);
    EXPECT_EQ(params.encoderParams.segmentMode, 0);
    EXPECT_TRUE(unit.secondaryFile().filePath.empty());
}

TEST_F(CaptureUnitTest, ACustomFileNamePicksItsDriveAndFolder)
{
    // Blanks around the name are trimmed, and D: moves the active primary drive from position 3 to
    // 5.
    update("  D:\\Shoots\\Day1\\take.mov ");
    EXPECT_EQ(drives().activePrimaryDrivePos(), 5);
    EXPECT_EQ(unit.primaryFile().filePath, "D:\\Shoots\\Day1\\take.mov");
    EXPECT_EQ(unit.recordName(), "take.mov");
}

TEST_F(CaptureUnitTest, BlanksAndPathsOutOfTheDriveFolder)
{
    host.project.setAllowSpaces(false);
    host.name = "Late News";
    RecordParams params = update();
    EXPECT_EQ(unit.primaryFile().filePath, "E:\\Late_News\\Cam1\\M1\\Late_News_Cam1_M1_%t.mov");
    EXPECT_EQ(params.encoderParams.tapeName, "Late_News_Cam1");

    // A project named .. would climb out of the folder, so the path comes out empty.
    // recordParams() still succeeds, as update() expects; the empty path is the only sign.
    host.name = "..";
    params = update();
    EXPECT_EQ(unit.primaryFile().filePath, "");
    EXPECT_EQ(params.primaryPath, "");
    update("D:\\..\\..\\etc\\passwd");
    EXPECT_EQ(unit.primaryFile().filePath, "");
}

TEST_F(CaptureUnitTest, TheEnteredNameStandsInForAnEmptyTemplate)
{
    // With no template the file name is just the extension, until an entered name fills the gap.
    names().setFileName("");
    update();
    // The capture manager asks for a name before it records such a path.
    EXPECT_EQ(unit.primaryFile().filePath, "E:\\News\\Cam1\\M1\\.mov");
    unit.setEnteredFileName("interview");
    update();
    EXPECT_EQ(unit.primaryFile().filePath, "E:\\News\\Cam1\\M1\\interview.mov");
}

TEST_F(CaptureUnitTest, ADisabledEncoderKeepsItsFilesEmptyAndGivesNoParameters)
{
    encoder().setEnabled(false);
    // Calls the steps directly because update() would fail on the false that recordParams()
    // returns here.
    unit.resetFiles();
    unit.updateRecordParams({}, {}, false, false, 0);
    RecordParams params;
    EXPECT_FALSE(unit.recordParams(params));
    EXPECT_TRUE(unit.primaryFile().filePath.empty());
    EXPECT_EQ(unit.dataRate(), "0.0 mb/sec");
    EXPECT_EQ(unit.numWrites(), 0u);
    EXPECT_EQ(unit.timeLeft(), "0min");
}

TEST_F(CaptureUnitTest, BurnInsReachTheEncoderOnlyWhileTheEncodersBurnInsAreOn)
{
    BurnInSettings& burnIn = *channel().burnIn(0);
    TextBurnSettings& user = *burnIn.userTextElement();
    user.setEnabled(true);
    user.setPosition(BurnSettings::QmlBottomRight);
    user.setSafe(90);
    user.setSize(30);
    user.setText("Cam A");
    user.setTextColor(QColor(255, 255, 0));
    user.setOpacity(50);
    burnIn.clip()->setEnabled(true);
    burnIn.clip()->setFilePath("D:/clips/logo.mov");
    burnIn.setTcSource(TimecodeSourceGen);
    host.project.automation()->setShowIrigDateEnabled(true);

    // The elements' own switches alone draw nothing.
    TessarayEncoderParams params = update().encoderParams;
    EXPECT_FALSE(params.userTextBurnIn.enabled);
    EXPECT_FALSE(params.clipBurnIn.enabled);

    burnIn.setEnabled(true);
    params = update().encoderParams;
    EXPECT_TRUE(params.userTextBurnIn.enabled);
    EXPECT_EQ(params.userTextBurnIn.position, 8);
    EXPECT_EQ(params.userTextBurnIn.safe, 90);
    EXPECT_EQ(params.userTextBurnIn.size, 30);
    EXPECT_EQ(params.userTextBurnIn.text, "Cam A");
    // Opacity 50 leaves the text color's alpha at FF and goes to the block color: half of 255 is
    // 127.5, cut to 127.
    EXPECT_EQ(params.userTextBurnIn.textColor, 0xFFFFFF00u);
    EXPECT_EQ(params.userTextBurnIn.blockColor >> 24, 127u); // half opacity
    EXPECT_FALSE(params.gpsBurnIn.enabled);
    EXPECT_TRUE(params.clipBurnIn.enabled);
    EXPECT_EQ(params.clipBurnIn.filePath, "D:/clips/logo.mov");
    EXPECT_FALSE(params.stillImageBurnIn.enabled);
    EXPECT_EQ(params.burnInTimecodeSource, TimecodeSourceGen);
    EXPECT_TRUE(params.timecodeBurnIn.showIrigDateEnabled);
}

TEST_F(CaptureUnitTest, HandleSignalsActOnlyForTheUnitsOwnEncoder)
{
    QSignalSpy states(&unit, &CaptureUnit::stateChanged);
    // Handle 1 belongs to another encoder and must not count. Of the four signals, the three for
    // handle 0 each change the state once.
    emit engine->begunOpening(1);
    emit engine->begunOpening(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(states.count(), 1);
    EXPECT_TRUE(unit.isOpening());
    emit engine->begunClosing(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(unit.isClosing());
    EXPECT_FALSE(unit.isOpening());
    emit engine->endedClosing(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(unit.isClosing());
    EXPECT_EQ(states.count(), 3);
}

TEST_F(CaptureUnitTest, TokensTakeTheProjectsCurrentNamesAndBothWildcardLists)
{
    host.project.scenes()->addScene(QStringLiteral("Beach"));
    // Selects the last row, which is the scene just added, whatever rows the model held before.
    host.project.scenes()->setCurrentIndex(host.project.scenes()->rowCount() - 1);
    host.project.userList(1)->addUser(QStringLiteral("Ann"));
    host.project.userList(1)->setCurrentIndex(0);
    host.project.wildcards()->setExpansion(5, QStringLiteral("nine"));
    host.global.setExpansion(0, QStringLiteral("site %A"));
    channel().setInputLabel(std::string("Left"));
    // Indexes count from zero: user list 1 fills %2, project wildcard 5 fills %9 and global
    // wildcard 0 fills %A. The %A inside its own expansion stays as text, so replaced text is not
    // expanded again.
    EXPECT_EQ(unit.expandWildcards("%S|%2|%9|%A|%i|%x|%R"), "Beach|Ann|nine|site %A|Left||001");
    // Only the length is compared: M1_ plus four characters for %Y.
    EXPECT_EQ(unit.expandTemplate("%E_%Y").size(), std::string("M1_2026").size());

    encoder().setEncoderName("");
    EXPECT_EQ(unit.expandWildcards("%E"), encoder().profile());
}

TEST_F(CaptureUnitTest, EditListNamesGoIntoTheEncodersFolderUnlessTheyNameOne)
{
    TessarayEditList list(2);
    list[0].columnCount = 2;
    list[0].columns = {"take01", "D:\\clips\\%P"};
    list[1].columnCount = 3;
    list[1].columns = {"", "..\\..\\x", "third"};
    // A unit's place in the vector is the column it serves, so columns 0 and 1 use this unit and
    // column 2 has none.
    placeEdlSegmentFileNames(list, {&unit, &unit});
    EXPECT_EQ(list[0].columns[0], "\\News\\Cam1\\M1\\take01");
    EXPECT_EQ(list[0].columns[1], "D:\\clips\\News");
    EXPECT_EQ(list[1].columns[0], "");
    EXPECT_EQ(list[1].columns[1], ""); // would leave its folder
    EXPECT_EQ(list[1].columns[2], "third"); // no unit for column 2
}

TEST_F(CaptureUnitTest, AnAvidTakesAafFileIsCopiedToItsFolderAndAnExistingOneStays)
{
    TempFolder folder;
    // The relative names below resolve inside the temporary folder. The scope is declared after
    // the folder, so it ends first.
    WorkingFolderScope inFolder(folder.path());
    encoder().setActiveWrapper(TsyWrapper::AvidMXF);
    ASSERT_EQ(encoder().activeWrapper(), TsyWrapper::AvidMXF);
    encoder().setUseMxfClipFolders(false);
    std::filesystem::create_directory("aaf");
    encoder().setAAFPath(std::string("aaf"));
    encoder().setOverrideAAFPath(true);

    // Before the engine names the take, its name is the template's.
    update();
    emit engine->recordFilenameChanged(0);
    QCoreApplication::processEvents();
    const std::string take = unit.recordName().toStdString();
    ASSERT_EQ(take.substr(0, 15), "News_Cam1_M1_%t");
    std::ofstream(take + ".aaf") << "first";
    unit.copyAafAfterRecord();
    EXPECT_EQ(readFileText("aaf/News_Cam1_M1_%t.aaf"), "first");
    // The source now differs from the copy, so reading "first" again proves that the second call
    // did not overwrite it.
    std::ofstream(take + ".aaf") << "second";
    unit.copyAafAfterRecord();
    EXPECT_EQ(readFileText("aaf/News_Cam1_M1_%t.aaf"), "first");
}
