#pragma once
// A program folder whose drive E: (prefs.ini's "drive_e") is its subfolder "e", with movies in
// "e/Play" entered in the folder's clip database as the program's own takes would be: the
// database is made by the program's clip database code, and drive E: (labelled MEDIA1) and its
// folders "\" (path 1) and "\Play\" (path 2) go in with the takes by the sqlite3 command line.

#include "../../support/QtApplication.h"
#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"
#include "library/TessarayDriveDB.h"

#include <filesystem>
#include <fstream>
#include <string>

// The folder's "e/Play", made empty, where the movies go.
inline std::string makeDriveEPlayFolder(const TempFolder& folder)
{
    std::filesystem::create_directories(folder / "e/Play");
    return folder / "e/Play";
}

// Writes prefs.ini with the drive binding and enters drive E:, its folders and `rows` (SQL
// statements that insert the takes on path 2, and whatever else goes with them). Returns what
// went wrong; empty when the database holds it all.
inline std::string enterDriveEClips(const TempFolder& folder, const std::string& rows)
{
    const std::string here = std::filesystem::canonical(folder.path()).string();
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << here << "/e\n";
    ensureQtApplication();
    {
        TessarayDriveDB tables;
        if (!tables.open(folder / "tessaray.db"))
            return "the clip database was not made";
    }
    const std::string sql =
        "INSERT INTO drives (id, label, serial, dirpath) VALUES (1, 'MEDIA1', 'folder:" + here + "/e', 'E:');"
        "INSERT INTO paths (id, dirpath, drive_id, parent_path_id) VALUES (1, '\\', 1, 0), (2, '\\Play\\', 1, 1);" +
        rows;
    int status = -1;
    // From the folder, where the rows' readfile() finds the files they name.
    const std::string written =
        runTool("cd " + shellQuote(folder.path()) + " && sqlite3 tessaray.db " + shellQuote(sql) + " 2>&1", &status);
    return status == 0 ? std::string() : written;
}
