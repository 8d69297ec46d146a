/*
 * Saves take rows under one global lock and holds refused ones in memory in the order they were
 * refused. A write first discards the kept row of the same path, then retries the others, then
 * saves its own row, so older rows reach the database first.
 */
#include "capture/TakeRows.h"

#include "base/TessarayDbg.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The clip-database calls of all write managers, and the rows kept.
std::mutex g_databaseLock;
std::vector<TakeRow> g_keptRows;

std::string trimmed(std::string path)
{
    trimString(path);
    return path;
}

// The folder id found here stays in the row, so a later try of a kept copy skips the path lookup.
TakeRowWrite saveRow(TessarayTakeDatabase& database, TakeRow& row)
{
    TYDbTakeInfo& take = row.take;
    if (take.path_id <= 0) {
        const std::string stored = database.storedPath(trimmed(row.path));
        const char letter = stored.size() > 1 && stored[1] == ':' ? stored[0] : 0;
        const int64_t driveId = database.getDriveId(letter);
        // Without a drive letter a retry could not help. A stored path starting with "D:" whose
        // drive gets no id counts as refused instead and is kept.
        if (driveId <= 0 && letter == 0)
            return TakeRowWrite::OnNoDrive;
        const int64_t pathId = driveId > 0 ? database.addPath(stored, driveId) : 0;
        if (pathId <= 0)
            return TakeRowWrite::Kept;
        take.path_id = pathId;
    }
    // A thumbnail failure keeps the whole row, so the retry saves the take again too.
    const bool saved =
        database.saveTake(take) && (row.thumbnail.isNull() || database.setThumbnail(take.id, row.thumbnail));
    return saved ? TakeRowWrite::Written : TakeRowWrite::Kept;
}

void retryKeptRows(TessarayTakeDatabase& database)
{
    const auto written = std::remove_if(g_keptRows.begin(), g_keptRows.end(), [&](TakeRow& kept) {
        if (saveRow(database, kept) != TakeRowWrite::Written)
            return false;
        TSY_LOG("The clip database took the row of %s, which it refused before", kept.path.c_str());
        return true;
    });
    g_keptRows.erase(written, g_keptRows.end());
}

// Passes the complete current list, which is empty once the last kept row is written.
void listKeptRows(TessarayTakeDatabase& database)
{
    std::vector<std::string> files;
    for (const TakeRow& kept : g_keptRows)
        files.push_back(database.storedPath(trimmed(kept.path)));
    database.listTakesWithoutRow(files);
}

} // namespace

TakeRowWrite writeTakeRow(TessarayTakeDatabase& database, TakeRow& row)
{
    std::lock_guard hold(g_databaseLock);
    // Counted before the erase: if the only kept row is replaced by one that is written, the count
    // goes from 1 to 0 and the list is passed again.
    const size_t keptBefore = g_keptRows.size();
    // A row kept before for the file is older than this one.
    g_keptRows.erase(std::remove_if(g_keptRows.begin(), g_keptRows.end(),
                                    [&](const TakeRow& kept) { return kept.path == row.path; }),
                     g_keptRows.end());
    retryKeptRows(database);
    const TakeRowWrite written = saveRow(database, row);
    if (written == TakeRowWrite::Kept)
        g_keptRows.push_back(row);
    if (written == TakeRowWrite::Kept || g_keptRows.size() != keptBefore)
        listKeptRows(database);
    return written;
}

void handOverKeptTakeRows(TessarayTakeDatabase* database)
{
    std::lock_guard hold(g_databaseLock);
    if (database && !g_keptRows.empty()) {
        retryKeptRows(*database);
        listKeptRows(*database);
    }
    // Cleared even without a database, so no row is carried over to a later system.
    g_keptRows.clear();
}
