#pragma once
// The card library's video modes in one table: id, the name log lines show, and our resolution
// and rate codes (-1 where we have none). The conversions both ways and the names read it.

#include "utils/MediaCodes.h"

#include <cstdint>
#include <span>

struct BluefishVideoModeRow {
    uint32_t id;
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    bool segmented; // progressive segmented frame
};

std::span<const BluefishVideoModeRow> bluefishVideoModes();
// Null for an id outside the table.
const BluefishVideoModeRow* findBluefishVideoMode(uint32_t id);
