#pragma once
// The first free take number of a recording that starts: the lowest number, from the first
// take number of the first enabled encoder up, for which no file of any enabled encoder
// already exists.

#include "capture/FileNameTemplate.h"

#include <vector>

namespace Capture {

// `enabledSlots` holds the record parameters of the enabled encoder slots in index order.
// The number only grows from slot to slot.
int findTakeNumber(const std::vector<RecordParams>& enabledSlots, const RecFrame& frame, const FrameNaming& naming);

// What the files of one take start with, once its take number is in place: the name without
// its extension (the whole name for the MXF wrappers that append to it).
std::string takeNamePrefix(const std::string& name, int32_t wrapper);

// True when an entry of the prefix's folder has a name that begins with the prefix's last
// component, compared without regard to case. The name is taken as it stands: wildcard
// characters in it ("[", "?", "*") match only themselves.
bool takeFileExists(const std::string& prefix);

} // namespace Capture
