#pragma once
// The row readers of the clip database's statements and the values a record binds: each turns
// the rows of an executed query into records (or a number or text), reading the columns by
// position in the order the layout stores them.

#include "library/TessarayDatabase.h"
#include "utils/TYDbDriveInfo.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYDbProjectInfo.h"
#include "utils/TYDbTakeInfo.h"

#include <QVariantList>

#include <cstdint>
#include <string>
#include <vector>

namespace clipdb {

// First row, column 0, into an int64_t / a std::string; false when there is no row.
bool readInt64(QSqlQuery& query, void* value);
bool readString(QSqlQuery& query, void* text);
// Column 0 of every row appended to a std::vector<int64_t>.
bool readInt64List(QSqlQuery& query, void* list);
// Every row appended to a std::vector<TYDbDriveInfo> / std::vector<TYDbPathInfo>.
bool readDrives(QSqlQuery& query, void* list);
bool readPaths(QSqlQuery& query, void* list);
// Every row appended to a std::vector<TYDbProjectInfo> / std::vector<TYDbPlaylistInfo>; a row
// of fewer columns leaves the rest at their defaults, and a playlist's settings that only its
// file holds keep theirs.
bool readProjects(QSqlQuery& query, void* list);
bool readPlaylists(QSqlQuery& query, void* list);
// Every row appended to a std::vector<TYDbTakeInfo>, metadata left empty.
bool readTakes(QSqlQuery& query, void* list);
// Every row into a std::map<std::string, QVariant> by name; of two rows of one name the first stays.
bool readMeta(QSqlQuery& query, void* map);
// First row, column 0, decoded as PNG into a TYDbThumbnailInfo's image (left as it was when the
// bytes are no picture); false when there is no row.
bool readThumbnail(QSqlQuery& query, void* info);

// A stored text as a bound value: the record's UTF-8 bytes.
inline QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// A take's 29 values after its id, in table order, as the insert and the update bind them.
QVariantList takeValues(const TYDbTakeInfo& take);

// A playlist's seven stored values after its id, as the insert and the update bind them.
QVariantList playlistValues(const TYDbPlaylistInfo& playlist);

} // namespace clipdb
