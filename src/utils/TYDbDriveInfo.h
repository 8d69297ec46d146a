#pragma once
// One row of the clip database's drives table.

#include <cstdint>
#include <string>

struct TYDbDriveInfo {
    int64_t id = 0;
    std::string label;
    std::string serial;  // the drive's identity text
    std::string dirpath; // letter and colon: "E:"
};
