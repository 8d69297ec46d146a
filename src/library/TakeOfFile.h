#pragma once
// Saving the take of one media file under the file's own folder of the clip database.

#include "library/TessarayDriveDB.h"
#include "utils/TYDbTakeInfo.h"

#include <string>

// Saves `take` as the take of `file` (stored form, "E:\A\B\clip.mov"; blanks and tabs around it
// are ignored). A take the database already holds for the file lends the record its id and
// folder, so the row is updated; otherwise the record's folder becomes the file's folder on the
// drive of its letter, added with its missing parents (`created` is called for each new row).
// False, with nothing saved, when the file lies on no drive the database knows or a row cannot
// be written.
bool saveTakeOfFile(TessarayDriveDB& db, const std::string& file, TYDbTakeInfo& take, bool withMeta,
                    TessarayDriveDB::PathCreated created = nullptr, QObject* context = nullptr);
