#pragma once
// A take's row is made at its first frame with a duration of 0 frames and gets its duration when
// its file closes. A recording cut short (the program killed, the machine switched off, a full
// disk that stopped one file before the others) leaves that 0 in place while its files hold the
// frames written. At start each such row of an attached drive takes the duration the media
// scanner reads in its file, so that the clip pages, playlists and deck control see the frames.

#include "utils/TYDbTakeInfo.h"

#include <cstdint>
#include <string>

class TessarayDriveDB;

enum class TakeDurationMend {
    Mended,     // the row holds the frames the file holds
    NoFrames,   // the scanner reads no frame in the file; the row is as it was
    RowRefused, // the clip database did not take the row
};

// Gives `take`, the row of the stored `file`, the duration the media scanner reads in the file
// (its end timecode with it) and saves the row.
TakeDurationMend mendTakeDuration(TessarayDriveDB& db, TYDbTakeInfo& take, const std::string& file);

// Mends the rows of the attached drives whose duration is 0 frames; the count mended, each
// logged with the frames found.
int mendCutTakes(TessarayDriveDB& db);
