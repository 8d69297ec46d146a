#pragma once
// One file copied for the clip copier, never replacing what is at the destination.

#include <string>

// Copies `source` to `destination` (stored or native paths; the destination's folder exists).
// The copy is made under a temporary name beside the destination and takes its name only when
// complete, so a failed copy (no room, unreadable source) leaves nothing behind. A destination
// that exists already is left as it is. True when the destination then holds the source's
// bytes: copied now, or found identical (also when both name the same file).
bool copyMediaFile(const std::string& source, const std::string& destination);
