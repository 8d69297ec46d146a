#pragma once
// The clip database the browsing models are tested on: data/browse.sql run with the sqlite3
// command line into a fresh "tessaray.db" in a working folder of its own (two drives, their
// folders, ten takes, three projects), opened with a list of attached drives the test sets.

#include "library/TessarayDriveDB.h"
#include "utils/Prefs.h"

#include "../support/FakeAttachedDrives.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>

#include <filesystem>
#include <string>
#include <vector>

// The fixture's drive of that letter and disk serial.
inline AttachedDrive browseDrive(char letter, const std::string& serial)
{
    AttachedDrive drive;
    drive.letter = letter;
    drive.rootPath = std::string{letter, ':', '\\'};
    drive.diskSerial = serial;
    return drive;
}

// The texts of one role in every row of a list, top to bottom.
inline std::vector<std::string> roleTexts(const QAbstractItemModel& model, int role)
{
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.push_back(model.index(row, 0).data(role).toString().toStdString());
    return texts;
}

class BrowseDatabase {
public:
    BrowseDatabase()
    {
        writePrefsValue("syscfg", QString("normal"));
        // The drives' folders lie in the working folder, so the takes' files can be made there.
        for (const char* letter : {"e", "f"}) {
            std::filesystem::create_directories(folder / letter);
            writePrefsValue((std::string("drive_") + letter).c_str(), QString::fromStdString(folder / letter));
        }
        attached.byPosition = {{1, browseDrive('e', "WD-1")}, {2, browseDrive('f', "WD-2")}};
        opened = db.open(kClipDatabaseFile);
        db.setAttachedDrives(&attached);
        int status = -1;
        runTool("sqlite3 " + file() + " " + shellQuote(".read " + std::string(TSY_TEST_DATA_DIR) + "/browse.sql") + " 2>&1",
                &status);
        loaded = status == 0;
    }
    // What the sqlite3 command line prints for the query, one row a line.
    std::string sqlite(const std::string& sql) const
    {
        return runTool("sqlite3 " + file() + " " + shellQuote(sql) + " 2>&1");
    }
    std::vector<std::string> sqliteLines(const std::string& sql) const
    {
        std::vector<std::string> lines;
        const std::string out = sqlite(sql);
        size_t begin = 0;
        for (size_t end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1)
            lines.push_back(out.substr(begin, end - begin));
        return lines;
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    FakeAttachedDrives attached;
    TessarayDriveDB db;
    bool opened = false;
    bool loaded = false;

private:
    std::string file() const { return shellQuote(folder / kClipDatabaseFile); }
};
