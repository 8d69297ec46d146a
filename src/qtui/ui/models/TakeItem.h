#pragma once
// One row of the take list: the take's clip-database record, the time its media file was last
// modified when the row was made (null when the database could not name the file), and whether
// the database held a thumbnail of it then.

#include "utils/TYDbTakeInfo.h"

#include <QDateTime>

struct TakeItem {
    TYDbTakeInfo info;
    QDateTime modified;
    bool hasThumbnail = false;
};
