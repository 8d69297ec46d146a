// The tape creation and trim set-ups: timecode texts and bases, the channel range, validation,
// and the trim target's name, folder and extension.

#include "QtFaceCheck.h"

#include "settings/TapeCreatorSettings.h"
#include "settings/TrimSettings.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

class TapeCreatorSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
    TapeCreatorSettings tape;
    TrimSettings trim;
};

} // namespace

TEST_F(TapeCreatorSettingsTest, QtFacesStoreAndAnnounceEachProperty)
{
    expectQtFace(tape, {
                           {"audioMode", "audioModeChanged", QVariant::fromValue(TapeCreatorSettings::MixedMode)},
                           {"duration", "durationChanged", QVariant()},
                           {"progress", "progressChanged", QVariant()},
                           {"error", "errorChanged", QString("x")},
                           {"audioChannelCount", "audioChannelCountChanged", 8u},
                       });
    expectQtFace(trim, {
                           {"name", "fileChanged", QVariant()},
                           {"filePath", "fileChanged", QString("E:\\a.mov")},
                           {"newFile", "newFileChanged", true},
                           {"error", "errorChanged", QString("x")},
                           {"done", "doneChanged", true},
                       });
}

TEST_F(TapeCreatorSettingsTest, AFreshTapeAndItsTimecodeTexts)
{
    EXPECT_EQ(tape.startTimecode(), "00:00:00:00");
    EXPECT_EQ(tape.duration(), "00:00:00:00");
    EXPECT_EQ(tape.audioChannelCount(), 4u);
    EXPECT_EQ(tape.maxNumAudioChannel(), 32u);
    EXPECT_EQ(tape.audioMode(), TapeCreatorSettings::StereoMode);

    QSignalSpy starts(&tape, &TapeCreatorSettings::startTimecodeChanged);
    QSignalSpy ends(&tape, &TapeCreatorSettings::endTimecodeChanged);
    tape.setStartTimecode("01:00:00;10");
    EXPECT_TRUE(tape.dropFrame());
    EXPECT_EQ(starts.count(), 2); // its own signal, then through the drop flag's
    EXPECT_EQ(ends.count(), 1);
    tape.setTimebase(25);
    EXPECT_EQ(tape.startTimecode(), "01:00:00:10");
    EXPECT_EQ(tape.startTimecodeValue().tcBase, 25);
    tape.setStartTimecode("02:00:00;00");
    EXPECT_FALSE(tape.dropFrame());
}

TEST_F(TapeCreatorSettingsTest, ValidationNamesTheFirstProblem)
{
    EXPECT_FALSE(tape.validate());
    EXPECT_EQ(tape.error(), "filename is not selected!");
    tape.setFileName("E:\\tapes\\");
    EXPECT_TRUE(tape.fileName().isEmpty());
    tape.setFileName("E:\\tapes\\t1.mov");
    tape.setFileName("");
    EXPECT_EQ(tape.fileName(), "E:\\tapes\\t1.mov");
    tape.setTimebase(25);
    tape.setStartTimecode("10:00:00:00");
    tape.setEndTimecode("10:00:00:00");
    EXPECT_FALSE(tape.validate());
    EXPECT_EQ(tape.error(), "tape duration should be > 0");
    tape.setEndTimecode("09:59:59:24"); // across midnight
    EXPECT_TRUE(tape.validate());
    EXPECT_EQ(tape.duration(), "23:59:59:24");
}

TEST_F(TapeCreatorSettingsTest, TheChannelRangeCarriesTheCountAlong)
{
    tape.setMinNumAudioChannel(8);
    EXPECT_EQ(tape.audioChannelCount(), 8u);
    tape.setMaxNumAudioChannel(2);
    EXPECT_EQ(tape.audioChannelCount(), 2u);
    tape.setAudioChannelCount(40);
    EXPECT_EQ(tape.audioChannelCount(), 40u);
    QSignalSpy progress(&tape, &TapeCreatorSettings::progressChanged);
    tape.onProgressChanged(0.5);
    tape.onProgressChanged(std::nan(""));
    EXPECT_EQ(progress.count(), 1);
    EXPECT_EQ(tape.progress(), 0.5);
}

TEST_F(TapeCreatorSettingsTest, TheTrimTargetTakesTheSourcesExtension)
{
    const struct {
        const char* target;
        const char* source;
        const char* result;
    } cases[] = {
        {" E:\\out\\cut.mov ", "E:\\clips\\a.mxf", "E:\\out\\cut.mxf"},
        {"E:\\out\\cut.jpeg", "E:\\clips\\a.mxf", "E:\\out\\cut.mxf"},
        {"E:\\out\\cut.mxf\\", "E:\\clips\\a.mxf", "E:\\out\\cut.mxf"},
        {"E:\\out\\cut.mov", "E:\\clips\\a", "E:\\out\\cut"},
        {"E:\\my.folder\\cut", "E:\\clips\\a.mxf", "E:\\my.folder\\cut.mxf"},
        {"", "E:\\clips\\a.mxf", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.target);
        trim.setFilePath(row.target);
        QSignalSpy files(&trim, &TrimSettings::fileChanged);
        trim.setSourceFile(row.source);
        EXPECT_EQ(trim.filePath(), row.result);
        EXPECT_EQ(files.count(), 0);
    }
    trim.setFilePath("\tE:\\out\\cut.mov ");
    EXPECT_EQ(trim.name(), "cut.mov");
    EXPECT_EQ(trim.path(), "E:\\out");
    trim.setFilePath("cut.mov");
    EXPECT_EQ(trim.path(), "");
}
