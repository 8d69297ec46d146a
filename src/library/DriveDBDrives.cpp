// The drive and folder accessors of the clip database.
#include "library/TessarayDriveDB.h"

#include "base/TessarayDbg.h"
#include "library/ClipDatabaseRows.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace {

char lower(char letter) { return char(std::tolower(static_cast<unsigned char>(letter))); }

// The stored root of a letter: "E:".
std::string storedRoot(char letter) { return {char(std::toupper(static_cast<unsigned char>(letter))), ':'}; }

// Eight digits padded with zeros plus the end mark fill the nine chars: 0x1a2b gives 00001a2b.
// Stored rows are compared with this text, so its form must not change.
std::string volumeSerialText(uint32_t serial)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", serial);
    return digits;
}

} // namespace

void TessarayDriveDB::setAttachedDrives(const AttachedDrives* drives)
{
    std::lock_guard guard(m_lock);
    m_attached = drives;
}

// Takes the first identity the drive offers: disk serial, then share name, then volume serial,
// then label. The order must stay as it is, because the result is stored as the row's serial and
// looked up again; another choice would no longer find the existing rows.
bool TessarayDriveDB::getDriveIdentity(char letter, std::string& identity) const
{
    identity.clear();
    const auto drive = m_attached ? m_attached->driveByLetter(lower(letter)) : std::nullopt;
    if (!drive)
        return false;
    if (!drive->diskSerial.empty())
        identity = drive->diskSerial;
    else if (!drive->shareName.empty())
        identity = drive->shareName;
    else if (drive->volumeSerial != 0)
        identity = volumeSerialText(drive->volumeSerial);
    else
        identity = drive->label;
    return !identity.empty();
}

// Only a found id is cached, so a letter whose drive has no row yet is looked up afresh at the
// next call. 0 means no attached drive, no identity or no matching row.
TYInt64 TessarayDriveDB::getDriveId(char letter)
{
    {
        std::lock_guard guard(m_lock);
        if (const auto cached = m_driveIds.find(lower(letter)); cached != m_driveIds.end())
            return cached->second;
    }
    // The statement runs outside the lock, which close() takes while it holds the connections.
    std::string identity;
    if (!getDriveIdentity(letter, identity))
        return 0;
    std::vector<TYDbDriveInfo> rows;
    if (!findDrive(identity, storedRoot(letter), rows) || rows.empty())
        return 0;
    std::lock_guard guard(m_lock);
    // A thread that looked the letter up at the same time may have remembered it first.
    return m_driveIds.emplace(lower(letter), rows.front().id).first->second;
}

TYInt64 TessarayDriveDB::getDriveIdByPosition(uint64_t position)
{
    const auto drive = m_attached ? m_attached->driveAtPosition(position) : std::nullopt;
    return drive ? getDriveId(drive->letter) : 0;
}

bool TessarayDriveDB::getDrive(TYInt64 driveId, TYDbDriveInfo& drive)
{
    return queryFirst(29, {qlonglong(driveId)}, clipdb::readDrives, drive);
}

bool TessarayDriveDB::getDrives(std::vector<TYDbDriveInfo>& drives)
{
    drives.clear();
    return query(24, {}, clipdb::readDrives, &drives);
}

bool TessarayDriveDB::getDriveIds(std::vector<TYInt64>& ids)
{
    ids.clear();
    return query(25, {}, clipdb::readInt64List, &ids);
}

// Both must match, so one disk that moves from E: to F: gets a row for each letter.
bool TessarayDriveDB::findDrive(const std::string& serial, const std::string& dirpath, std::vector<TYDbDriveInfo>& drives)
{
    drives.clear();
    return query(28, {clipdb::text(serial), clipdb::text(dirpath)}, clipdb::readDrives, &drives);
}

bool TessarayDriveDB::getDriveForPath(TYInt64 pathId, TYDbDriveInfo& drive)
{
    return queryFirst(33, {qlonglong(pathId)}, clipdb::readDrives, drive);
}

// Finds where a stored drive is attached now, by its identity and not by the root in its row, so
// the letter may differ from the stored one; 0 means not attached.
char TessarayDriveDB::getDriveLetter(TYInt64 driveId)
{
    TYDbDriveInfo row;
    if (!m_attached || !getDrive(driveId, row))
        return 0;
    // A drive known only by its volume label is not matched: labels repeat across disks.
    for (const AttachedDrive& drive : m_attached->drives()) {
        const bool bySerial = !drive.diskSerial.empty() && drive.diskSerial == row.serial;
        // Without the test for an empty serial, a row that has no identity would match any drive
        // without a share name.
        const bool byVolume = !row.serial.empty() &&
                              (volumeSerialText(drive.volumeSerial) == row.serial || drive.shareName == row.serial);
        if (bySerial || byVolume)
            return lower(drive.letter);
    }
    return 0;
}

std::string TessarayDriveDB::getLivePathName(TYInt64 pathId)
{
    TYDbPathInfo path;
    if (!getPath(pathId, path))
        return {};
    const char letter = getDriveLetter(path.drive_id);
    return letter ? std::string{letter, ':'} + path.dirpath : std::string();
}

// Normalizes the caller's dirpath in place, then updates the matching row or inserts a new one;
// either way drive.id is set on success.
bool TessarayDriveDB::saveDrive(TYDbDriveInfo& drive)
{
    std::string root = drive.dirpath;
    trimString(root);
    const std::string letter = ::getDriveLetter(root);
    // Stored in upper case whatever case the caller gives, so getDriveId finds the row.
    drive.dirpath = letter.empty() ? std::string(1, ':') : storedRoot(letter[0]);
    std::vector<TYDbDriveInfo> rows;
    if (!findDrive(drive.serial, drive.dirpath, rows))
        return false;
    if (!rows.empty()) {
        drive.id = rows.front().id;
        return query(30, {clipdb::text(drive.label), clipdb::text(drive.serial), clipdb::text(drive.dirpath), qlonglong(drive.id)});
    }
    if (!query(26, {clipdb::text(drive.label), clipdb::text(drive.serial), clipdb::text(drive.dirpath)}))
        return false;
    // Must be read before the root folder is saved, as that insert produces an id of its own.
    drive.id = lastInsertId();
    TYDbPathInfo rootFolder{0, "\\", drive.id, 0};
    return savePath(rootFolder);
}

bool TessarayDriveDB::saveDriveAtPosition(uint64_t position, TYDbDriveInfo& drive)
{
    const auto attached = m_attached ? m_attached->driveAtPosition(position) : std::nullopt;
    if (!attached)
        return false;
    TYDbDriveInfo row{0, attached->label, {}, attached->rootPath};
    getDriveIdentity(attached->letter, row.serial);
    if (!saveDrive(row))
        return false;
    drive = row;
    return true;
}

void TessarayDriveDB::syncDrives()
{
    if (!m_attached)
        return;
    for (uint64_t position : m_attached->occupiedPositions()) {
        TYDbDriveInfo saved;
        if (!saveDriveAtPosition(position, saved))
            TSY_LOG("Cannot add drive to a database.");
    }
}

void TessarayDriveDB::purgeAbsentDrives()
{
    std::vector<TYInt64> absent;
    if (!getDriveIds(absent))
        return;
    if (m_attached) {
        for (uint64_t position : m_attached->occupiedPositions()) {
            const auto attached = std::find(absent.begin(), absent.end(), getDriveIdByPosition(position));
            if (attached != absent.end())
                absent.erase(attached);
        }
    }
    // Thumbnails go before takes and takes before folders: the first two find their rows through
    // the tables cleared after them, and the last keeps folders that still hold a take. The row in
    // drives stays.
    for (TYInt64 driveId : absent) {
        deleteThumbnailsOnDrive(driveId);
        deleteTakesOnDrive(driveId);
        deletePathsOnDrive(driveId);
    }
}

TYInt64 TessarayDriveDB::getPathId(const std::string& dirpath, TYInt64 driveId)
{
    TYInt64 id = 0;
    query(40, {clipdb::text(dirpath), qlonglong(driveId)}, clipdb::readInt64, &id);
    return id;
}

bool TessarayDriveDB::getPath(TYInt64 pathId, TYDbPathInfo& path)
{
    return queryFirst(41, {qlonglong(pathId)}, clipdb::readPaths, path);
}

// The id decides: a known one updates its row, while 0, which SQLite does not assign here, leads
// to an insert that sets path.id.
bool TessarayDriveDB::savePath(TYDbPathInfo& path)
{
    TYDbPathInfo stored;
    if (getPath(path.id, stored))
        return query(39, {clipdb::text(path.dirpath), qlonglong(path.drive_id), qlonglong(path.parent_path_id), qlonglong(path.id)});
    if (!query(38, {clipdb::text(path.dirpath), qlonglong(path.drive_id), qlonglong(path.parent_path_id)}))
        return false;
    path.id = lastInsertId();
    return true;
}

// Walks down from the root, adds the folders that have no row and returns the id of the deepest
// one. On a failed insert it returns 0, and rows made before that stay. `created` runs only for
// new folders, parents before children.
TYInt64 TessarayDriveDB::addPath(const std::string& path, TYInt64 driveId, PathCreated created, QObject* context)
{
    std::string trimmed = path;
    trimString(trimmed);
    std::vector<std::string> names;
    splitPath(trimmed, names);
    // The empty first name yields the root: with Clips and Day1 after it, `running` becomes \,
    // then \Clips\, then \Clips\Day1\.
    names.insert(names.begin(), std::string());
    std::string running;
    TYInt64 parent = 0;
    for (const std::string& name : names) {
        running += name + "\\";
        TYInt64 id = getPathId(running, driveId);
        if (id == 0) {
            TYDbPathInfo folder{0, running, driveId, parent};
            if (!savePath(folder))
                return 0;
            if (created)
                created(folder, context);
            id = folder.id;
        }
        parent = id;
    }
    return parent;
}

bool TessarayDriveDB::getPathFullName(TYInt64 pathId, std::string& fullName)
{
    return query(42, {qlonglong(pathId)}, clipdb::readString, &fullName);
}

// Appends to `paths` without clearing it, as the other folder lists below do.
bool TessarayDriveDB::getChildPaths(std::vector<TYDbPathInfo>& paths, TYInt64 parentId, TYInt64 driveId)
{
    return query(36, {qlonglong(parentId), qlonglong(driveId)}, clipdb::readPaths, &paths);
}

bool TessarayDriveDB::getChildPathIds(std::vector<TYInt64>& ids, TYInt64 parentId, TYInt64 driveId)
{
    return query(37, {qlonglong(parentId), qlonglong(driveId)}, clipdb::readInt64List, &ids);
}

// The folder itself is among the results, since its dirpath begins with itself.
bool TessarayDriveDB::getSubPaths(TYInt64 pathId, std::vector<TYDbPathInfo>& paths)
{
    return query(49, {qlonglong(pathId), qlonglong(pathId)}, clipdb::readPaths, &paths);
}

// Finds leaf folders only: one that contains just another empty folder is left out until that one
// is deleted.
bool TessarayDriveDB::getEmptyPaths(TYInt64 driveId, std::vector<TYDbPathInfo>& paths)
{
    return query(47, {qlonglong(driveId)}, clipdb::readPaths, &paths);
}

// Only zero or not zero counts here: statement 48 joins its counts with UNION, which merges equal
// ones, so the sum is not a total to display. `empty` is left alone when the query fails.
bool TessarayDriveDB::isPathEmpty(TYInt64 pathId, bool& empty)
{
    TYInt64 count = 0;
    if (!query(48, {qlonglong(pathId), qlonglong(pathId), qlonglong(pathId)}, clipdb::readInt64, &count))
        return false;
    empty = count == 0;
    return true;
}

bool TessarayDriveDB::deletePath(TYInt64 pathId) { return query(44, {qlonglong(pathId)}); }

bool TessarayDriveDB::deletePathsOnDrive(TYInt64 driveId)
{
    return query(45, {qlonglong(driveId), qlonglong(driveId)});
}
