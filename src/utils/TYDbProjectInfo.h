#pragma once
// One row of the clip database's projects table: a project of one hardware mode.

#include <cstdint>
#include <string>

struct TYDbProjectInfo {
    int64_t id = 0;
    std::string name;
    std::string mode; // the hardware mode ("syscfg") the project belongs to
    int32_t idx = 0;  // display position within the mode, from 1
};
