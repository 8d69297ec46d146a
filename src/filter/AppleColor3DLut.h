#pragma once
// A 3D LUT from an "in"/"values" text file: a header whose "in" line gives the entry count E, a
// "values" line, then one line an entry (an index, then three 16-bit values, stored last value
// first). Only the 16-bit table is built, for the layout-free processors (type 0); the grid size
// is the whole cube root of E (the largest N with N^3 <= E). Nothing is applied to pictures.
//
// The file is refused, with its reason logged and no table kept, when it cannot be opened, has
// no "in" line, declares fewer than 8 or more than 256^3 entries, is too short to hold the
// entries it declares (checked before the table is made), or holds fewer entries than it
// declares. Entries past E are ignored.

#include "filter/Lut3DBase.h"

#include <cstdint>
#include <string>

class AppleColor3DLut final : public Lut3DBase {
public:
    AppleColor3DLut(const std::string& path, LutProcessingType type);

    bool apply(const LutImage&, int32_t) override { return false; }

    // The largest N with N^3 <= entries, so that the table always holds the whole grid.
    static int32_t gridSizeFor(int64_t entries);

private:
    bool load(const std::string& path);
};
