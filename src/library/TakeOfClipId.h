#pragma once
// Finding the take a controller names by its clip ID: the stored file name the clip lists give
// ("E:\A\B\clip.mov"), or the plain ID a record command named the take by.

#include "library/TessarayDriveDB.h"
#include "utils/TYDbTakeInfo.h"

#include <string>

// The take of the stored file name `id`; otherwise, for a plain ID, the take on an attached
// drive whose file name, with or without its extension, is the ID (letter case ignored), the
// latest of several. False when there is none.
bool findTakeOfClipId(TessarayDriveDB& db, const std::string& id, TYDbTakeInfo& take);
