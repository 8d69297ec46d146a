#pragma once
// Overrides that a record or segment-break command carries for the take it starts: texts by
// key (file names by encoder index, or an edit-list segment's column texts), a clip name, a
// duration, a drive per encoder and a tape name.

#include "utils/PathHelpers.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <map>
#include <string>

struct RecOverrides {
    std::map<int, std::string> entries;
    std::string name;
    bool hasDuration = false;
    TessarayTimecodeValue duration{};
    std::map<int64_t, std::string> drivePaths; // encoder index -> folder that replaces the slot's drive
    std::string tapeName;

    bool hasContent() const { return !entries.empty() || !name.empty() || hasDuration || !drivePaths.empty() || !tapeName.empty(); }

    // Whether the overrides give encoder `index`'s files a name they can stand under.
    bool namesFile(int index) const
    {
        const auto found = entries.find(index);
        if (found == entries.end())
            return false;
        std::string name = found->second;
        trimString(name);
        return !name.empty() && isUsableClipId(name);
    }

    // The folder the overrides choose for encoder `index`, or nullptr when they choose none.
    const std::string* driveFor(int64_t index) const
    {
        const auto found = drivePaths.find(index);
        return found == drivePaths.end() || found->second.empty() ? nullptr : &found->second;
    }
};
