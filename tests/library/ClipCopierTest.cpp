/*
 * Runs ClipCopier against a small drive tree that MediaTaskRig provides and checks the outcome
 * from three sides: the files on disk, the take rows in the database and the signals the copier
 * sent. A test lays down files with put(), registers some of them as takes, creates a copier for a
 * whole source or for chosen takes, and hands it to run(). The signals gather in `added` and
 * `paths`, while the rig counts finishes and progress reports. Files are compared byte for byte
 * and rows are read with SQL, so a wrong copy shows even when the signals look right.
 */
#include "library/ClipCopier.h"

#include "MediaTaskRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

class ClipCopierTest : public ::testing::Test {
protected:
    // A file of noisy bytes, different for every name (or the same as those of `like`).
    void put(const std::string& stored, const std::string& like = {})
    {
        // The bytes follow from the name alone, so two names give different content while a
        // repeated name or a shared `like` gives the same. The size is taken from the seed before
        // the loop changes it and lies between 3000 and 3999 bytes.
        std::string bytes;
        uint32_t seed = uint32_t(std::hash<std::string>{}(like.empty() ? stored : like));
        const size_t size = 3000 + seed % 1000;
        for (size_t i = 0; i < size; ++i) {
            seed = seed * 1664525u + 1013904223u;
            bytes += char(seed >> 24);
        }
        rig.writeFile(stored, bytes);
    }
    bool same(const std::string& a, const std::string& b) const
    {
        // cmp exits with 0 only for identical files; a missing file gives another status, so an
        // absent copy also counts as different.
        return runQuietly("cmp " + shellQuote(rig.native(a)) + " " + shellQuote(rig.native(b))) == 0;
    }
    void run(ClipCopier* copier)
    {
        // The connections are made inside the rig's callback, with its receiver as their context.
        // Both lists only grow, and for a path just the folder is kept, without its drive.
        rig.run(copier, [&](QObject& receiver) {
            QObject::connect(copier, &ClipCopier::takeAdded, &receiver,
                             [this](const TYDbTakeInfo& take) { added.push_back(take); });
            QObject::connect(copier, &ClipCopier::pathAdded, &receiver,
                             [this](const TYDbPathInfo& path) { paths.push_back(path.dirpath); });
        });
    }

    MediaTaskRig rig;
    std::vector<TYDbTakeInfo> added;
    std::vector<std::string> paths;
};

TEST_F(ClipCopierTest, ACopierCancelledBeforeItStartsCopiesNothing)
{
    put("E:\\Day1\\A001.mov");
    rig.addTake("E:\\Day1\\A001.mov");
    ClipCopier* copier = ClipCopier::create("E:", "C:\\Dest");
    // The spy must exist before cancel(), which is expected to report the finish at once, before
    // any run.
    QSignalSpy finished(copier, &ProgressReporter::finished);
    copier->cancel();
    EXPECT_EQ(finished.count(), 1);

    run(copier);

    // The rig's own count covers just what happens from run() on, so 0 here beside the spy's 1
    // means that the finish was reported a single time.
    EXPECT_EQ(rig.finished, 0); // not again
    EXPECT_TRUE(rig.progress.empty());
    EXPECT_FALSE(rig.exists("C:\\Dest"));
    EXPECT_TRUE(added.empty());
}

TEST_F(ClipCopierTest, ADriveCopiesAsATreeThatMatchesItsSourceAndItsTakesAppearAtTheDestination)
{
    const std::vector<std::string> media = {
        "E:\\Project\\Day1\\A001.mov",      "E:\\Project\\Day1\\A001.mov_journal",
        "E:\\Project\\Day1\\A001.xml",      "E:\\Project\\Day1\\A001.kml",
        "E:\\Project\\Day1\\B001\\000001.dpx", "E:\\Project\\Day1\\B001\\000002.dpx",
        "E:\\Project\\Day1\\B001.xml",      "E:\\Project\\Notes\\caf\xc3\xa9 take.mov",
        "E:\\top.mxf",
    };
    for (const std::string& file : media)
        put(file);
    // Never copied: the volume's recycle bin and system folder, and names beginning with a dot.
    for (const char* skipped : {"E:\\$Recycle.Bin\\S-1\\old.mov", "E:\\SYSTEM VOLUME INFORMATION\\x.dat",
                                "E:\\Project\\.cache\\a.bin", "E:\\Project\\.hidden.mov"})
        put(skipped);
    const TYInt64 movTake = rig.addTake("E:\\Project\\Day1\\A001.mov");
    rig.addTake("E:\\Project\\Day1\\B001");
    rig.addTake("E:\\Project\\Notes\\caf\xc3\xa9 take.mov");

    run(ClipCopier::create("E:", "C:\\Copy"));

    EXPECT_EQ(rig.finished, 1);
    for (const std::string& file : media) {
        // substr(3) drops the "E:\" in front: "E:\top.mxf" is looked for as "C:\Copy\top.mxf".
        const std::string copy = "C:\\Copy\\" + file.substr(3);
        EXPECT_TRUE(same(file, copy)) << copy;
    }
    // The full listing also proves absence: one of the skipped files, had it been copied, would
    // add a line.
    EXPECT_EQ(runTool("cd " + shellQuote(rig.native("C:\\Copy")) + " && find . -type f | sort"),
              "./Project/Day1/A001.kml\n./Project/Day1/A001.mov\n./Project/Day1/A001.mov_journal\n"
              "./Project/Day1/A001.xml\n./Project/Day1/B001.xml\n./Project/Day1/B001/000001.dpx\n"
              "./Project/Day1/B001/000002.dpx\n./Project/Notes/caf\xc3\xa9 take.mov\n./top.mxf\n");
    // The source rows are still there, so a copy adds takes beside the old ones and doesn't move
    // them.
    EXPECT_EQ(rig.takeNames(), "C:\\Copy\\Project\\Day1\\A001.mov\nC:\\Copy\\Project\\Day1\\B001\n"
                               "C:\\Copy\\Project\\Notes\\caf\xc3\xa9 take.mov\n"
                               "E:\\Project\\Day1\\A001.mov\nE:\\Project\\Day1\\B001\nE:\\Project\\Notes\\caf\xc3\xa9 take.mov\n");
    // The copy keeps the source take's values, named values and thumbnail.
    EXPECT_EQ(rig.sqlite("SELECT t.durationFrames, m.value, length(th.image) > 0 FROM takes t JOIN paths p ON "
                         "t.path_id = p.id JOIN meta m ON m.take_id = t.id JOIN thumbnails th ON th.take_id = t.id "
                         "WHERE p.dirpath = '\\Copy\\Project\\Day1\\' AND t.name = 'A001.mov';"),
              "25|from the field|1\n");
    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_NE(added.front().id, movTake);
    // The takes register from the last found to the first: the walk visits Notes before Day1, and
    // the folder take B001 is found after A001.mov.
    EXPECT_EQ(paths, (std::vector<std::string>{"\\Copy\\", "\\Copy\\Project\\", "\\Copy\\Project\\Day1\\",
                                               "\\Copy\\Project\\Notes\\"}));
    // Nine files and three takes, one report each.
    ASSERT_EQ(rig.progress.size(), 12u);
    EXPECT_DOUBLE_EQ(rig.progress.back(), 1.0);
}

TEST_F(ClipCopierTest, ChosenTakesCopyWithTheirSideFilesIntoTheDestination)
{
    // Two files here must stay behind: B001.mov_journal, since the take is B001.mxf and the
    // journal carries another extension, and other.mov, which belongs to no chosen take.
    for (const char* file : {"E:\\Day1\\A001.mov", "E:\\Day1\\A001.mov_journal", "E:\\Day1\\A001.xml",
                             "E:\\Day1\\A001.kml", "E:\\Day1\\B001.mxf", "E:\\Day1\\B001.mov_journal",
                             "E:\\Day1\\C001\\f1.dpx", "E:\\Day1\\C001.kml", "E:\\Day1\\other.mov"})
        put(file);
    std::vector<TYDbTakeInfo> takes(3);
    for (size_t i = 0; i < takes.size(); ++i) {
        const TYInt64 id = rig.addTake(std::string("E:\\Day1\\") + std::vector<const char*>{"A001.mov", "B001.mxf", "C001"}[i]);
        // The copier receives complete rows as the database returns them, not just names.
        ASSERT_TRUE(rig.db.getTake(id, takes[i]));
    }

    run(ClipCopier::createForTakes(takes, "C:\\Dest"));

    // Chosen takes land directly in the destination, without their Day1 folder; the folder take
    // C001 keeps its own folder, and its side file goes next to it.
    EXPECT_EQ(runTool("cd " + shellQuote(rig.native("C:\\Dest")) + " && find . -type f | sort"),
              "./A001.kml\n./A001.mov\n./A001.mov_journal\n./A001.xml\n./B001.mxf\n./C001.kml\n./C001/f1.dpx\n");
    EXPECT_TRUE(same("E:\\Day1\\A001.mov_journal", "C:\\Dest\\A001.mov_journal"));
    EXPECT_EQ(rig.sqlite("SELECT t.name FROM takes t JOIN paths p ON t.path_id = p.id WHERE p.dirpath = '\\Dest\\' "
                         "ORDER BY 1;"),
              "A001.mov\nB001.mxf\nC001\n");
    EXPECT_EQ(added.size(), 3u);
}

TEST_F(ClipCopierTest, ADifferentFileAtTheDestinationStaysAndItsTakeIsNotRegisteredThere)
{
    put("E:\\Day1\\A001.mov");
    put("E:\\Day1\\B001.mov");
    rig.addTake("E:\\Day1\\A001.mov");
    rig.addTake("E:\\Day1\\B001.mov");
    // These few bytes can't match the source, which has at least 3000.
    rig.writeFile("C:\\Dest\\Day1\\A001.mov", "someone else's clip");
    put("C:\\Dest\\Day1\\B001.mov", "E:\\Day1\\B001.mov"); // an earlier copy

    // The source is given with a closing backslash here and as "E:" in the tests above; both forms
    // must place Day1 right below the destination.
    run(ClipCopier::create("E:\\", "C:\\Dest"));

    EXPECT_EQ(readFileText(rig.native("C:\\Dest\\Day1\\A001.mov")), "someone else's clip");
    // B001.mov was already there with equal bytes, so it counts as copied and its take is
    // registered. A001.mov differs, and a row for it would point at foreign material.
    EXPECT_EQ(rig.sqlite("SELECT t.name FROM takes t JOIN paths p ON t.path_id = p.id WHERE p.dirpath = "
                         "'\\Dest\\Day1\\';"),
              "B001.mov\n");
    // No partial copy is left beside the file.
    EXPECT_EQ(runTool("ls -A " + shellQuote(rig.native("C:\\Dest\\Day1"))), "A001.mov\nB001.mov\n");
}

TEST_F(ClipCopierTest, ACancelBetweenFilesStopsBeforeTheNextOne)
{
    for (int i = 0; i < 6; ++i)
        put("E:\\Many\\clip" + std::to_string(i) + ".mov");
    rig.addTake("E:\\Many\\clip0.mov");
    ClipCopier* copier = ClipCopier::create("E:\\Many", "C:\\Many");
    // Captured by reference below, which holds because run() ends before this variable goes. It
    // limits the cancel to the first report.
    bool once = false;
    // On the task's thread, right after the first file: as a queued cancel arrives between steps.
    QObject::connect(copier, &ProgressReporter::progressChanged, copier, [&once, copier] {
        if (!once) {
            once = true;
            copier->cancel();
        }
    }, Qt::DirectConnection);

    run(copier);

    EXPECT_EQ(rig.finished, 1);
    // One report for clip0.mov and none for the five files after it.
    EXPECT_EQ(rig.progress.size(), 1u);
    EXPECT_EQ(runTool("ls " + shellQuote(rig.native("C:\\Many"))), "clip0.mov\n");
    // The file of clip0's take did arrive, yet no take was added: registering comes after the
    // copying, and the cancel ended the task before that.
    EXPECT_TRUE(added.empty());
}

} // namespace
