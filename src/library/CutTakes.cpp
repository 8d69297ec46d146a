/*
 * Walks the takes of the stored drives, rescans the files behind those with a duration of 0 frames
 * and saves what the scanner counts. mendCutTakes chooses the takes and logs the outcome, while
 * mendTakeDuration mends a single one. A take that cannot be mended keeps 0 in its row, so the
 * next run tries it again.
 */
#include "library/CutTakes.h"

#include "base/TessarayDbg.h"
#include "library/FileScanResult.h"
#include "library/FileScannerPool.h"
#include "library/TessarayDriveDB.h"
#include "utils/DriveMap.h"

#include <QImage>

#include <vector>

// On RowRefused, `take` already holds the new duration although its row does not; the caller's log
// message relies on that to give the count.
TakeDurationMend mendTakeDuration(TessarayDriveDB& db, TYDbTakeInfo& take, const std::string& file)
{
    FileScanResult result;
    QImage thumbnail;
    if (!FileScannerPool::scanFile(nativePath(file), result, thumbnail, true, nullptr) || !result.found ||
        result.durationFrames == 0)
        return TakeDurationMend::NoFrames;
    take.durationFrames = result.durationFrames;
    // The end timecode is that of the last frame itself, hence the minus one: a start of 100 with
    // 50 frames ends at 149.
    take.endTimecodeFrames = take.startTimecodeFrames + take.durationFrames - 1;
    return db.saveTake(take, false) ? TakeDurationMend::Mended : TakeDurationMend::RowRefused;
}

int mendCutTakes(TessarayDriveDB& db)
{
    std::vector<TYInt64> drives;
    db.getDriveIds(drives);
    int mended = 0;
    for (const TYInt64 drive : drives) {
        std::vector<TYDbTakeInfo> takes;
        db.getTakesOnDrive(takes, drive);
        for (TYDbTakeInfo& take : takes) {
            if (take.durationFrames != 0)
                continue;
            const std::string folder = db.getLivePathName(take.path_id);
            if (folder.empty())
                continue; // the drive is not attached
            const std::string file = folder + take.name;
            const TakeDurationMend mend = mendTakeDuration(db, take, file);
            if (mend == TakeDurationMend::NoFrames) {
                TSY_LOG("Take %s has no frames the scanner can read: its row keeps a duration of 0 frames",
                        file.c_str());
                continue;
            }
            if (mend == TakeDurationMend::RowRefused) {
                TSY_LOG("Take %s was cut short, and its row cannot take its %lld frames", file.c_str(),
                        static_cast<long long>(take.durationFrames));
                continue;
            }
            TSY_LOG("Take %s was cut short: its row now holds the %lld frames its file holds", file.c_str(),
                    static_cast<long long>(take.durationFrames));
            ++mended;
        }
    }
    return mended;
}
