/*
 * Describes the clip database as constant data and turns its tables into SQL text. The column
 * arrays feed one table list, whose entries columnListText renders as column definitions; the
 * statements sit in one numbered array, which findStatement searches and from which
 * creationStatements cuts the indexes. Column order ties it all together: SELECT *, the positional
 * INSERTs and the row readers depend on it, so a column cannot move without a change to each of
 * them. No state changes here at run time.
 */
#include "library/ClipDatabaseSchema.h"

#include <array>

namespace clipdb {
namespace {

// Together these make the column SQLite's rowid, which fills itself when NULL is inserted and
// never hands out the id of a deleted row again, so a stale id cannot come to mean another record.
constexpr uint32_t kId = kPrimaryKey | kAutoIncrement;

constexpr Column integer(const char* name) { return {name, ValueKind::Int64, 0, 1}; }
// The length only shapes the declaration, as in TEXT(255); SQLite does not cut or refuse longer
// text.
constexpr Column text(const char* name, int length) { return {name, ValueKind::Text, 0, length}; }
constexpr Column idColumn() { return {"id", ValueKind::Int64, kId, 1}; }

// A drive's row is looked up by serial and dirpath together; serial holds whatever identity the
// drive could offer, not just a disk's serial number.
constexpr std::array kDrives{idColumn(), text("label", 255), text("serial", 255), text("dirpath", 255)};
// idx is the sort key of the project list. It comes last, so a query that selects only id, name
// and mode still fits the same row reader.
constexpr std::array kProjects{idColumn(), text("name", 255), text("mode", 255), integer("idx")};
// dirpath is the whole path from the drive's root with a backslash at both ends, such as
// \Clips\Day1\, so joining it to the drive's dirpath and a file name needs no separator.
// parent_path_id is 0 for the root folder.
constexpr std::array kPaths{idColumn(), text("dirpath", 255), integer("drive_id"), integer("parent_path_id")};
// New columns only ever go at the end: an older file gains them there.
constexpr std::array kTakes{
    idColumn(),           text("name", 255),      integer("path_id"),          text("uuid", 2048),
    integer("proj_id"),   integer("takeNumber"),  text("tapeId", 64),          integer("codec"),
    integer("quality"),   integer("resolution"),  integer("inputSource"),      integer("audioSource"),
    integer("timecodeSource"), integer("fps"),    integer("masterProxy"),      integer("primaryRedundant"),
    integer("interlaced"), integer("dropframe"),  integer("startTimecodeFrames"), integer("durationFrames"),
    integer("audioChannels"), integer("timecodeType"), integer("channelNumber"), integer("wrapper"),
    integer("videoChannels"), integer("endTimecodeFrames"), integer("hasTimecode"), integer("pixelFormat"),
    integer("inFrames"),  integer("outFrames")};
// No id column here: take_id is the key, and the unique index thumbnail_takeid is what makes
// REPLACE swap a take's picture rather than add a second row.
constexpr std::array kThumbnails{integer("take_id"), Column{"image", ValueKind::Bytes, 0, 1}};
// Named values belong to a take through take_id. The purge statements look here to decide which
// takes outlive the absence of their drive.
constexpr std::array kMeta{idColumn(), text("name", 255), text("value", 2048), integer("take_id")};
constexpr std::array kPlaylists{idColumn(),          integer("path_id"),     text("name", 255),
                                integer("fps"),       integer("resolution"), integer("pixelFormat"),
                                integer("dropTimecode"), integer("duration")};
constexpr std::array kPlaylistClips{idColumn(),         integer("playlist_id"), integer("take_id"),
                                    integer("markerA"), integer("markerB"),     integer("position")};

constexpr std::array kTables{
    Table{"drives", kDrives},         Table{"projects", kProjects}, Table{"paths", kPaths},
    Table{"takes", kTakes},           Table{"thumbnails", kThumbnails}, Table{"meta", kMeta},
    Table{"playlists", kPlaylists},   Table{"playlist_clips", kPlaylistClips}};

// A take's 29 columns after its id, in table order, as the insert and the update bind them.
#define TSY_TAKE_VALUES "?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,?26,?27,?28,?29"
// Each number is the field's place in kTakeFields: name, field 1, takes ?1 and outFrames, field
// 29, takes ?29. The row's id follows as ?30, so a new column shifts that number as well.
#define TSY_TAKE_SETS                                                                                   \
    "name=?1,path_id=?2,uuid=?3,proj_id=?4,takeNumber=?5,tapeId=?6,codec=?7,quality=?8,resolution=?9,"  \
    "inputSource=?10,audioSource=?11,timecodeSource=?12,fps=?13,masterProxy=?14,primaryRedundant=?15,"  \
    "interlaced=?16,dropframe=?17,startTimecodeFrames=?18,durationFrames=?19,audioChannels=?20,"        \
    "timecodeType=?21,channelNumber=?22,wrapper=?23,videoChannels=?24,endTimecodeFrames=?25,"           \
    "hasTimecode=?26,pixelFormat=?27,inFrames=?28,outFrames=?29"
// Written out with the table name because paths, which these queries join, has an id column too.
// The order must stay that of the takes table, since the rows are read by position.
#define TSY_TAKE_COLUMNS                                                                                \
    "takes.id,takes.name,takes.path_id,takes.uuid,takes.proj_id,takes.takeNumber,takes.tapeId,"          \
    "takes.codec,takes.quality,takes.resolution,takes.inputSource,takes.audioSource,"                   \
    "takes.timecodeSource,takes.fps,takes.masterProxy,takes.primaryRedundant,takes.interlaced,"         \
    "takes.dropframe,takes.startTimecodeFrames,takes.durationFrames,takes.audioChannels,"               \
    "takes.timecodeType,takes.channelNumber,takes.wrapper,takes.videoChannels,"                         \
    "takes.endTimecodeFrames,takes.hasTimecode,takes.pixelFormat,takes.inFrames,takes.outFrames"
// The same for playlists joined to paths, in the order readPlaylists expects.
#define TSY_PLAYLIST_COLUMNS                                                                            \
    "playlists.id,playlists.path_id,playlists.name,playlists.fps,playlists.resolution,"                 \
    "playlists.pixelFormat,playlists.dropTimecode,playlists.duration"

// Ids are fixed names with gaps between them, so callers do not depend on an entry's place. INSERT
// passes NULL for the id to have SQLite assign it and gives the other values by position, so a new
// column needs a new placeholder here. The IS NOT NULL tests inside NOT IN matter: a single NULL
// in the list keeps NOT IN from ever being true, and 47, 62 and 69 would then find no row.
// Thumbnails (69) are found through takes, and takes (62) through paths, so a purge must run 69,
// then 62, then 45.
constexpr Statement kStatements[] = {
    {1, "CREATE INDEX IF NOT EXISTS takes_proj_id ON takes (proj_id)", kRunAtCreation},
    {2, "CREATE INDEX IF NOT EXISTS takes_name ON takes (name)", kRunAtCreation},
    {3, "CREATE INDEX IF NOT EXISTS takes_pathid ON takes (path_id)", kRunAtCreation},
    {4, "CREATE UNIQUE INDEX IF NOT EXISTS takes_name_pathid ON takes (name,path_id)", kRunAtCreation},
    {5, "CREATE INDEX IF NOT EXISTS takes_uuid ON takes (uuid)", kRunAtCreation},
    {6, "CREATE INDEX IF NOT EXISTS drives_serial ON drives (serial)", kRunAtCreation},
    {7, "CREATE UNIQUE INDEX IF NOT EXISTS projects_name ON projects (name,mode)", kRunAtCreation},
    {8, "CREATE INDEX IF NOT EXISTS meta_takeid ON meta (take_id)", kRunAtCreation},
    {9, "CREATE UNIQUE INDEX IF NOT EXISTS path_drives ON paths (drive_id,dirpath)", kRunAtCreation},
    {10, "CREATE UNIQUE INDEX IF NOT EXISTS thumbnail_takeid ON thumbnails (take_id)", kRunAtCreation},
    {11, "CREATE UNIQUE INDEX IF NOT EXISTS playlist_name ON playlists (name)", kRunAtCreation},
    {12, "CREATE UNIQUE INDEX IF NOT EXISTS playlist_clips_id ON playlist_clips (id)", kRunAtCreation},
    {13, "SELECT * FROM projects WHERE mode=?1 ORDER BY idx", 0},
    {14, "SELECT * FROM projects WHERE id=?1 AND mode=?2", 0},
    {15, "INSERT INTO projects VALUES (NULL,?1,?2,?3)", 0},
    {17, "SELECT id FROM projects WHERE name=?1 AND mode=?2", 0},
    {18, "UPDATE projects SET name=?1,idx=?2 WHERE id=?3 AND mode=?4", 0},
    {20, "DELETE FROM projects WHERE id=?1 AND mode=?2", 0},
    {21, "SELECT MAX(idx) FROM projects WHERE mode=?1", 0},
    {22, "UPDATE projects SET mode=?1 WHERE mode IS NULL", 0},
    {23, "SELECT id,name,mode FROM projects", 0},
    {24, "SELECT * FROM drives", 0},
    {25, "SELECT id FROM drives", 0},
    {26, "INSERT INTO drives VALUES (NULL,?1,?2,?3)", 0},
    {28, "SELECT * FROM drives WHERE serial=?1 AND dirpath=?2", 0},
    {29, "SELECT * FROM drives WHERE id=?1", 0},
    {30, "UPDATE drives SET label=?1,serial=?2,dirpath=?3 WHERE id=?4", 0},
    {33, "SELECT drives.id,drives.label,drives.serial,drives.dirpath FROM drives JOIN paths ON "
         "paths.drive_id=drives.id WHERE paths.id=?1", 0},
    {36, "SELECT * FROM paths WHERE parent_path_id=?1 AND drive_id=?2", 0},
    {37, "SELECT id FROM paths WHERE parent_path_id=?1 AND drive_id=?2", 0},
    {38, "INSERT INTO paths VALUES (NULL,?1,?2,?3)", 0},
    {39, "UPDATE paths SET dirpath=?1,drive_id=?2,parent_path_id=?3 WHERE id=?4", 0},
    {40, "SELECT id FROM paths WHERE lower(dirpath)=lower(?1) AND drive_id=?2", 0},
    {41, "SELECT * FROM paths WHERE id=?1", 0},
    {42, "SELECT drives.dirpath||paths.dirpath FROM paths JOIN drives ON drives.id=paths.drive_id "
         "WHERE paths.id=?1", 0},
    {44, "DELETE FROM paths WHERE id=?1", 0},
    // A purge keeps the folders that still hold a take, at any depth below them.
    {45, "DELETE FROM paths WHERE drive_id=?1 AND dirpath<>'\\' AND NOT EXISTS (SELECT 1 FROM takes JOIN "
         "paths AS held ON held.id=takes.path_id WHERE held.drive_id=?2 AND "
         "substr(held.dirpath,1,length(paths.dirpath))=paths.dirpath)", 0},
    {47, "SELECT * FROM paths WHERE drive_id=?1 AND id NOT IN (SELECT path_id FROM takes WHERE path_id "
         "IS NOT NULL) AND id NOT IN (SELECT path_id FROM playlists WHERE path_id IS NOT NULL) AND id NOT "
         "IN (SELECT parent_path_id FROM paths WHERE parent_path_id IS NOT NULL)", 0},
    {48, "SELECT SUM(n) FROM (SELECT COUNT(*) AS n FROM takes WHERE path_id=?1 UNION SELECT COUNT(*) "
         "FROM playlists WHERE path_id=?2 UNION SELECT COUNT(*) FROM paths WHERE parent_path_id=?3)", 0},
    {49, "SELECT * FROM paths WHERE drive_id=(SELECT drive_id FROM paths WHERE id=?1) AND dirpath LIKE "
         "(SELECT dirpath FROM paths WHERE id=?2)||'%'", 0},
    {51, "SELECT " TSY_TAKE_COLUMNS " FROM takes JOIN paths ON paths.id=takes.path_id WHERE "
         "paths.drive_id=?1", 0},
    {52, "SELECT * FROM takes WHERE path_id=?1", 0},
    {53, "SELECT id FROM takes WHERE path_id=?1", 0},
    {54, "INSERT INTO takes VALUES (NULL," TSY_TAKE_VALUES ")", 0},
    {57, "SELECT * FROM takes WHERE path_id=?1 AND name=?2", 0},
    {58, "UPDATE takes SET " TSY_TAKE_SETS " WHERE id=?30", 0},
    {59, "DELETE FROM takes WHERE id=?1", 0},
    {60, "SELECT * FROM takes WHERE id=?1", 0},
    {61, "SELECT " TSY_TAKE_COLUMNS " FROM takes JOIN paths ON paths.id=takes.path_id WHERE "
         "paths.drive_id=?1 AND paths.dirpath=?2 AND takes.name=?3", 0},
    // A purge keeps the takes that carry named values, so that they are there again, by file,
    // when their drive comes back.
    {62, "DELETE FROM takes WHERE path_id IN (SELECT id FROM paths WHERE drive_id=?1) AND id NOT IN (SELECT "
         "take_id FROM meta WHERE take_id IS NOT NULL)", 0},
    {63, "SELECT COUNT(takeNumber) FROM takes WHERE proj_id=?1", 0},
    {64, "SELECT drives.dirpath||paths.dirpath||takes.name FROM takes JOIN paths ON "
         "paths.id=takes.path_id JOIN drives ON drives.id=paths.drive_id WHERE takes.id=?1", 0},
    {66, "SELECT image FROM thumbnails WHERE take_id=?1", 0},
    {67, "REPLACE INTO thumbnails VALUES (?1,?2)", 0},
    {68, "DELETE FROM thumbnails WHERE take_id=?1", 0},
    {69, "DELETE FROM thumbnails WHERE take_id IN (SELECT takes.id FROM takes JOIN paths ON "
         "paths.id=takes.path_id WHERE paths.drive_id=?1 AND takes.id NOT IN (SELECT take_id FROM meta WHERE "
         "take_id IS NOT NULL))", 0},
    {71, "SELECT * FROM meta WHERE take_id=?1", 0},
    {72, "INSERT INTO meta VALUES (NULL,?1,?2,?3)", 0},
    {73, "UPDATE meta SET value=?1 WHERE name=?2 AND take_id=?3", 0},
    {74, "SELECT * FROM meta WHERE take_id=?1 AND name=?2", 0},
    {77, "SELECT * FROM playlists WHERE name=?1", 0},
    {78, "INSERT INTO playlists VALUES (NULL,?1,?2,?3,?4,?5,?6,?7)", 0},
    {80, "SELECT drives.dirpath||paths.dirpath||playlists.name||'.cpl' FROM playlists JOIN paths ON "
         "paths.id=playlists.path_id JOIN drives ON drives.id=paths.drive_id WHERE playlists.id=?1", 0},
    {81, "SELECT " TSY_PLAYLIST_COLUMNS " FROM playlists JOIN paths ON paths.id=playlists.path_id WHERE "
         "paths.drive_id=?1 AND paths.dirpath=?2 AND playlists.name=?3", 0},
    {82, "SELECT * FROM playlists WHERE path_id=?1", 0},
    {83, "SELECT id FROM playlists WHERE path_id=?1", 0},
    {84, "UPDATE playlists SET path_id=?1,name=?2,fps=?3,resolution=?4,pixelFormat=?5,dropTimecode=?6,"
         "duration=?7 WHERE id=?8", 0},
    {85, "DELETE FROM playlists WHERE id=?1", 0},
};

// The index statements are the first 12 entries of the array, and this count, not the
// kRunAtCreation flag, selects them. A new index belongs right after entry 12, with the count
// raised to 13.
constexpr size_t kIndexStatements = 12;

} // namespace

std::span<const Table> tables() { return kTables; }

// The IF NOT EXISTS in each of them lets them run again on a file that already has the indexes.
std::span<const Statement> creationStatements() { return std::span(kStatements).first(kIndexStatements); }

// Searches by id and not by array index, because the ids skip numbers: 15 is followed by 17. The
// pointer leads into the constant array, so it stays valid and must not be freed.
const Statement* findStatement(int id)
{
    for (const Statement& statement : kStatements) {
        if (statement.id == id)
            return &statement;
    }
    return nullptr;
}

std::string columnTypeText(const Column& column)
{
    std::string type;
    // The key flags count for Int64 columns alone; on another kind they are ignored.
    switch (column.kind) {
    case ValueKind::Int64:
        type = "INTEGER";
        // Order matters: SQLite accepts AUTOINCREMENT only after PRIMARY KEY, and the type must be
        // exactly INTEGER, with no length, for the column to become the rowid.
        if (column.flags & kPrimaryKey)
            type += " PRIMARY KEY";
        if (column.flags & kAutoIncrement)
            type += " AUTOINCREMENT";
        break;
    case ValueKind::Real: type = "REAL"; break;
    case ValueKind::Text: type = "TEXT"; break;
    case ValueKind::Bytes: type = "BLOB"; break;
    }
    // A length of 1 means none is declared: image stays BLOB, while a text of 255 becomes
    // TEXT(255).
    if (column.length > 1) {
        type += '(';
        type += std::to_string(column.length);
        type += ')';
    }
    return type;
}

std::string columnListText(const Table& table)
{
    std::string list;
    for (const Column& column : table.columns) {
        // The comma goes before each column but the first, so the text never ends in one; a table
        // without columns gives an empty text.
        if (!list.empty())
            list += ",";
        list += std::string(column.name) + " " + columnTypeText(column);
    }
    return list;
}

} // namespace clipdb
