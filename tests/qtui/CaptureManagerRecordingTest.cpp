// A channel's capture manager on the running test signal: it loads its engine with the
// channel's settings, records a take of a moving, noisy picture sequence to the file its
// templates name, lists the take's files as XML and grabs a still; and the file list's form.

#include "CaptureManagerRig.h"
#include "GuiTestSupport.h"
#include "MovingPictures.h"

#include "qtui/ui/record/CaptureCheckCodes.h"
#include "qtui/ui/record/CaptureHelpers.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureMessages.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/RecordFileListXml.h"

#include "capture/CaptureMgrImpl.h"
#include "capture/TessarayCaptureMgr.h"
#include "input/FramePeriod.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InputSettings.h"
#include "settings/NameTemplateSettings.h"
#include "utils/MediaCodeTexts.h"
#include "utils/MediaCodes.h"

#include "../capture/CaptureMgrTestRig.h"
#include "../capture/RecordTestSupport.h"
#include "../settings/SdiCard.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace capturemanagertest;

namespace {

// Writes the text to list.xml in the folder, replacing an earlier one. The temporary stream is
// closed before the path is returned, so a tool can read the whole file at once.
std::string writeXml(const TempFolder& folder, const std::string& xml)
{
    const std::string path = folder / "list.xml";
    std::ofstream(path) << xml;
    return path;
}

// The letter comes from the encoder's own index, not from its place in the list: index 2 is
// EncoderC though it is the second entry. XPath counts from 1, so File[2] is the second file.
TEST(RecordFileListXmlTest, EncodersAreLetteredByIndexAndTheSecondCopyByWriteMode)
{
    const std::vector<EncoderFileLists> encoders = {
        {0, TsyWriteMode::Redundant, {{"E:\\a_1.mov", 1}, {"E:\\a_2.mov", 1}}, {{"F:\\a_1.mov", 1}}},
        {2, TsyWriteMode::Rollover, {{"E:\\c.mov", 1}}, {{"F:\\c.mov", 1}}},
        {3, TsyWriteMode::Single, {}, {}},
    };
    TempFolder folder;
    const std::string path = writeXml(folder, recordFileListXml(encoders));
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(path)), 0);
    // Three files of encoder 0 and two of encoder 2.
    EXPECT_EQ(xpathText(path, "count(//File)"), "5");
    EXPECT_EQ(xpathText(path, "string(/RecFileList/EncoderA/Primary/File[2])"), "E:\\a_2.mov");
    EXPECT_EQ(xpathText(path, "string(/RecFileList/EncoderA/Redundant/File/@type)"), mediaFileTypeToString(1));
    EXPECT_EQ(xpathText(path, "count(/RecFileList/EncoderB)"), "0");
    EXPECT_EQ(xpathText(path, "string(/RecFileList/EncoderC/Rollover/File)"), "F:\\c.mov");
    // Encoder 3 is in the list but has no files, so it gets no element, just like an encoder that
    // is not listed.
    EXPECT_EQ(xpathText(path, "count(/RecFileList/EncoderD)"), "0");
    // With no files at all the result is an empty string and not an empty root element. The
    // recording test below relies on this to wait for the first file.
    EXPECT_EQ(recordFileListXml({{0, TsyWriteMode::Single, {}, {}}}), "");
}

// Sets up one channel with a capture manager on the signal generator, whose time stands still
// until a test moves it. The constructor only fills in settings and adds the two units; each test
// calls load() itself, so it can change settings first. The second encoder is disabled, leaving
// one file per take. The members are public so that the tables of cases can act on the fixture
// through plain lambdas.
class CaptureManagerRecordingTest : public ::testing::Test {
public:
    CaptureManagerRecordingTest()
    {
        guiApp();
        // The manual clock has to be in place before a test starts the source, as framesUntil()
        // steps this clock to bring the next frame.
        source.setClock(clock);
        encoder().setEncoderName("M1");
        encoder().setActiveCodec(TsyCodec::ProRes);
        encoder().setActiveWrapper(TsyWrapper::MOV);
        channel.project.encode(1)->setEnabled(false);
        channel.channelSettings()->setInputName(std::string("Cam1"));
        // Position 3 is drive E:, so the take's files land below channel.drives.root(3).
        channel.channelSettings()->driveAssignments(0)->setActivePrimaryDrivePos(3);
        InputSettings& input = *channel.project.input();
        input.setEnabledSignalGenerator(true);
        // PAL pictures, five times fewer than HD's: no test looks at the raster but the
        // still's, which is the input's.
        input.setActiveResolution(TsyResolution::PAL);
        input.setActiveFrameRate(TsyRate::Fps25);
        input.setPicture(3);
        const std::string pictures = folder / "pictures";
        std::filesystem::create_directories(pictures);
        writeMovingPictures(pictures, 4, 720, 576);
        input.setSequenceFilesPath(QString::fromStdString(pictures));
        for (size_t i = 0; i < 2; ++i)
            manager.addUnit(i, channel.project.encode(i)->profile());
    }
    ~CaptureManagerRecordingTest() override
    {
        // Unloads while the source, the output and the channel are all still alive. Some tests
        // have already unloaded by then, so a second unload must do no harm.
        manager.unload();
    }

    EncodeSettings& encoder() { return *channel.project.encode(0); }
    // Lets the input deliver a frame at a time, each once the path has taken the last, and
    // waits until the GUI thread has seen `ready`: a single event, or with `progress` (the
    // take's frames, say) as long as that moves.
    bool framesUntil(const std::function<bool()>& ready, const std::function<uint32_t()>& progress = {})
    {
        // One polling step. The condition is tested first, so no further frame is released once it
        // holds. While the path is still busy the step returns without moving the clock and is
        // tried again later. The condition runs many times, so it must bear being repeated.
        const auto nextFrame = [&] {
            if (ready())
                return true;
            if (!pathTookEveryFrame(manager, *clock))
                return false;
            // Read at each step because a reload may have given the source other settings, which
            // change when a frame starts. The clock takes a distance and not a time, hence the
            // subtraction of now().
            const TessarayInputSrcSettings& settings = *source.settings();
            clock->advance(frameStartOffset(settings.frameRate, settings.interlaced, ++m_frame) - clock->now());
            return ready();
        };
        return progress ? processWhileProgressing(nextFrame, progress) : processUntil(nextFrame);
    }

    // A member only so that its initializer fills the name tables before the members below it are
    // built.
    bool namesReady = (initEnumNameTables(), true);
    SdiCard card;
    FakeCaptureSystem system;
    TempFolder folder;
    TestChannel channel;
    NullOutputMgr output{0};
    std::shared_ptr<ManualGeneratorClock> clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc source{0, 0};
    // Declared after everything it is given a pointer to, so it is destroyed before the source,
    // the output and the channel.
    CaptureManager manager{&source, &output, nullptr, nullptr, 0, &channel, nullptr};

private:
    // The number of the last frame released. It runs on through reloads and further takes, since
    // the clock is never set back.
    uint64_t m_frame = 0;
};

TEST_F(CaptureManagerRecordingTest, ATakeOfTheTestSignalIsRecordedToTheTemplatesFileAndListed)
{
    // The source is started within load() itself, but being loaded and streaming takes frames and
    // events, so those are waited for.
    manager.load();
    ASSERT_TRUE(source.isStarted());
    ASSERT_TRUE(framesUntil([&] { return manager.isLoaded() && source.isStreaming(); }));
    const std::string planned = manager.unit(0)->primaryFile().filePath;
    // rfind() with position 0 finds a match only at the very start, so this tests that the path
    // begins with the drive's root.
    EXPECT_EQ(planned.rfind(channel.drives.root(3), 0), 0u) << planned;

    // The spies are made before the press, so that no report of the take can slip past them.
    QSignalSpy started(&manager, &CaptureManager::recordStarted);
    QSignalSpy finished(&manager, &CaptureManager::recordFinished);
    QSignalSpy lock(&channel.project, &ProjectSettings::lockChanged);
    ASSERT_TRUE(manager.startRecord());
    // The lock follows the engine's queued state reports, as the started report does.
    EXPECT_TRUE(framesUntil(
            [&] { return started.count() == 1 && manager.isRecording() && channel.project.recordLock(); }));
    // The frame count is also passed as the progress, so a slow machine may take as long as it
    // needs while frames still arrive.
    ASSERT_TRUE(framesUntil([&] { return elapsedFrames(manager) >= 6; }, [&] { return elapsedFrames(manager); }));
    // The engine lists a file once its writer has opened it.
    std::string xml;
    // The list is asked for while the take runs, and the text that ended the wait stays in xml for
    // the checks below.
    ASSERT_TRUE(framesUntil([&] { return !(xml = manager.recordFileListXml()).empty(); }));
    const std::string listPath = writeXml(folder, xml);
    ASSERT_EQ(runQuietly("xmllint --noout " + shellQuote(listPath)), 0) << xml;
    const std::string recorded = xpathText(listPath, "string(/RecFileList/EncoderA/Primary/File)");
    EXPECT_EQ(xpathText(listPath, "count(//File)"), "1") << xml;

    manager.stopRecord();
    // Likewise when the engine is loaded again.
    EXPECT_TRUE(framesUntil(
            [&] { return finished.count() == 1 && manager.isLoaded() && !channel.project.recordLock(); }));
    // One change when the take locked the project and one when it was released; more would mean
    // that the lock flickered.
    EXPECT_EQ(lock.count(), 2);
    // At least the six frames waited for above must be in the file. More may be, as frames go on
    // until the take has finished.
    EXPECT_GE(capturetest::framesInFile(hostPath(recorded)), 6) << recorded;

    // The engine was loaded again with new names: pressing record again finds the old take
    // only when the names repeat, which the take number prevents.
    EXPECT_NE(manager.unit(0)->primaryFile().filePath, std::string());
}

TEST_F(CaptureManagerRecordingTest, APulledRecordingDriveOrDroppedFramesEndTheTake)
{
    struct Case {
        const char* what;
        std::function<void(CaptureManagerRecordingTest&)> event;
        int reported;
    };
    const Case cases[] = {
        {"the primary drive is pulled", [](CaptureManagerRecordingTest& t) { t.manager.handleDiskRemoval('e'); },
         TsyCaptureError::DiskRemoved},
        {"the input drops frames",
         [](CaptureManagerRecordingTest& t) { emit t.manager.engine()->captureError(TsyCaptureError::DroppedFrames); },
         TsyCaptureError::DroppedFrames},
    };
    for (const Case& c : cases) {
        // Each case loads afresh and unloads at the end, and its spies are new, so the counts
        // start from zero.
        manager.load();
        ASSERT_TRUE(framesUntil([&] { return manager.isLoaded() && source.isStreaming(); })) << c.what;
        QSignalSpy errors(&manager, &CaptureManager::captureError);
        QSignalSpy finished(&manager, &CaptureManager::recordFinished);
        ASSERT_TRUE(manager.startRecord()) << c.what;
        ASSERT_TRUE(framesUntil([&] { return manager.isRecording(); })) << c.what;
        c.event(*this);
        ASSERT_TRUE(framesUntil([&] { return finished.count() == 1; })) << c.what;
        // Further errors may follow the first, so only the first report is compared. Its argument
        // 1 is the error code.
        ASSERT_GE(errors.count(), 1) << c.what;
        EXPECT_EQ(errors[0][1].toInt(), c.reported) << c.what;
        manager.unload();
    }
}

TEST_F(CaptureManagerRecordingTest, ReloadingKeepsTheInputRunningUntilItsSettingsChange)
{
    manager.load();
    ASSERT_TRUE(framesUntil([&] { return manager.isLoaded() && source.isStreaming(); }));
    QSignalSpy streaming(&source, &TessarayInputSrc::streamingChanged);
    // Nothing in the settings has changed, so the input must go on without a break, and the
    // manager must be loaded again on return, without waiting for frames.
    manager.load();
    EXPECT_EQ(streaming.count(), 0);
    EXPECT_TRUE(manager.isLoaded());

    // One changed input setting is enough for the next load to stop and restart the source, which
    // then holds the new value.
    channel.project.input()->setEnabledTone(false);
    manager.load();
    EXPECT_GE(streaming.count(), 1);
    EXPECT_TRUE(source.isStarted());
    EXPECT_FALSE(source.settings()->signalGenerator.enabledTone);

    manager.unload();
    EXPECT_FALSE(source.isOpen());
    EXPECT_FALSE(manager.isLoaded());
}

TEST_F(CaptureManagerRecordingTest, AStillGrabIsAPictureFileInTheImageCaptureFolder)
{
    ImageCaptureSettings& still = *channel.channelSettings()->imageCapture();
    // Stills have their own drive assignment, so setting the encoder's drive in the fixture does
    // not cover them.
    still.driveAssignments()->setActivePrimaryDrivePos(3);
    still.setFilepathTemplate("stills");
    still.setFilenameTemplate("grab.BMP");
    manager.load();
    ASSERT_TRUE(framesUntil([&] { return manager.isLoaded() && source.isStreaming(); }));
    manager.saveFrame();
    // The suffix test is case-sensitive, so the name gets its own ".bmp".
    const std::string path = channel.drives.root(3) + "/stills/grab.BMP.bmp";
    // The picture is complete once the tool can read it.
    ASSERT_TRUE(framesUntil([&] { return runQuietly("identify " + shellQuote(path)) == 0; }));
    // 720 by 576 is the raster of the generated input, so the still is not scaled.
    EXPECT_EQ(runTool("identify -format '%m %w %h' " + shellQuote(path)), "BMP3 720 576");
    EXPECT_EQ(runQuietly("ffprobe -v error " + shellQuote(path)), 0);
}

TEST_F(CaptureManagerRecordingTest, AnExistingTakeFileRefusesTheTakeAndReloadsWithFreshNames)
{
    manager.load();
    ASSERT_TRUE(framesUntil([&] { return manager.isLoaded() && source.isStreaming(); }));
    // The engine's path names a drive letter; hostPath() gives the place on this machine where the
    // file can really be created.
    const std::string planned = hostPath(manager.unit(0)->primaryFile().filePath);
    std::filesystem::create_directories(std::filesystem::path(planned).parent_path());
    std::ofstream(planned) << "an earlier take";
    // The typed name comes after the load, so the planned file stays the same, as the reported
    // path below confirms. The refusal must clear it, or the next take would use it again.
    manager.unit(0)->setEnteredFileName("typed");

    QSignalSpy errors(&manager, &CaptureManager::captureError);
    // Everything is checked straight after the call: the refusal, its report and the reload all
    // happen before startRecord() returns.
    EXPECT_FALSE(manager.startRecord());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][1].toInt(), TsyCaptureError::FileExists);
    EXPECT_EQ(hostPath(errors[0][2].toString().toStdString()), planned);
    EXPECT_EQ(manager.unit(0)->enteredFileName(), "");
    EXPECT_TRUE(manager.isLoaded());
    EXPECT_FALSE(manager.isRecording());
}

TEST_F(CaptureManagerRecordingTest, AnEncoderWithoutAFileNameTemplateAsksForANameFirst)
{
    // Cleared before the load, so the unit has no template to build a file name from.
    channel.project.nameTemplates(0)->setFileName(QString());
    manager.load();
    ASSERT_TRUE(framesUntil([&] { return manager.isLoaded() && source.isStreaming(); }));
    EXPECT_FALSE(manager.startRecord());
    // The press fails without starting a take, and the unit that lacks a name is handed to the
    // channel, which asks for it.
    ASSERT_EQ(channel.asked.size(), 1u);
    EXPECT_EQ(channel.asked[0], manager.unit(0));
    EXPECT_FALSE(manager.isRecording());
}

TEST_F(CaptureManagerRecordingTest, AnEditListOfAnotherDropFrameStyleThanTheInputIsRefused)
{
    const std::string list = folder / "takes.csv";
    // The semicolon before the frames marks drop-frame timecode, while the input runs at 25 frames
    // a second, a rate that has no drop-frame form.
    std::ofstream(list) << "01:00:00;00,01:00:10;00,a\r\n";
    channel.project.automation()->setTrigger(RecordTriggerEdl);
    channel.project.automation()->setEdlParams(EDLTriggerParams(list, TimecodeSourceSdi));
    QSignalSpy errors(&manager, &CaptureManager::captureError);
    manager.record(true);
    // The second press names a list that does not exist and must be told apart: 261 instead of the
    // 260 for a list of the wrong style.
    channel.project.automation()->setEdlParams(EDLTriggerParams(folder / "missing.csv", TimecodeSourceSdi));
    manager.record(true);
    // The two reports come through the event loop, so they are awaited together and then compared
    // in the order of the presses.
    ASSERT_TRUE(processUntil([&] { return errors.count() == 2; }));
    EXPECT_EQ(errors[0][1].toInt(), 260);
    EXPECT_EQ(errors[1][1].toInt(), 261);
    EXPECT_FALSE(manager.isRecording());
}

// The presses go to the engine, which judges them by the state they will meet: a stop pressed
// before the take has had a frame ends it, and a press the engine's full queue refuses is
// reported on the channel.
TEST_F(CaptureManagerRecordingTest, AStopBeforeTheFirstFrameEndsTheTakeAndARefusedPressIsReported)
{
    manager.load();
    ASSERT_TRUE(framesUntil([&] { return manager.isLoaded() && source.isStreaming(); }));
    QSignalSpy finished(&manager, &CaptureManager::recordFinished);
    QSignalSpy errors(&manager, &CaptureManager::captureError);
    ASSERT_TRUE(manager.startRecord());
    manager.stopRecord(); // the record still waits for its frame
    EXPECT_TRUE(framesUntil([&] { return finished.count() == 1 && manager.isLoaded(); }));

    // No load() is needed here: the manager loaded its engine again after the first take, which
    // the wait above included.
    ASSERT_TRUE(manager.startRecord());
    ASSERT_TRUE(framesUntil([&] { return manager.isRecording(); }));
    // No frame comes meanwhile: the breaks fill the queue.
    for (size_t i = 0; i <= Capture::MgrImpl::kMaxQueuedCommands; ++i)
        manager.segmentBreak();
    // The loop presses once more than the queue can hold, so exactly the last press is refused. An
    // earlier refusal would raise the count.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][1].toInt(), capture_check::CommandRefused);
    // The text begins with the channel's input name, Cam1, set in the fixture.
    EXPECT_EQ(captureMessageText(errors[0][0].toString(), errors[0][1].toInt(), errors[0][2].toString()),
              "Cam1: segment break not taken: too many record commands are waiting");
    // No frame has been released since the breaks filled the queue, yet the stop must get through:
    // the error count checked at the end stays at 1.
    manager.stopRecord();
    // The spy has been counting since before the first take, so the second finish brings it to 2.
    EXPECT_TRUE(framesUntil([&] { return finished.count() == 2 && manager.isLoaded(); }));
    EXPECT_EQ(errors.count(), 1);
}

} // namespace
