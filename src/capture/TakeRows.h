#pragma once
// The clip-database rows of the takes the write managers record, written one at a time for all
// channels. A row the database refuses (its file system full, its file read-only or locked) is
// kept: every later row write tries the kept rows again first, and the files of the rows still
// kept are listed with the database (TessarayTakeDatabase::listTakesWithoutRow), so that the
// next start adds them from their files when the program ends before the database took them.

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

// Drops the rows kept: they belong to the database of the system installed before (the files of
// those still kept are listed with it).
void forgetKeptTakeRows();
