// A clip database that cannot be opened ends the start with a non-zero exit status and a line on
// standard error, rather than a window that vanishes: a damaged file (garbage, a database cut
// short) is set aside as "tessaray.db.bad", so that the next start makes a new one; a file that
// is only out of reach (a folder of that name, a database another program holds locked) stays
// where it is, untouched.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct UnopenableDatabase {
    const char* name;
    void (*prepare)(const TempFolder& folder);
    bool setAside;
};

// A database of three pages cut after its first: its schema names pages the file lacks.
void writeCutShortDatabase(const TempFolder& folder)
{
    const std::string database = shellQuote(folder / "tessaray.db");
    ASSERT_EQ(runQuietly("sqlite3 " + database + " \"CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(6000))\""), 0);
    std::filesystem::resize_file(folder / "tessaray.db", 4096);
}

const UnopenableDatabase kUnopenable[] = {
    {"garbage", [](const TempFolder& folder) { std::ofstream(folder / "tessaray.db") << std::string(5000, 'x'); }, true},
    {"cut short", writeCutShortDatabase, true},
    {"a folder", [](const TempFolder& folder) { std::filesystem::create_directory(folder / "tessaray.db"); }, false},
};

// Runs the probe to quit in `folder` on the offscreen platform, while a Python program holds the
// clip database locked when `locked`; the probe's wait status, its standard error in
// "stderr.txt".
int startInFolder(const TempFolder& folder, bool locked)
{
    if (!locked)
        return runProbe(TSY_APPLICATION_PROBE, "", folder.path(), {"quit"}).status;
    const std::string script =
        "import os, sqlite3, subprocess, sys\n"
        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "c.execute('CREATE TABLE IF NOT EXISTS t (x)')\n"
        "c.execute('BEGIN EXCLUSIVE')\n"
        "with open(sys.argv[4], 'a') as errors:\n"
        "    print(subprocess.run([sys.argv[2], sys.argv[3], 'quit'], stderr=errors,\n"
        "                         env=dict(os.environ, QT_QPA_PLATFORM='offscreen')).returncode)\n";
    int status = 0;
    const std::string code = runTool(std::string(TSY_PYTHON3) + " -c " + shellQuote(script) + " " +
                                         shellQuote(folder / "tessaray.db") + " " + TSY_APPLICATION_PROBE + " " +
                                         shellQuote(folder.path()) + " " + shellQuote(folder / "stderr.txt"),
                                     &status);
    return status == 0 ? std::stoi(code) << 8 : -1;
}

} // namespace

TEST(Application, EndsWithAnErrorOnAClipDatabaseItCannotOpenAndSetsADamagedOneAside)
{
    for (const UnopenableDatabase& database : kUnopenable) {
        SCOPED_TRACE(database.name);
        TempFolder folder;
        database.prepare(folder);
        const std::string before = std::filesystem::is_regular_file(folder / "tessaray.db")
                                       ? readFileText(folder / "tessaray.db")
                                       : std::string();
        const int status = startInFolder(folder, false);
        const std::string errors = readFileText(folder / "stderr.txt");
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << errors;
        EXPECT_NE(WEXITSTATUS(status), 0) << errors;
        EXPECT_NE(errors.find("Clip database tessaray.db cannot be opened"), std::string::npos) << errors;
        EXPECT_NE(probeLogText(folder).find("Clip database tessaray.db cannot be opened"), std::string::npos);
        if (!database.setAside) {
            EXPECT_TRUE(std::filesystem::is_directory(folder / "tessaray.db"));
            EXPECT_FALSE(std::filesystem::exists(folder / "tessaray.db.bad"));
            continue;
        }
        EXPECT_NE(errors.find("set aside as tessaray.db.bad"), std::string::npos) << errors;
        EXPECT_TRUE(readFileText(folder / "tessaray.db.bad") == before);
        EXPECT_FALSE(std::filesystem::exists(folder / "tessaray.db"));

        // The next start makes a new database and runs.
        std::filesystem::remove(folder / "stderr.txt");
        const int again = startInFolder(folder, false);
        ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << again << "\n" << readFileText(folder / "stderr.txt");
        EXPECT_EQ(runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " 'PRAGMA integrity_check'"), "ok\n");
        EXPECT_TRUE(readFileText(folder / "tessaray.db.bad") == before);
    }
}

TEST(Application, EndsWithAnErrorOnALockedClipDatabaseAndLeavesIt)
{
    TempFolder folder;
    const int status = startInFolder(folder, true);
    const std::string errors = readFileText(folder / "stderr.txt");
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << errors;
    EXPECT_NE(WEXITSTATUS(status), 0) << errors;
    EXPECT_NE(errors.find("Clip database tessaray.db cannot be opened"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "tessaray.db.bad"));
    EXPECT_EQ(runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " 'SELECT COUNT(*) FROM t'"), "0\n");
}
