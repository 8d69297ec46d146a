#include "library/ClipDatabasePurge.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Builds the new file with every remembered project; false when it cannot be opened or a
// project cannot be written (each project is tried, so the log names every failure).
bool buildWithProjects(TessarayDriveDB& db, const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!db.open(path)) {
        db.restoreProjects(); // forgets the list
        return false;
    }
    const bool restored = db.restoreProjects();
    db.close();
    return restored;
}

} // namespace

bool purgeClipDatabase(TessarayDriveDB& db)
{
    const std::string path = db.path();
    if (path.empty() || !db.loadAllProjects()) {
        TSY_LOG("Clip database purge: the projects cannot be read, nothing is purged");
        return false;
    }
    TSY_LOG("Clip database purge: rebuilding %s", path.c_str());
    db.close();
    const std::string fresh = path + ".new";
    std::error_code error;
    bool purged = buildWithProjects(db, fresh);
    if (purged)
        std::filesystem::rename(fresh, path, error);
    if (!purged || error) {
        TSY_LOG("Clip database purge: the new database %s could not be built (%s); %s is kept", fresh.c_str(),
                error ? error.message().c_str() : "projects not written", path.c_str());
        std::filesystem::remove(fresh, error);
        purged = false;
    }
    if (!db.open(path))
        TSY_LOG("Clip database purge: %s does not open again", path.c_str());
    return purged;
}
