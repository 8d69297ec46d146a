/*
 * Scans folders of small .cpl files with a real PlaylistScanner and checks the rows it leaves in
 * the database, the signals it emits and their order. A test writes its files through the rig and
 * calls run(), which returns once the task and its thread are gone; then it reads the rows with
 * sqlite3 and the signals from the events list. That list and the rig's progress grow from run to
 * run, so a test clears what it wants to check afresh.
 */
#include "library/PlaylistScanner.h"

#include "MediaTaskRig.h"
#include "settings/EnumNameTables.h"
#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A playlist file as an operator might write it by hand.
std::string playlistText(const std::string& name, const std::string& fields = {})
{
    // The fields go in verbatim between the name and the clips, so they bring their own
    // indentation and line ends; left out, the playlist has just a name and an empty clip list.
    return "<?xml version=\"1.0\"?>\n<tessaray>\n  <playlist>\n    <name>" + name + "</name>\n" + fields +
           "    <clips/>\n  </playlist>\n</tessaray>\n";
}

class PlaylistScannerTest : public ::testing::Test {
protected:
    void SetUp() override { initEnumNameTables(); }
    void run(const std::string& scanPath, const std::function<void(PlaylistScanner*)>& before = {})
    {
        // Not deleted here: the rig waits for the task's destroyed signal, so the pointer is dead
        // once run() returns.
        auto* scanner = new PlaylistScanner(QString::fromStdString(scanPath));
        if (before)
            before(scanner);
        // The receiver lives on the test's thread, so these handlers run there in the order of
        // emission and the list needs no lock.
        rig.run(scanner, [&](QObject& receiver) {
            QObject::connect(scanner, &PlaylistScanner::playlistAdded, &receiver, [this](const TYDbPlaylistInfo& p) {
                events.push_back("playlist " + p.name + " " + std::to_string(p.id));
            });
            QObject::connect(scanner, &PlaylistScanner::pathAdded, &receiver,
                             [this](const TYDbPathInfo& p) { events.push_back("path " + p.dirpath); });
            QObject::connect(scanner, &PlaylistScanner::playlistDeleted, &receiver,
                             [this](TYInt64 id) { events.push_back("playlist deleted " + std::to_string(id)); });
            QObject::connect(scanner, &PlaylistScanner::pathDeleted, &receiver,
                             [this](TYInt64 id, TYInt64) { events.push_back("path deleted " + std::to_string(id)); });
        });
    }
    std::string playlistRows()
    {
        // The columns come separated by | and sorted by full name, so the text doesn't depend on
        // the order of the scan.
        return rig.sqlite("SELECT d.dirpath || p.dirpath || l.name, l.fps, l.resolution, l.dropTimecode, l.duration "
                          "FROM playlists l JOIN paths p ON l.path_id = p.id JOIN drives d ON p.drive_id = d.id "
                          "ORDER BY 1;");
    }

    MediaTaskRig rig;
    std::vector<std::string> events;
};

TEST_F(PlaylistScannerTest, HandWrittenPlaylistFilesBecomeRowsWithTheirFoldersFirst)
{
    rig.writeFile("E:\\Lists\\Show.cpl",
                  playlistText("Show", "    <frame_rate>29.97</frame_rate>\n    <resolution>1080I</resolution>\n"
                                       "    <drop>1</drop>\n    <duration>750</duration>\n"));
    rig.writeFile("E:\\Lists\\Day 2\\Caf\xc3\xa9\\Late.cpl", playlistText("Late"));
    rig.writeFile("E:\\Lists\\notes.txt", "not a playlist");
    // A folder whose name starts with a dot is passed over: Hidden gets no row, event or progress
    // step.
    rig.writeFile("E:\\Lists\\.old\\Hidden.cpl", playlistText("Hidden"));
    // The extension fits but the elements are not closed, so loading fails; that costs a log line,
    // not the scan.
    rig.writeFile("E:\\Lists\\Broken.cpl", "<tessaray><playlist>");

    LogCapture log;
    run("E:\\Lists\\");
    const std::string text = log.text();

    // 29.97 is stored as 3 and 1080I as 4; Late names neither and gets -1 for both, and 0 for drop
    // and duration.
    EXPECT_EQ(playlistRows(), "E:\\Lists\\Day 2\\Caf\xc3\xa9\\Late|-1|-1|0|0\nE:\\Lists\\Show|3|4|1|750\n");
    EXPECT_NE(text.find("PlaylistScanner::scanFile: failed to load playlist from file E:\\Lists\\Broken.cpl"),
              std::string::npos);
    // Show.cpl and Broken.cpl in the folder itself first, then the folders below it.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], "path \\Lists\\");
    EXPECT_EQ(events[1].rfind("playlist Show ", 0), 0u);
    // Day 2 holds no playlist itself, yet its row is made and announced ahead of its child's.
    EXPECT_EQ(events[2], "path \\Lists\\Day 2\\");
    EXPECT_EQ(events[3], "path \\Lists\\Day 2\\Caf\xc3\xa9\\");
    EXPECT_EQ(events[4].rfind("playlist Late ", 0), 0u);
    // Show, Broken and Late count; a file that fails to load still moves the progress on.
    EXPECT_EQ(rig.progress.size(), 3u);
    EXPECT_EQ(rig.finished, 1);
}

TEST_F(PlaylistScannerTest, RowsWhoseFilesAreGoneGoWithTheFoldersLeftEmpty)
{
    rig.writeFile("E:\\Lists\\Keep.cpl", playlistText("Keep"));
    rig.writeFile("E:\\Lists\\Old\\Gone.cpl", playlistText("Gone"));
    rig.writeFile("E:\\Lists\\Old\\Deeper\\Also.cpl", playlistText("Also"));
    run("E:\\Lists\\");
    ASSERT_EQ(rig.sqlite("SELECT count(*) FROM playlists;"), "3\n");
    // Read now, since the second scan deletes rows; the printed ids end in a line feed.
    const std::string oldId = rig.sqlite("SELECT id FROM paths WHERE dirpath = '\\Lists\\Old\\';");
    const std::string deeperId = rig.sqlite("SELECT id FROM paths WHERE dirpath = '\\Lists\\Old\\Deeper\\';");
    std::filesystem::remove_all(rig.native("E:\\Lists\\Old"));
    events.clear();
    rig.progress.clear();

    run("E:\\Lists");

    EXPECT_EQ(playlistRows(), "E:\\Lists\\Keep|-1|-1|0|0\n");
    // A parent comes before its children, so \Lists\Old\ still had its child when it was looked at.
    EXPECT_EQ(rig.sqlite("SELECT dirpath FROM paths WHERE drive_id = " + std::to_string(rig.db.getDriveId('e')) +
                         " ORDER BY 1;"),
              "\\\n\\Lists\\\n\\Lists\\Old\\\n");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].rfind("playlist deleted ", 0), 0u);
    EXPECT_EQ(events[1].rfind("playlist deleted ", 0), 0u);
    EXPECT_EQ(events[2], "path deleted " + deeperId.substr(0, deeperId.size() - 1));
    EXPECT_NE(oldId, deeperId);
    // Keep.cpl was known: counted, not read again.
    EXPECT_EQ(rig.progress.size(), 1u);
}

TEST_F(PlaylistScannerTest, ANameTakenByAnotherFileGetsNoRowAndNoAnnouncement)
{
    rig.writeFile("C:\\Lists\\Show.cpl", playlistText("Show"));
    rig.writeFile("E:\\Lists\\Show.cpl", playlistText("Show"));
    run("C:\\Lists\\");
    events.clear();
    run("E:\\Lists\\");
    // The name is taken across drives: the file on C came first and keeps its row.
    EXPECT_EQ(playlistRows(), "C:\\Lists\\Show|-1|-1|0|0\n");
    EXPECT_TRUE(events.empty());
}

TEST_F(PlaylistScannerTest, ASingleFileIsScannedOnlyWhenItsExtensionIsLowerCaseCpl)
{
    rig.writeFile("E:\\One\\Upper.CPL", playlistText("Upper"));
    rig.writeFile("E:\\One\\Lower.cpl", playlistText("Lower"));
    run("E:\\One\\Upper.CPL");
    run("E:\\One\\Lower.cpl");
    EXPECT_EQ(playlistRows(), "E:\\One\\Lower|-1|-1|0|0\n");
}

TEST_F(PlaylistScannerTest, ACancelDuringTheFilesStopsBeforeTheNextFile)
{
    for (int i = 0; i < 5; ++i)
        rig.writeFile("E:\\Many\\p" + std::to_string(i) + ".cpl", playlistText("p" + std::to_string(i)));
    run("E:\\Many\\", [](PlaylistScanner* scanner) {
        // On the task's thread right after the first file, as a queued cancel arrives between steps.
        QObject::connect(scanner, &ProgressReporter::progressChanged, scanner, [scanner] { scanner->cancel(); },
                         Qt::DirectConnection);
    });
    // The file under way is finished and stored; the four after it get no row.
    EXPECT_EQ(rig.sqlite("SELECT count(*) FROM playlists;"), "1\n");
    EXPECT_EQ(rig.finished, 1);
}

TEST_F(PlaylistScannerTest, AnEmptyPathFinishesAtOnce)
{
    // No progress at all, but finished still comes once and the thread ends.
    run("");
    EXPECT_TRUE(rig.progress.empty());
    EXPECT_EQ(rig.finished, 1);
}

} // namespace
