#pragma once
// One folder row of the clip-database browser: the path row's id, the folder's name (the last
// component of its full name, UTF-8) and its times in the file system when it was listed.

#include "utils/TYInt64.h"

#include <QDateTime>

#include <string>

struct PathEntry {
    TYInt64 id = 0;
    std::string name;
    QDateTime dateCreated;
    QDateTime dateModified;
};
