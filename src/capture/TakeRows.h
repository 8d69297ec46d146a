#pragma once
// The clip-database rows of the takes the write managers record, written one at a time for all
// channels. A row the database refuses (its file system full, its file read-only or locked) is
// kept: every later row write tries the kept rows again first, and so does the system's end;
// the files of the rows still kept are listed with the database
// (TessarayTakeDatabase::listTakesWithoutRow), so that the next start adds them from their files.

#include "capture/CaptureSystem.h"
#include "utils/TYDbTakeInfo.h"

#include <QImage>

#include <string>

struct TakeRow {
    std::string path; // the native path of the take's file
    TYDbTakeInfo take;
    QImage thumbnail; // null: the row keeps the thumbnail it has
};

enum class TakeRowWrite {
    Written,
    Kept,     // the database refused it: it is written later
    OnNoDrive // the file lies on no drive, so it can have no row
};

// Writes the row (its folder's row first when it has none yet, then the take and its
// thumbnail), after the rows kept before; the row's id is set. A refused row is kept in place of
// any row kept before for its file, and one written drops that one.
TakeRowWrite writeTakeRow(TessarayTakeDatabase& database, TakeRow& row);

// The system whose database the rows were kept for goes: the kept rows get a last try in
// `database` (none: no try), whose list keeps the files of those it still refuses, and are
// dropped.
void handOverKeptTakeRows(TessarayTakeDatabase* database);
