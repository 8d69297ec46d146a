// The tape creation page as the program shows it: opened from the channel's setup page, its file
// chosen in the file chooser and its "create" pressed, the tape lands on disk in the first
// encoder's codec and the channel's input format and joins the clip database as a take of its
// folder, which the clip manager's browser lists; a second tape to the same file is refused on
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

#include <QImage>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace {

// Stands in for the program's thumbnails, which the clips page shows once a take has one.
class Thumbnails final : public QQuickImageProvider {
public:
    Thumbnails() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString&, QSize*, const QSize&) override
    {
        QImage picture(16, 9, QImage::Format_RGB32);
        picture.fill(Qt::black);
        return picture;
    }
};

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
    bool create() { return startAndWait([&] { return tap("createTapeButton"); }); }
    bool startAndWait(const std::function<bool()>& start)
    {
        const int entries = channel->loggerModel()->rowCount();
        const QString before = channel->tapeCreator()->error();
        if (!start())
            return false;
        return processUntil([&] {
            return channel->loggerModel()->rowCount() > entries || channel->tapeCreator()->error() != before;
        });
    }
    // What sqlite3 prints for the query on the clip database.
    std::string sql(const std::string& query) const
    {
        return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(query));
    }
    // The takes the clip manager's browser lists in the folder of drive C.
    QStringList listed(const std::string& dirpath)
    {
        ClipsView& clips = *channel->clipManager()->clipsView();
        clips.selectDrive(db.getDriveId('c'));
        clips.setCurrentPath(db.getPathId(dirpath, db.getDriveId('c')));
        QStringList names;
        for (const TYDbTakeInfo& take : clips.allTakes())
            names << QString::fromStdString(take.name);
        return names;
    }
};

TEST_F(TapeCreationPageTest, ATapeMadeFromTheWindowLandsOnDiskAndASecondToTheSameFileIsRefused)
{
    ASSERT_TRUE(opened);
    addChannel();
    ui.start();
    ASSERT_TRUE(load());
    page.view->engine()->addImageProvider("thumbnails", new Thumbnails);
    dismissPopups();
    setUpTape();

    ASSERT_TRUE(ui.preferencesView()->open());
    ASSERT_TRUE(tap("tapeCreationButton"));
    ASSERT_TRUE(page.showsItem("TapeCreationView"));
    EXPECT_EQ(ui.top(), ui.tapeCreationView());
    EXPECT_EQ(item("durationLabel")->property("text").toString(), "00:00:00:09");

    // The browser stands in the tape's folder while the tape is made.
    EXPECT_EQ(listed("\\"), QStringList());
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

    // Its take: read back from the file, kept under drive C's root with the channel's number.
    EXPECT_EQ(sql("SELECT t.name, t.durationFrames, t.startTimecodeFrames, t.endTimecodeFrames, p.dirpath, "
                  "t.wrapper, t.codec, t.channelNumber, t.primaryRedundant, t.inFrames, t.outFrames, "
                  "p.drive_id = " + std::to_string(db.getDriveId('c')) +
                  " FROM takes t JOIN paths p ON p.id = t.path_id"),
              "tape1.mov|10|900000|900009|\\|" + std::to_string(TsyWrapper::MOV) + "|" +
                  std::to_string(TsyCodec::ProRes) + "|1|1|-1|-1|1\n");
    EXPECT_EQ(sql("SELECT count(*) FROM thumbnails JOIN takes ON takes.id = thumbnails.take_id"), "1\n");
    EXPECT_EQ(channel->clipManager()->clipsView()->allTakes().size(), 1u);
    EXPECT_EQ(listed("\\"), QStringList{"tape1.mov"});

    const auto size = std::filesystem::file_size(tape);
    ASSERT_TRUE(create());
    EXPECT_EQ(item("tapeError")->property("text").toString(), "file exists");
    EXPECT_EQ(std::filesystem::file_size(tape), size);
    EXPECT_EQ(sql("SELECT count(*) FROM takes"), "1\n");

    ASSERT_TRUE(tap("backButton"));
    EXPECT_EQ(ui.top(), ui.preferencesView());
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A tape in a folder the clip database does not know gets the folder and its parents; one whose
// file the database holds a take of already updates that take. Either way it has the black
// thumbnail and the browser lists it in its folder.
TEST_F(TapeCreationPageTest, ATapeJoinsItsFolderInTheClipDatabase)
{
    addChannel();
    setUpTape();
    std::filesystem::create_directories(folder / "tapes/day1");
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "known take" : "new folder");
        const std::string name = known ? "known" : "fresh";
        TYDbTakeInfo old;
        if (known) {
            old.name = name + ".mov";
            old.path_id = db.addPath("C:\\tapes\\day1\\", db.getDriveId('c'));
            old.durationFrames = 99;
            ASSERT_TRUE(db.saveTake(old, false));
        }
        channel->tapeCreator()->setFileName(QString::fromStdString(folder / ("tapes/day1/" + name)));
        ASSERT_TRUE(startAndWait([&] {
            channel->runTapeCreator();
            return true;
        }));
        ASSERT_EQ(channel->tapeCreator()->error(), "");

        EXPECT_EQ(sql("SELECT dirpath FROM paths WHERE drive_id = " + std::to_string(db.getDriveId('c')) +
                      " ORDER BY dirpath"),
                  "\\\n\\tapes\\\n\\tapes\\day1\\\n");
        EXPECT_EQ(sql("SELECT durationFrames, endTimecodeFrames FROM takes WHERE name = '" + name + ".mov'"),
                  "10|900009\n");
        TYDbTakeInfo take;
        ASSERT_TRUE(db.findTakeByFile("C:\\tapes\\day1\\" + name + ".mov", take, false));
        if (known) {
            EXPECT_EQ(take.id, old.id);
        }
        TYDbThumbnailInfo thumbnail{take.id, {}};
        ASSERT_TRUE(db.getThumbnail(thumbnail));
        EXPECT_EQ(thumbnail.image.size(), QSize(240, 135));
        EXPECT_EQ(thumbnail.image.pixelColor(120, 67), QColor(Qt::black));
        EXPECT_TRUE(listed("\\tapes\\day1\\").contains(QString::fromStdString(name + ".mov")));
    }
}

// A tape on no drive of the clip database stays on disk, and the channel's log says that it has no
// take.
TEST_F(TapeCreationPageTest, ATapeOnNoDriveIsKeptAndLogged)
{
    addChannel();
    setUpTape();
    TempFolder elsewhere;
    channel->tapeCreator()->setFileName(QString::fromStdString(elsewhere / "stray"));
    ASSERT_TRUE(startAndWait([&] {
        channel->runTapeCreator();
        return true;
    }));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "stray.mov"));
    EXPECT_EQ(sql("SELECT count(*) FROM takes"), "0\n");
    QStringList messages;
    const LogEntryModel& log = *channel->loggerModel();
    for (int row = 0; row < log.rowCount(); ++row)
        messages << log.data(log.index(row), LogEntryModel::ItemRole).value<LogEntry*>()->message();
    EXPECT_TRUE(messages.contains(
        QString::fromStdString("Tape Creator: " + (elsewhere / "stray.mov") + " was not added to the clip database")))
        << messages.join('\n').toStdString();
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
