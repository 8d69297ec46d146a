/*
 * Runs MediaDeleter on a rig that maps drive letters such as E: to folders on disk and keeps a
 * matching database, then checks what is left of files and rows. Each test lays out files and
 * rows, builds a deleter with a mode and its targets, and passes it to run(). That connects the
 * deletion signals to a shared list of events and delivers the notices before it returns. Most
 * checks come in pairs, one for the disk and one for the database, because an item that cannot be
 * removed from disk has to keep its row. Tests read ids before the run, since the rows that give
 * them may be gone afterwards.
 */
#include "library/MediaDeleter.h"

#include "MediaTaskRig.h"
#include "../readers/AvidClipFiles.h"
#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the interface's popup notifier: the deleter calls these slots by name.
class NoticeRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<std::string> errors;
    std::vector<std::string> infos;

public slots:
    // Both slots are found by name at run time, so a renamed slot or a changed parameter still
    // compiles but no longer receives the notices.
    void showErrorMessage(const QString& message) { errors.push_back(message.toStdString()); }
    void showInfoMessage(const QString& message) { infos.push_back(message.toStdString()); }
};

// An AS-02 manifest of the members given as (role, path), as the bundle writer lays it out.
std::string manifestOf(const std::vector<std::pair<std::string, std::string>>& members)
{
    // The text starts with the UTF-8 byte order mark, the bytes EF BB BF, so the manifest reader
    // has to cope with it.
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Manifest xmlns=\"http://www.amwa.tv/as-02/1.0/manifest\">\n"
                       "\t<BundleName>Show</BundleName>\n\t<FileList>\n";
    // Role and path are inserted as they are, so callers must not pass characters that have a
    // meaning in XML, such as & or <. Identifier and size are the same for all members and say
    // nothing about the file.
    for (const auto& [role, path] : members)
        text += "\t\t<File>\n\t\t\t<Identifier>urn:uuid:1</Identifier>\n\t\t\t<Role>" + role +
                "</Role>\n\t\t\t<Size>0</Size>\n\t\t\t<Path>" + path + "</Path>\n\t\t</File>\n";
    return text + "\t</FileList>\n</Manifest>\n";
}

class MediaDeleterTest : public ::testing::Test {
protected:
    // Events and notices add up over several runs in one test, so a test that runs more than once
    // clears them or counts on the earlier entries.
    void run(MediaDeleter* deleter)
    {
        deleter->notifier = &notices;
        // The connections are made against the receiver supplied by the rig, so Qt calls the
        // lambdas on the receiver's thread and not on the deleter's. The events list is therefore
        // not written from the task's thread.
        rig.run(deleter, [&](QObject& receiver) {
            QObject::connect(deleter, &MediaDeleter::takeDeleted, &receiver,
                             [this](TYInt64 id) { events.push_back("take " + std::to_string(id)); });
            QObject::connect(deleter, &MediaDeleter::playlistDeleted, &receiver,
                             [this](TYInt64 id) { events.push_back("playlist " + std::to_string(id)); });
            QObject::connect(deleter, &MediaDeleter::pathDeleted, &receiver, [this](TYInt64 id, TYInt64 parent) {
                events.push_back("path " + std::to_string(id) + " of " + std::to_string(parent));
            });
        });
        QCoreApplication::processEvents(); // the notices queued to this thread
    }
    MediaDeleter* deleterOf(MediaDeleter::Mode mode, TYInt64 target = 0)
    {
        auto* deleter = new MediaDeleter;
        deleter->mode = mode;
        // Names the folder or drive root for the modes that work on one. In Takes mode the tests
        // leave it at 0 and fill the lists takes and paths instead.
        deleter->targetPathId = target;
        return deleter;
    }
    TYInt64 pathId(const std::string& dirpath, char drive = 'e') { return rig.db.getPathId(dirpath, rig.db.getDriveId(drive)); }
    // The text goes straight into the statement, so a caller may add a condition, as in "paths
    // WHERE ...".
    std::string count(const std::string& table) { return rig.sqlite("SELECT count(*) FROM " + table + ";"); }

    MediaTaskRig rig;
    NoticeRecorder notices;
    std::vector<std::string> events;
};

TEST_F(MediaDeleterTest, ATakeGoesWithItsSideFilesThumbnailAndRow)
{
    // The journal, .xml and .kml files belong to A001.mov. The .wav shares its base name but is no
    // side file, and B001.mxf.xml belongs to the other take.
    for (const char* file : {"E:\\Day1\\A001.mov", "E:\\Day1\\A001.mov_journal", "E:\\Day1\\A001.xml",
                             "E:\\Day1\\A001.kml", "E:\\Day1\\A001.wav", "E:\\Day1\\B001.mxf.xml"})
        rig.writeFile(file, "bytes");
    const TYInt64 take = rig.addTake("E:\\Day1\\A001.mov");
    const TYInt64 other = rig.addTake("E:\\Day1\\B001.mxf");
    MediaDeleter* deleter = deleterOf(MediaDeleter::Takes);
    deleter->takes = {take};

    run(deleter);

    for (const char* gone : {"E:\\Day1\\A001.mov", "E:\\Day1\\A001.mov_journal", "E:\\Day1\\A001.xml", "E:\\Day1\\A001.kml"})
        EXPECT_FALSE(rig.exists(gone)) << gone;
    EXPECT_TRUE(rig.exists("E:\\Day1\\A001.wav"));
    // Two statements, so the remaining take's id is printed twice: once for its row and once for
    // its thumbnail.
    EXPECT_EQ(rig.sqlite("SELECT id FROM takes; SELECT take_id FROM thumbnails;"),
              std::to_string(other) + "\n" + std::to_string(other) + "\n");
    EXPECT_EQ(events, std::vector<std::string>{"take " + std::to_string(take)});
    // One item to delete means one progress report, at 1.0.
    EXPECT_EQ(rig.progress, std::vector<double>{1.0});
    EXPECT_EQ(rig.finished, 1);
    EXPECT_TRUE(notices.infos.empty());
}

TEST_F(MediaDeleterTest, AnAs02TakeTakesTheFilesAndFoldersOfItsManifest)
{
    const std::string bundle = "E:\\Clips\\Show\\";
    // The .keep file is not in the manifest and keeps the folder "extra" from becoming empty.
    for (const char* file : {"Show.mxf", "shim.xml", "media\\Show_v0.mxf", "media\\Show_a0.mxf", "extra\\.keep"})
        rig.writeFile(bundle + file, "bytes");
    // Member paths use forward slashes and are relative to the bundle's folder. Neither Show.mxf
    // nor manifest.xml is listed, yet both have to go with the take.
    rig.writeFile(bundle + "manifest.xml",
                  manifestOf({{"shim", "shim.xml"},
                              {"folder", "media"},
                              {"essencecomponent", "media/Show_v0.mxf"},
                              {"essencecomponent", "media/Show_a0.mxf"},
                              {"folder", "extra"},
                              {"", "kept.txt"}}));
    rig.writeFile(bundle + "kept.txt", "not a member: it has no role");
    const TYInt64 take = rig.addTake(bundle + "Show.mxf");
    // A second take whose file name is that of a manifest member, so its row has to go as well,
    // although only the first take is asked for.
    const TYInt64 media = rig.addTake(bundle + "media");
    MediaDeleter* deleter = deleterOf(MediaDeleter::Takes);
    deleter->takes = {take};

    run(deleter);

    // "extra" still holds a file the manifest does not name, so it stays.
    EXPECT_EQ(runTool("cd " + shellQuote(rig.native(bundle)) + " && find . | sort"), ".\n./extra\n./extra/.keep\n./kept.txt\n");
    EXPECT_EQ(count("takes"), "0\n");
    // The row of the member is reported first and the take that was asked for last.
    EXPECT_EQ(events, (std::vector<std::string>{"take " + std::to_string(media), "take " + std::to_string(take)}));
}

TEST_F(MediaDeleterTest, AnAafTakeTakesTheMediaFilesItNamesFromItsOwnFolder)
{
    for (const char* file : {"E:\\Avid\\take_V01.mxf", "E:\\Avid\\take_A01.mxf", "E:\\Avid\\other_V01.mxf",
                             "E:\\Elsewhere\\take_V01.mxf"})
        rig.writeFile(file, "bytes");
    // Recorded elsewhere: the URLs name other folders, and one names no file at all.
    AvidClipDescription description;
    // Only the last part of the path counts: it names take_V01.mxf, which is looked up next to the
    // .aaf file. The file of that name in E:\Elsewhere must survive. The sound path ending in ".."
    // gives no usable file name and must not lead out of the folder.
    description.picturePath = rig.native("E:\\Elsewhere\\take_V01.mxf");
    description.soundPaths = {"/Volumes/Media/take_A01.mxf", "/Volumes/Media/.."};
    writeAvidCompanion(rig.native("E:\\Avid\\take.aaf"), description);
    const TYInt64 take = rig.addTake("E:\\Avid\\take.aaf");
    MediaDeleter* deleter = deleterOf(MediaDeleter::Takes);
    deleter->takes = {take};

    run(deleter);

    // The .aaf file and both named media files are gone, while a media file the .aaf does not
    // mention stays.
    EXPECT_EQ(runTool("ls " + shellQuote(rig.native("E:\\Avid"))), "other_V01.mxf\n");
    EXPECT_TRUE(rig.exists("E:\\Elsewhere\\take_V01.mxf"));
    EXPECT_EQ(count("takes"), "0\n");
}

TEST_F(MediaDeleterTest, AManifestNamingAFileOutsideItsBundleDeletesNothing)
{
    // Ways to point out of the bundle: climbing up directly or through a member folder, an
    // absolute path, a drive letter, an empty path and the parent itself. "media/../../victim.txt"
    // goes down one folder and up two, which ends at E:\Clips\victim.txt.
    for (const char* outside : {"../victim.txt", "media/../../victim.txt", "/victim.txt", "E:\\victim.txt", "", ".."}) {
        SCOPED_TRACE(outside);
        const std::string bundle = "E:\\Clips\\Show\\";
        rig.writeFile("E:\\Clips\\victim.txt", "someone's file");
        rig.writeFile(bundle + "Show.mxf", "bytes");
        rig.writeFile(bundle + "media\\Show_v0.mxf", "bytes");
        // The valid member stands before the bad one and must still be there afterwards. So the
        // whole manifest has to be checked before the first file is deleted.
        rig.writeFile(bundle + "manifest.xml", manifestOf({{"essencecomponent", "media/Show_v0.mxf"},
                                                           {"essencecomponent", outside},
                                                           {"folder", "media"}}));
        const TYInt64 take = rig.addTake(bundle + "Show.mxf");
        MediaDeleter* deleter = deleterOf(MediaDeleter::Takes);
        deleter->takes = {take};
        // The fixture is shared by all rounds of this loop, so events of an earlier round must not
        // count.
        events.clear();

        LogCapture log;
        run(deleter);
        const std::string text = log.text();

        EXPECT_NE(text.find("which is outside its folder - nothing of take E:\\Clips\\Show\\Show.mxf deleted"),
                  std::string::npos)
            << text;
        for (const char* kept : {"E:\\Clips\\victim.txt", "E:\\Clips\\Show\\Show.mxf", "E:\\Clips\\Show\\manifest.xml",
                                 "E:\\Clips\\Show\\media\\Show_v0.mxf"})
            EXPECT_TRUE(rig.exists(kept)) << kept;
        EXPECT_EQ(rig.sqlite("SELECT count(*) FROM takes WHERE id = " + std::to_string(take) + ";"), "1\n");
        EXPECT_TRUE(events.empty());
        // The refused take keeps its row, which is removed here so that the next round starts
        // without it.
        rig.db.deleteTake(take);
    }
}

TEST_F(MediaDeleterTest, ADrivesRootIsNeverDeletedWhetherItsFolderIsEmptyOrNot)
{
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "with a file");
        if (!empty)
            rig.writeFile("E:\\clip.mov", "bytes");
        LogCapture log;
        run(deleterOf(MediaDeleter::Path, pathId("\\")));
        EXPECT_NE(log.text().find("Trying to delete drive's root - aborting"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_directory(rig.folder / "E"));
        // True in both rounds only if the deleter left things as they were: the file is there
        // exactly when the test made one.
        EXPECT_EQ(rig.exists("E:\\clip.mov"), !empty);
        // Two roots, one for each drive of the rig, so the refused deletion has not touched the
        // row either.
        EXPECT_EQ(count("paths WHERE dirpath = '\\'"), "2\n");
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(MediaDeleterTest, AFolderGoesOnlyWhenItIsEmptyOnDiskAndInTheDatabase)
{
    rig.db.addPath("\\Full\\", rig.db.getDriveId('e'));
    // No row knows this file, so the folder looks empty to the database but not on disk. The
    // contents on disk must decide.
    rig.writeFile("E:\\Full\\unknown.bin", "bytes");
    rig.db.addPath("\\Gone\\Deeper\\", rig.db.getDriveId('e'));
    // addPath only writes rows, so the folders on disk are made separately.
    std::filesystem::create_directories(rig.native("E:\\Gone\\Deeper"));
    LogCapture log;
    run(deleterOf(MediaDeleter::Path, pathId("\\Full\\")));
    EXPECT_NE(log.text().find("Can not delete path E:\\Full\\ from fyle system - path is not empty"), std::string::npos);
    EXPECT_TRUE(rig.exists("E:\\Full\\unknown.bin"));
    EXPECT_EQ(notices.infos, std::vector<std::string>{"Some items were not removed from filesystem"});

    // Both ids are read before the run, because afterwards the deeper folder has no row to look
    // up.
    const TYInt64 deeper = pathId("\\Gone\\Deeper\\");
    const TYInt64 gone = pathId("\\Gone\\");
    run(deleterOf(MediaDeleter::Path, deeper));
    EXPECT_FALSE(rig.exists("E:\\Gone\\Deeper"));
    EXPECT_EQ(events, std::vector<std::string>{"path " + std::to_string(deeper) + " of " + std::to_string(gone)});
}

TEST_F(MediaDeleterTest, ErasingADriveEmptiesItAndForgetsEverythingBelowItsRoot)
{
    const TYInt64 driveE = rig.db.getDriveId('e');
    for (const char* file : {"E:\\top.mov", "E:\\A\\a.mov", "E:\\A\\B\\b.mov", "E:\\A\\B\\Show.cpl"})
        rig.writeFile(file, "bytes");
    const TYInt64 top = rig.addTake("E:\\top.mov");
    const TYInt64 a = rig.addTake("E:\\A\\a.mov");
    const TYInt64 b = rig.addTake("E:\\A\\B\\b.mov");
    // A take on another drive, which must survive the erasing of E.
    const TYInt64 onC = rig.addTake("C:\\kept.mov");
    TYDbPlaylistInfo show;
    show.name = "Show";
    // The folder's row exists because the take b.mov was added to it just before, so the lookup
    // has to stay after addTake.
    show.path_id = pathId("\\A\\B\\");
    ASSERT_TRUE(rig.db.addPlaylist(show));
    const TYInt64 folderA = pathId("\\A\\");
    const TYInt64 folderB = pathId("\\A\\B\\");

    run(deleterOf(MediaDeleter::Drive, pathId("\\")));

    // The option -A includes hidden files, so the drive's folder must be truly empty.
    EXPECT_EQ(runTool("ls -A " + shellQuote(rig.folder / "E")), "");
    EXPECT_EQ(rig.sqlite("SELECT id FROM takes;"), std::to_string(onC) + "\n");
    // The root folder's row stays, so the erased drive can be used again without being added anew.
    EXPECT_EQ(rig.sqlite("SELECT dirpath FROM paths WHERE drive_id = " + std::to_string(driveE) + ";"), "\\\n");
    EXPECT_EQ(count("playlists"), "0\n");
    // Takes and playlists first, then the folders, deepest first.
    EXPECT_EQ(events, (std::vector<std::string>{"take " + std::to_string(top), "take " + std::to_string(a),
                                                "take " + std::to_string(b), "playlist " + std::to_string(show.id),
                                                "path " + std::to_string(folderB) + " of " + std::to_string(folderA),
                                                "path " + std::to_string(folderA) + " of " + std::to_string(pathId("\\"))}));
    EXPECT_TRUE(notices.infos.empty());
    // The rig's database file lies on C, outside the erased drive.
    EXPECT_TRUE(rig.exists("C:\\tessaray.db"));
}

TEST_F(MediaDeleterTest, NoDiskIsErasedButTheAttachedOneOfTheRootNamed)
{
    rig.writeFile("E:\\A\\a.mov", "bytes");
    rig.addTake("E:\\A\\a.mov");
    // A folder below the root, then the root while another disk is in the bay of E.
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "another disk" : "not the root");
        if (swapped)
            rig.drives.byPosition[1] = MediaTaskRig::drive('e', "OTHER", "DISK-X");
        // The rig counts over all runs, so the count starts again for each round.
        rig.finished = 0;
        notices.errors.clear();
        run(deleterOf(MediaDeleter::Drive, pathId(swapped ? "\\" : "\\A\\")));
        EXPECT_TRUE(rig.exists("E:\\A\\a.mov"));
        EXPECT_EQ(count("takes"), "1\n");
        // The refusal is told to the user as an error and not merely logged.
        EXPECT_EQ(notices.errors, std::vector<std::string>{"Failed to prepare deletion"});
        // A refused task must still report its end once, or whoever waits for it would wait for
        // good.
        EXPECT_EQ(rig.finished, 1);
    }
}

TEST_F(MediaDeleterTest, ACancelStopsBeforeTheNextItemAndTellsWhatStayed)
{
    const TYInt64 driveE = rig.db.getDriveId('e');
    rig.db.addPath("\\Full\\", driveE);
    rig.writeFile("E:\\Full\\unknown.bin", "bytes");
    for (const char* empty : {"\\One\\", "\\Two\\"}) {
        rig.db.addPath(empty, driveE);
        std::filesystem::create_directories(rig.native(std::string("E:") + empty));
    }
    MediaDeleter* deleter = deleterOf(MediaDeleter::Takes);
    // Three folders in a fixed order: one that cannot be removed, one that can, and one that the
    // cancel must leave alone.
    deleter->paths = {pathId("\\Full\\"), pathId("\\One\\"), pathId("\\Two\\")};
    // On the task's thread right after the second folder: as a cancel arriving between steps.
    int reports = 0;
    // A direct connection calls the lambda inside the signal itself, so the cancel takes effect
    // before the third folder is begun. A queued call could arrive too late. The counter is
    // captured by reference and lives on because the test waits in run().
    QObject::connect(deleter, &ProgressReporter::progressChanged, deleter, [&reports, deleter] {
        if (++reports == 2)
            deleter->cancel();
    }, Qt::DirectConnection);

    run(deleter);

    EXPECT_FALSE(rig.exists("E:\\One"));
    EXPECT_TRUE(rig.exists("E:\\Two"));
    EXPECT_EQ(count("paths WHERE dirpath = '\\Two\\'"), "1\n");
    EXPECT_EQ(events.size(), 1u);
    // The folder that stayed on disk is told of by cancel(), not by the end of the list.
    EXPECT_EQ(notices.infos, std::vector<std::string>{"Some files or folders were not removed from filesystem"});
    // A cancelled task also reports its end exactly once.
    EXPECT_EQ(rig.finished, 1);
}

TEST_F(MediaDeleterTest, NothingToDeleteFinishesAtOnce)
{
    rig.db.addPath("\\Empty\\", rig.db.getDriveId('e'));
    // The folder is known but holds no takes, so the list of items comes out empty. There is no
    // step to report progress for, yet the task has to finish.
    run(deleterOf(MediaDeleter::PathTakes, pathId("\\Empty\\")));
    EXPECT_TRUE(rig.progress.empty());
    EXPECT_EQ(rig.finished, 1);
}

} // namespace

#include "MediaDeleterTest.moc"
