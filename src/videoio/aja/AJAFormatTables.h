#pragma once
// The lookup tables of an AJA card, built once from the set of video formats the card supports:
// program resolution and frame-rate codes to card video formats (progressive and interlaced in
// one table, PsF in another), and back.

#include "videoio/AJACardOwner.h"

#include <cstdint>
#include <map>
#include <set>

struct AJAFormatTables {
    using RateTable = std::map<int32_t, uint32_t>; // frame-rate code -> card video format

    std::map<int32_t, RateTable> formatTable;    // every resolution code of the card, possibly empty
    std::map<int32_t, RateTable> psfFormatTable; // 1080p, 2k, 4k and uhd
    std::map<uint32_t, AJAFormatInfo> formatInfo;

    // Only the formats the classification names are taken; of two that classify alike the lower wins.
    static AJAFormatTables build(const std::set<uint32_t>& supported);
    // The card format of the codes, or 0. PsF is looked up only for 1080p, 2k, 4k and uhd at
    // 23.98, 25 and 30; otherwise the progressive or interlaced table answers.
    uint32_t videoFormat(int32_t resolution, int32_t frameRate, bool psf) const;
};
