#pragma once
// The clip-database take of a tape the tape creator made: the record the channel prepared
// before the job started, completed from the made file and saved under the file's folder, with
// a black thumbnail.

#include "library/TessarayDriveDB.h"
#include "utils/TYDbTakeInfo.h"

#include <string>

// The tapes' thumbnail: black, 240 by 135, 32-bit RGB.
constexpr int kTapeThumbnailWidth = 240;
constexpr int kTapeThumbnailHeight = 135;

// Opens `file` (stored form) with a reader of the record's wrapping, fills the record's media
// columns, name and timecode frames from it and saves it (see saveTakeOfFile), then stores the
// thumbnail. False when no reader opens the file or the database refuses the row; a thumbnail
// that cannot be stored leaves the take saved.
bool registerTapeTake(TessarayDriveDB& db, const std::string& file, TYDbTakeInfo& take,
                      TessarayDriveDB::PathCreated created = nullptr, QObject* context = nullptr);
