// The media scanner over a drive E: of the test's own, with its files described by the real
// helper program: the take rows hold what ffprobe finds in FFmpeg-made files, takes and folders
// whose media went are forgotten, a recording beside its journal is a take without a reader,
// folders-only mode registers the folders alone, the recycle bin is passed over, and a cancel
// ends a helper request that hangs.

#include "library/Assetprobe.h"

#include "AssetprobeTestMedia.h"
#include "library/CutTakes.h"
#include "library/FileScannerWorker.h"
#include "library/TessarayDriveDB.h"
#include "library/UnlistedTakes.h"
#include "../support/FakeAttachedDrives.h"
#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// What a scan announced, collected on the test's thread.
struct ScanReport {
    std::vector<TYDbTakeInfo> added;
    std::vector<TYInt64> deleted;
    std::vector<std::string> pathsAdded;
    std::vector<TYInt64> pathsDeleted;
    std::vector<double> progress;
    int finished = 0;
};

class AssetprobeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        std::filesystem::create_directories(folder / "e");
        const std::string drive = std::filesystem::canonical(folder / "e").string();
        std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << drive << "\n";
        AttachedDrive e;
        e.letter = 'e';
        e.rootPath = "E:\\";
        e.label = "MEDIA";
        e.diskSerial = "serial-e";
        attached.byPosition[3] = e;
        ASSERT_TRUE(db.open(folder / "tessaray.db"));
        db.setAttachedDrives(&attached);
        db.syncDrives();
        ASSERT_GT(db.getDriveId('e'), 0);
        setTaskDatabase(folder / "tessaray.db", &attached);
        FileScannerWorker::setHelperProgram(TSY_ASSETPROBE);
    }
    void TearDown() override { setTaskDatabase(kClipDatabaseFile, nullptr); }

    // The native path of a stored one on drive E ("E:\a\b" is folder / "e/a/b").
    std::string native(std::string stored) const
    {
        for (char& c : stored)
            c = c == '\\' ? '/' : c;
        return folder / ("e" + stored.substr(2));
    }
    void makeFile(const std::string& stored, const std::string& text = "not media")
    {
        std::filesystem::create_directories(std::filesystem::path(native(stored)).parent_path());
        std::ofstream(native(stored)) << text;
    }
    bool makeMedia(const ScanMedia& media, const std::string& storedFolder)
    {
        std::filesystem::create_directories(native(storedFolder));
        return makeScanMedia(media, native(storedFolder + "\\" + media.name));
    }

    // Runs a scanner of the paths to its end, or cancels it once `cancelWhen` holds.
    ScanReport scan(const QStringList& paths, bool foldersOnly, QObject* notifier = nullptr,
                    const std::function<bool()>& cancelWhen = nullptr)
    {
        ScanReport report;
        QObject receiver;
        auto* task = new Assetprobe(paths, foldersOnly);
        task->notifier = notifier;
        QObject::connect(task, &Assetprobe::takeAdded, &receiver, [&](TYDbTakeInfo t) { report.added.push_back(t); });
        QObject::connect(task, &Assetprobe::takeDeleted, &receiver, [&](TYInt64 id) { report.deleted.push_back(id); });
        QObject::connect(task, &Assetprobe::pathAdded, &receiver,
                         [&](TYDbPathInfo p) { report.pathsAdded.push_back(p.dirpath); });
        QObject::connect(task, &Assetprobe::pathDeleted, &receiver,
                         [&](TYInt64 id, TYInt64) { report.pathsDeleted.push_back(id); });
        QObject::connect(task, &ProgressReporter::progressChanged, &receiver,
                         [&](double p) { report.progress.push_back(p); });
        QObject::connect(task, &ProgressReporter::finished, &receiver, [&] { ++report.finished; });
        // The task deletes itself once it has finished, which it may do on its own while the
        // test decides to cancel it: the test cancels only under a lock that the task's thread
        // takes as it finishes, so a cancel either reaches a live task or is not sent.
        std::mutex life;
        bool over = false;
        QObject::connect(task, &ProgressReporter::finished, task, [&] {
            const std::lock_guard<std::mutex> hold(life);
            over = true;
        }, Qt::DirectConnection);
        std::atomic<bool> gone{false};
        QThread* thread = startOnOwnThread(task);
        QObject::connect(thread, &QObject::destroyed, &receiver, [&] { gone = true; }, Qt::DirectConnection);
        bool cancelled = false;
        const bool ended = waitWhileProgressing(
            [&] {
                QCoreApplication::processEvents();
                if (cancelWhen && !cancelled && cancelWhen()) {
                    const std::lock_guard<std::mutex> hold(life);
                    if (!over)
                        task->cancel();
                    cancelled = true;
                }
                return report.finished > 0 && gone;
            },
            [&] { return report.progress.size() + report.added.size() + report.pathsAdded.size(); });
        EXPECT_TRUE(ended) << "the scan stopped moving";
        QCoreApplication::processEvents();
        return report;
    }

    std::string sqlite(const std::string& sql) const
    {
        return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(sql) + " 2>&1");
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    FakeAttachedDrives attached;
    TessarayDriveDB db;
};

TEST_F(AssetprobeTest, AFolderOfMediaBecomesTakesThatHoldWhatFfprobeFinds)
{
    for (const ScanMedia& media : scanMediaFiles()) {
        ASSERT_TRUE(makeMedia(media, "E:\\Shoot\\Day1")) << media.name;
    }
    makeFile("E:\\Shoot\\Day1\\notes.txt");
    const ScanReport report = scan({"E:\\Shoot\\Day1"}, false);

    EXPECT_EQ(report.finished, 1);
    ASSERT_FALSE(report.progress.empty());
    EXPECT_DOUBLE_EQ(report.progress.back(), 1.0);
    EXPECT_EQ(report.pathsAdded, (std::vector<std::string>{"\\Shoot\\", "\\Shoot\\Day1\\"}));
    for (const ScanMedia& media : scanMediaFiles()) {
        SCOPED_TRACE(media.name);
        TYDbTakeInfo take;
        if (!db.findTakeByFile(std::string("E:\\Shoot\\Day1\\") + media.name, take, false)) {
            ADD_FAILURE() << "no take";
            continue;
        }
        const ProbedFacts facts = probeScanMedia(native(std::string("E:\\Shoot\\Day1\\") + media.name), media.rate);
        // The rows as sqlite3 reads them from the file. A reader answers a start timecode for every
        // file it opens, 00:00:00:00 where the file holds none, so every take has one; the row says
        // whether the file held it.
        const std::string row = sqlite("SELECT durationFrames, startTimecodeFrames, endTimecodeFrames, audioChannels, "
                                       "hasTimecode, masterProxy, inputSource FROM takes WHERE id = " +
                                       std::to_string(take.id));
        const long end = facts.startTimecodeFrames + facts.frames - 1;
        EXPECT_EQ(row, std::to_string(facts.frames) + "|" + std::to_string(facts.startTimecodeFrames) + "|" +
                           std::to_string(end) + "|" + std::to_string(facts.audioChannels) + "|" +
                           (media.timecode ? "1" : "0") + "|1|-1\n");
        EXPECT_GE(take.codec, 0);
        EXPECT_GE(take.wrapper, 0);
        EXPECT_EQ(sqlite("SELECT COUNT(*) FROM thumbnails WHERE take_id = " + std::to_string(take.id)), "1\n");
    }
    const size_t files = scanMediaFiles().size();
    EXPECT_EQ(report.added.size(), files);
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM takes WHERE name = 'notes.txt'"), "0\n");

    // A second scan finds every take known: the same rows, announced again, nothing asked anew.
    const ScanReport again = scan({"E:\\Shoot\\Day1"}, false);
    EXPECT_EQ(again.added.size(), files);
    EXPECT_TRUE(again.pathsAdded.empty());
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM takes"), std::to_string(files) + "\n");
}

TEST_F(AssetprobeTest, TakesAndFoldersWhoseMediaWentAreForgottenForEveryInputPath)
{
    ASSERT_TRUE(makeMedia(scanMediaFiles()[0], "E:\\Keep"));
    ASSERT_TRUE(makeMedia(scanMediaFiles()[0], "E:\\Gone\\Sub"));
    ASSERT_EQ(scan({"E:\\Keep", "E:\\Gone"}, false).added.size(), 2u);
    TYDbTakeInfo gone;
    ASSERT_TRUE(db.findTakeByFile("E:\\Gone\\Sub\\prores.mov", gone, false));
    const TYInt64 subId = gone.path_id;
    std::filesystem::remove_all(native("E:\\Gone\\Sub"));

    // The first path is new to the database; the one after it is still cleaned.
    std::filesystem::create_directories(native("E:\\New"));
    const ScanReport report = scan({"E:\\New", "E:\\Gone"}, false);
    EXPECT_EQ(report.deleted, std::vector<TYInt64>{gone.id});
    EXPECT_EQ(report.pathsDeleted, std::vector<TYInt64>{subId});
    EXPECT_EQ(sqlite("SELECT name FROM takes"), "prores.mov\n");
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM paths WHERE id = " + std::to_string(subId)), "0\n");
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM thumbnails WHERE take_id = " + std::to_string(gone.id)), "0\n");
}

// A take whose recording was cut keeps the 0 frames its first frame's row held; the start mends
// it from what the scanner reads in the file, and leaves alone what holds no frame it can read.
TEST_F(AssetprobeTest, RowsOfTakesCutShortGetTheFramesTheirFilesHold)
{
    ASSERT_TRUE(makeMedia(scanMediaFiles()[0], "E:\\Cut"));
    makeFile("E:\\Cut\\Clip.mov");
    makeFile("E:\\Cut\\Clip.mov_journal");
    ASSERT_EQ(scan({"E:\\Cut"}, false).added.size(), 2u);
    ASSERT_EQ(sqlite("UPDATE takes SET durationFrames = 0, endTimecodeFrames = 0"), "");

    EXPECT_EQ(mendCutTakes(db), 1);
    EXPECT_EQ(sqlite("SELECT name, durationFrames FROM takes ORDER BY name"), "Clip.mov|0\nprores.mov|5\n");
    EXPECT_EQ(sqlite("SELECT endTimecodeFrames - startTimecodeFrames FROM takes WHERE name = 'prores.mov'"), "4\n");
    EXPECT_EQ(mendCutTakes(db), 0);
}

// A file of a media type that no reader opens (a WAV file alone, a movie that is damaged) is left
// out with its name and the reason in the log.
TEST_F(AssetprobeTest, AFileNoReaderOpensIsLeftOutWithAWord)
{
    const std::string wav = native("E:\\Odd\\tone.wav");
    std::filesystem::create_directories(std::filesystem::path(wav).parent_path());
    ASSERT_EQ(runQuietly("ffmpeg -v error -f lavfi -i sine=sample_rate=48000:duration=0.1 -c:a pcm_s24le " +
                         shellQuote(wav)),
              0);
    makeFile("E:\\Odd\\broken.mov");
    LogCapture log;
    const ScanReport report = scan({"E:\\Odd"}, false);
    const std::string logged = log.text();
    EXPECT_TRUE(report.added.empty());
    for (const char* name : {"tone.wav", "broken.mov"})
        EXPECT_NE(logged.find(std::string(name) + " is left out"), std::string::npos) << name << "\n" << logged;
}

// The files of takes whose rows the database refused are listed beside it, but for those that
// have a row or went; a start scans those listed into rows with the frames their files hold.
TEST_F(AssetprobeTest, TakesListedWithoutARowGetTheirRowsAtTheNextStart)
{
    const ScanMedia& media = scanMediaFiles()[0];
    ASSERT_TRUE(makeMedia(media, "E:\\Cut"));
    const std::string take = std::string("E:\\Cut\\") + media.name;
    const std::string list = unlistedTakesName(db.path());
    ASSERT_TRUE(listUnlistedTakes(db, {take, "E:\\Cut\\gone.mov"}));
    EXPECT_EQ(readUnlistedTakes(list), std::vector<std::string>{take});

    QThread* thread = scanUnlistedTakes(db);
    ASSERT_NE(thread, nullptr);
    std::atomic<bool> gone{false};
    QObject::connect(thread, &QObject::destroyed, [&] { gone = true; });
    EXPECT_TRUE(spinUntil([&] {
        QCoreApplication::processEvents();
        return gone.load();
    }));
    EXPECT_EQ(sqlite("SELECT name, durationFrames FROM takes"), std::string(media.name) + "|5\n");
    EXPECT_FALSE(std::filesystem::exists(list));

    ASSERT_TRUE(listUnlistedTakes(db, {take}));
    EXPECT_FALSE(std::filesystem::exists(list));
    EXPECT_EQ(scanUnlistedTakes(db), nullptr);
}

TEST_F(AssetprobeTest, ARecordingBesideItsJournalIsATakeThatNoReaderOpened)
{
    makeFile("E:\\Rec\\Clip.mov");
    makeFile("E:\\Rec\\Clip.mov_journal");
    makeFile("E:\\Rec\\Other.MOV");
    makeFile("E:\\Rec\\Other.MOV_journal");
    QObject notifier;
    const ScanReport report = scan({"E:\\Rec"}, false, &notifier);
    ASSERT_EQ(report.added.size(), 1u);
    EXPECT_EQ(report.added[0].name, "Clip.mov");
    EXPECT_EQ(sqlite("SELECT name, codec, quality, resolution, fps, wrapper, durationFrames FROM takes"),
              "Clip.mov|-1|-1|-1|-1|-1|0\n");
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM thumbnails"), "0\n");
}

TEST_F(AssetprobeTest, FoldersOnlyRegistersTheFoldersThatHoldMediaAndNoTakes)
{
    for (const char* name : {"a.mov", "b.mov", "c.mov"}) {
        ScanMedia media = scanMediaFiles()[0];
        media.name = name;
        ASSERT_TRUE(makeMedia(media, "E:\\Card\\Clips"));
    }
    makeFile("E:\\Card\\Empty\\readme.txt");
    // Whatever the case of its letters, the recycle bin is not scanned.
    ASSERT_TRUE(makeMedia(scanMediaFiles()[0], "E:\\$Recycle.Bin\\Old"));
    const ScanReport report = scan({"E:\\"}, true);
    EXPECT_EQ(report.pathsAdded, (std::vector<std::string>{"\\Card\\", "\\Card\\Clips\\"}));
    // One announcement for the folder; its other files count as done unasked.
    EXPECT_EQ(report.added.size(), 1u);
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM takes"), "0\n");
    ASSERT_FALSE(report.progress.empty());
    EXPECT_DOUBLE_EQ(report.progress.back(), 1.0);
}

TEST_F(AssetprobeTest, NoPathsFinishAtOnceAndACancelEndsARequestThatHangs)
{
    EXPECT_EQ(scan({}, false).finished, 1);

    // A pipe whose writer (the test) never writes: the helper that reads it waits for good. The
    // test opens its end once the helper has opened the other, and cancels then.
    std::filesystem::create_directories(native("E:\\Stuck"));
    const std::string pipe = native("E:\\Stuck\\wait.mov");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int writer = -1;
    const ScanReport report = scan({"E:\\Stuck\\wait.mov"}, false, nullptr, [&] {
        writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0;
    });
    EXPECT_GE(writer, 0) << "the helper never opened the file";
    if (writer >= 0)
        ::close(writer);
    EXPECT_EQ(report.finished, 1);
    EXPECT_TRUE(report.added.empty());
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM takes"), "0\n");
}

} // namespace
