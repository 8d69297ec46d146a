/*
 * Resolves an ID in two steps: a direct lookup by stored file name, then, for a usable plain ID, a
 * scan of the takes on the drives that have a letter.
 */
#include "library/TakeOfClipId.h"

#include "utils/PathHelpers.h"

#include <strings.h>

#include <vector>

namespace {

bool namesTake(const TYDbTakeInfo& take, const std::string& id)
{
    return strcasecmp(take.name.c_str(), id.c_str()) == 0 ||
           strcasecmp(getFileName(take.name, true).c_str(), id.c_str()) == 0;
}

} // namespace

bool findTakeOfClipId(TessarayDriveDB& db, const std::string& id, TYDbTakeInfo& take)
{
    if (db.findTakeByFile(id, take, false))
        return true;
    if (!isUsableClipId(id))
        return false;
    std::vector<TYDbDriveInfo> drives;
    if (!db.getDrives(drives))
        return false;
    // While this is false, the id in `take` is not that of a match and must not be compared.
    bool found = false;
    for (const TYDbDriveInfo& drive : drives) {
        std::vector<TYDbTakeInfo> takes;
        // A drive that fails here is passed over; the search goes on with the next.
        if (!db.getDriveLetter(drive.id) || !db.getTakesOnDrive(takes, drive.id))
            continue;
        for (const TYDbTakeInfo& candidate : takes) {
            // Ids grow with each new row: the highest is the latest take of the name.
            if (namesTake(candidate, id) && (!found || candidate.id > take.id)) {
                take = candidate;
                found = true;
            }
        }
    }
    return found;
}
