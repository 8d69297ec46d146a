#pragma once
// One row of the clip database's paths table: a folder of a drive.

#include <QMetaType>
#include <cstdint>
#include <string>

struct TYDbPathInfo {
    int64_t id = 0;
    std::string dirpath; // "\" for the drive's root, else "\A\B\"
    int64_t drive_id = 0;
    int64_t parent_path_id = 0; // 0 for the root
};
Q_DECLARE_METATYPE(TYDbPathInfo)
