/*
 * Turns takes, their thumbnails and metadata into calls of numbered statements and back. Values
 * are bound by position, so each list must follow the parameter order of its statement, and the
 * clipdb readers turn result rows into records. Saving a take settles its id, under which its
 * metadata is then stored.
 */
#include "library/TessarayDriveDB.h"

#include "base/TessarayDbg.h"
#include "library/ClipDatabaseRows.h"
#include "utils/PathHelpers.h"

#include <QBuffer>
#include <QByteArray>

bool TessarayDriveDB::open(const std::string& path, const std::string& connectionName, bool createOrUpgrade)
{
    return TessarayDatabase::open(path, connectionName, createOrUpgrade) && assignModeToProjects();
}

bool TessarayDriveDB::getTake(TYInt64 takeId, TYDbTakeInfo& take)
{
    return queryFirst(60, {qlonglong(takeId)}, clipdb::readTakes, take);
}

bool TessarayDriveDB::findTake(TYInt64 pathId, const std::string& name, TYDbTakeInfo& take, bool withMeta)
{
    if (!queryFirst(57, {qlonglong(pathId), clipdb::text(name)}, clipdb::readTakes, take))
        return false;
    // A take that was found counts as found even when its metadata cannot be read.
    if (withMeta)
        getMeta(take.id, take.metadata);
    return true;
}

bool TessarayDriveDB::saveTake(TYDbTakeInfo& take, bool withMeta)
{
    TYDbTakeInfo stored;
    QVariantList values = clipdb::takeValues(take);
    // The id is tried first, then the folder and name, so a record without a valid id updates its
    // file's row rather than adding a second: if no row has id 0 but folder 7 holds the name under
    // id 42, row 42 is updated and the record's id becomes 42.
    if (getTake(take.id, stored) || findTake(take.path_id, take.name, stored, false)) {
        values.push_back(qlonglong(stored.id));
        if (!query(58, values))
            return false;
        take.id = stored.id;
    } else {
        TSY_LOG("DriveDB: Adding clip %s to the DB", take.name.c_str());
        if (!query(54, values))
            return false;
        // The last id is kept per thread, so an insert by another thread cannot get in between.
        take.id = lastInsertId();
    }
    if (withMeta) {
        // Inside a caller's transaction the entries join it and the caller commits; otherwise one
        // is begun here, so that they are written together. Stored entries whose names are not in
        // the map stay as they are.
        const bool began = !inTransaction() && beginTransaction();
        for (const auto& [name, value] : take.metadata)
            setMeta(take.id, name, value);
        if (began)
            commitTransaction();
    }
    return true;
}

bool TessarayDriveDB::getTakes(std::vector<TYDbTakeInfo>& takes, TYInt64 pathId)
{
    return query(52, {qlonglong(pathId)}, clipdb::readTakes, &takes);
}

bool TessarayDriveDB::getTakeIds(std::vector<TYInt64>& ids, TYInt64 pathId)
{
    return query(53, {qlonglong(pathId)}, clipdb::readInt64List, &ids);
}

bool TessarayDriveDB::getTakesOnDrive(std::vector<TYDbTakeInfo>& takes, TYInt64 driveId)
{
    return query(51, {qlonglong(driveId)}, clipdb::readTakes, &takes);
}

bool TessarayDriveDB::splitStoredFile(const std::string& file, TYInt64& driveId, std::string& folder,
                                      std::string& name)
{
    std::string path = file;
    trimString(path);
    const std::string letter = ::getDriveLetter(path);
    // A path with no drive letter, or a letter without a positive drive id, fails before folder
    // and name are set.
    driveId = letter.empty() ? 0 : getDriveId(letter[0]);
    if (driveId <= 0)
        return false;
    folder = getDirectory(path, true);
    // The folder is looked up with its closing separator: D:\Tapes becomes D:\Tapes\, and an empty
    // folder a single backslash.
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/'))
        folder += '\\';
    name = getFileName(path);
    return true;
}

bool TessarayDriveDB::findTakeByFile(const std::string& file, TYDbTakeInfo& take, bool withMeta)
{
    TYInt64 driveId = 0;
    std::string folder;
    std::string name;
    if (!splitStoredFile(file, driveId, folder, name) ||
        !queryFirst(61, {qlonglong(driveId), clipdb::text(folder), clipdb::text(name)}, clipdb::readTakes, take))
        return false;
    if (withMeta)
        getMeta(take.id, take.metadata);
    return true;
}

bool TessarayDriveDB::getTakeFullName(TYInt64 takeId, std::string& fullName)
{
    return query(64, {qlonglong(takeId)}, clipdb::readString, &fullName);
}

bool TessarayDriveDB::deleteTake(TYInt64 takeId) { return query(59, {qlonglong(takeId)}); }

bool TessarayDriveDB::deleteTakesOnDrive(TYInt64 driveId) { return query(62, {qlonglong(driveId)}); }

bool TessarayDriveDB::getThumbnail(TYDbThumbnailInfo& info)
{
    return query(66, {qlonglong(info.take_id)}, clipdb::readThumbnail, &info);
}

bool TessarayDriveDB::setThumbnail(const TYDbThumbnailInfo& info)
{
    // A null image leaves the array empty, and that is what gets bound.
    QByteArray png;
    if (!info.image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        info.image.save(&buffer, "PNG");
    }
    return query(67, {qlonglong(info.take_id), png});
}

bool TessarayDriveDB::deleteThumbnail(TYInt64 takeId) { return query(68, {qlonglong(takeId)}); }

bool TessarayDriveDB::deleteThumbnailsOnDrive(TYInt64 driveId) { return query(69, {qlonglong(driveId)}); }

bool TessarayDriveDB::setMeta(TYInt64 takeId, const std::string& name, const QVariant& value)
{
    std::map<std::string, QVariant> existing;
    // The lookup chooses between update and insert, whose parameter orders differ.
    if (!query(74, {qlonglong(takeId), clipdb::text(name)}, clipdb::readMeta, &existing))
        return false;
    if (!existing.empty())
        return query(73, {value, clipdb::text(name), qlonglong(takeId)});
    return query(72, {clipdb::text(name), value, qlonglong(takeId)});
}

bool TessarayDriveDB::getMeta(TYInt64 takeId, std::map<std::string, QVariant>& meta)
{
    // Cleared first so that a failed query does not leave another take's entries behind.
    meta.clear();
    return query(71, {qlonglong(takeId)}, clipdb::readMeta, &meta);
}

std::unique_ptr<TessarayDriveDB> createDriveDB()
{
    return std::make_unique<TessarayDriveDB>();
}
