/*
 * Looks the file up first to choose between updating a row and adding one, then saves the record
 * with its folder filled in.
 */
#include "library/TakeOfFile.h"

#include "utils/PathHelpers.h"

bool saveTakeOfFile(TessarayDriveDB& db, const std::string& file, TYDbTakeInfo& take, bool withMeta,
                    TessarayDriveDB::PathCreated created, QObject* context)
{
    std::string path = file;
    trimString(path);
    TYDbTakeInfo known;
    if (db.findTakeByFile(path, known, false)) {
        take.id = known.id;
        take.path_id = known.path_id;
    } else {
        const std::string letter = getDriveLetter(path);
        // A file on no drive the database knows has no folder to be kept under.
        const TYInt64 driveId = letter.empty() ? 0 : db.getDriveId(letter[0]);
        // 0 stands for an unknown drive, so the one check below covers that and a path that could
        // not be added.
        take.path_id = driveId > 0 ? db.addPath(path, driveId, created, context) : 0;
        if (take.path_id <= 0)
            return false;
    }
    return db.saveTake(take, withMeta);
}
