// The playlist accessors of the clip database: the rows that mirror the playlist files.
#include "library/TessarayDriveDB.h"

#include "library/ClipDatabaseRows.h"
#include "utils/PathHelpers.h"

bool TessarayDriveDB::findPlaylistByName(const std::string& name, TYDbPlaylistInfo& playlist)
{
    return queryFirst(77, {clipdb::text(name)}, clipdb::readPlaylists, playlist);
}

// A name that is already stored counts as success: no row is added, and the stored row goes into
// known, not into playlist. playlist.id is set only after an insert.
bool TessarayDriveDB::addPlaylist(TYDbPlaylistInfo& playlist)
{
    TYDbPlaylistInfo known;
    if (findPlaylistByName(playlist.name, known))
        return true;
    if (!query(78, clipdb::playlistValues(playlist)))
        return false;
    playlist.id = lastInsertId();
    return true;
}

bool TessarayDriveDB::updatePlaylist(const TYDbPlaylistInfo& playlist)
{
    // The id goes behind the values that addPlaylist also uses, so it has to stay the last value
    // handed to the statement.
    QVariantList values = clipdb::playlistValues(playlist);
    values.push_back(qlonglong(playlist.id));
    return query(84, values);
}

bool TessarayDriveDB::deletePlaylist(TYInt64 playlistId) { return query(85, {qlonglong(playlistId)}); }

bool TessarayDriveDB::getPlaylistFileName(TYInt64 playlistId, std::string& fileName)
{
    return query(80, {qlonglong(playlistId)}, clipdb::readString, &fileName);
}

bool TessarayDriveDB::findPlaylist(const std::string& file, std::vector<TYDbPlaylistInfo>& playlists)
{
    TYInt64 driveId = 0;
    std::string folder;
    std::string name;
    if (!splitStoredFile(file, driveId, folder, name))
        return false;
    // The lookup uses the name without its extension, so it must come off before the query.
    removeFileExtension(name);
    // The caller's list may already hold entries, so a match is told by growth: with 3 entries
    // before and 3 after, the result is false although the query ran.
    const size_t before = playlists.size();
    return query(81, {qlonglong(driveId), clipdb::text(folder), clipdb::text(name)}, clipdb::readPlaylists, &playlists) &&
           playlists.size() > before;
}

bool TessarayDriveDB::getPlaylists(std::vector<TYDbPlaylistInfo>& playlists, TYInt64 pathId)
{
    return query(82, {qlonglong(pathId)}, clipdb::readPlaylists, &playlists);
}

bool TessarayDriveDB::getPlaylistIds(std::vector<TYInt64>& ids, TYInt64 pathId)
{
    return query(83, {qlonglong(pathId)}, clipdb::readInt64List, &ids);
}
