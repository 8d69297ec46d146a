/*
 * Moves a damaged clip database out of the way by renaming: the main file goes first and alone
 * decides the result, and its SQLite companion files follow as far as they can.
 */
#include "library/ClipDatabaseSetAside.h"

#include "base/TessarayDbg.h"

#include <filesystem>
#include <system_error>

std::string setAsideDatabaseName(const std::string& path) { return path + ".bad"; }

bool setAsideDatabase(const std::string& path)
{
    const std::string setAside = setAsideDatabaseName(path);
    std::error_code error;
    std::filesystem::rename(path, setAside, error);
    if (error) {
        TSY_LOG("Clip database %s cannot be set aside as %s: %s", path.c_str(), setAside.c_str(),
                error.message().c_str());
        return false;
    }
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        // Done even when there is no new companion to move: one left by an earlier set-aside would
        // otherwise be paired with this database.
        std::filesystem::remove(setAside + companion, ignored);
        if (std::filesystem::exists(path + companion, ignored))
            std::filesystem::rename(path + companion, setAside + companion, ignored);
    }
    TSY_LOG("Clip database %s is damaged and was set aside as %s", path.c_str(), setAside.c_str());
    return true;
}
