#pragma once
// One row of the take list: the take's clip-database record and the time its media file was
// last modified when the row was made (null when the database could not name the file).

#include "utils/TYDbTakeInfo.h"

#include <QDateTime>

struct TakeItem {
    TYDbTakeInfo info;
    QDateTime modified;
};
