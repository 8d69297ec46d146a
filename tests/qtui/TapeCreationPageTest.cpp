// The tape creation page as the program shows it: opened from the channel's setup page, its file
// chosen in the file chooser and its "create" pressed, the tape lands on disk in the first
// encoder's codec and the channel's input format; a second tape to the same file is refused on
// the page; one without a quality or with an empty range never starts. All without a single QML
// warning.

#include "../settings/SdiCard.h"
#include "PlaylistPageRig.h"

#include "qtui/Controller.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/TapeCreatorSettings.h"

namespace {

// The card comes first: the channel's project then offers its formats and codecs.
struct WithSdiCard {
    SdiCard card;
};

class TapeCreationPageTest : private WithSdiCard, public PlaylistPageRig {
protected:
    // ProRes HQ in QuickTime of 1080i at 25, from 10:00:00:00 to 10:00:00:09.
    void setUpTape()
    {
        InputSettings& input = *channel->projectSettingsObject()->input();
        input.setActiveResolution(TsyResolution::HD1080i);
        input.setActiveFrameRate(TsyRate::Fps25);
        input.setActivePixelFormat(TsyPixelFormat::YUV10);
        EncodeSettings& first = *channel->projectSettingsObject()->encode(0);
        first.setActiveCodec(TsyCodec::ProRes);
        first.setActiveQuality(103);
        first.setActiveWrapper(TsyWrapper::MOV);
        TapeCreatorSettings& tape = *channel->tapeCreator();
        tape.setStartTimecode("10:00:00:00");
        tape.setEndTimecode("10:00:00:09");
    }
    // Taps "create" and waits for the job's end.
    bool create()
    {
        const int entries = channel->loggerModel()->rowCount();
        const QString before = channel->tapeCreator()->error();
        if (!tap("createTapeButton"))
            return false;
        return processUntil([&] {
            return channel->loggerModel()->rowCount() > entries || channel->tapeCreator()->error() != before;
        });
    }
};

TEST_F(TapeCreationPageTest, ATapeMadeFromTheWindowLandsOnDiskAndASecondToTheSameFileIsRefused)
{
    ASSERT_TRUE(opened);
    addChannel();
    ui.start();
    ASSERT_TRUE(load());
    dismissPopups();
    setUpTape();

    ASSERT_TRUE(ui.preferencesView()->open());
    ASSERT_TRUE(tap("tapeCreationButton"));
    ASSERT_TRUE(page.showsItem("TapeCreationView"));
    EXPECT_EQ(ui.top(), ui.tapeCreationView());
    EXPECT_EQ(item("durationLabel")->property("text").toString(), "00:00:00:09");

    ASSERT_TRUE(tap("selectTapeFileButton"));
    ASSERT_TRUE(choose("tape1"));
    ASSERT_TRUE(page.showsItem("TapeCreationView"));
    EXPECT_EQ(channel->tapeCreator()->fileName(), QString::fromStdString(folder / "tape1"));

    ASSERT_TRUE(create());
    EXPECT_EQ(channel->tapeCreator()->error(), "");
    EXPECT_EQ(channel->tapeCreator()->progress(), 0.0);
    const std::string tape = folder / "tape1.mov";
    EXPECT_EQ(ffprobe(tape, "-select_streams v:0 -count_frames -show_entries stream=codec_name,width,nb_read_frames"),
              "codec_name=prores\nwidth=1920\nnb_read_frames=10\n");
    EXPECT_NE(ffprobe(tape, "-show_entries stream_tags=timecode").find("timecode=10:00:00:00"), std::string::npos);

    const auto size = std::filesystem::file_size(tape);
    ASSERT_TRUE(create());
    EXPECT_EQ(item("tapeError")->property("text").toString(), "file exists");
    EXPECT_EQ(std::filesystem::file_size(tape), size);

    ASSERT_TRUE(tap("backButton"));
    EXPECT_EQ(ui.top(), ui.preferencesView());
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A channel whose first encoder has no quality (no card offers it one).
using TapeCreationWithoutQualityTest = PlaylistPageRig;

TEST_F(TapeCreationWithoutQualityTest, NeverStarts)
{
    addChannel();
    channel->tapeCreator()->setFileName(QString::fromStdString(folder / "tape2"));
    channel->tapeCreator()->setEndTimecode("00:00:01:00");
    channel->runTapeCreator();
    EXPECT_EQ(channel->tapeCreator()->error(), "quality is not selected");
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(folder / "tape2.mov"));
}

TEST_F(TapeCreationPageTest, AnEmptyRangeNeverStarts)
{
    addChannel();
    setUpTape();
    channel->tapeCreator()->setFileName(QString::fromStdString(folder / "tape2"));
    channel->tapeCreator()->setEndTimecode("10:00:00:00");
    channel->runTapeCreator();
    EXPECT_EQ(channel->tapeCreator()->error(), "tape duration should be > 0");
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(folder / "tape2.mov"));
}

} // namespace
