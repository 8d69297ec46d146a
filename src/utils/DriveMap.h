#pragma once
// The drive map: which native folder each drive letter stands for. Stored paths (the clip
// database, templates, deck-control clip names) keep the "E:\folder\clip.mov" form; everything
// that touches the file system turns them into native paths here.
//
// "C:" is the working folder. The letters D to Z are bound in prefs.ini, one key per letter:
// "drive_e=/mnt/media1". A letter without a key is not bound.

#include <optional>
#include <string>

// The native folder of `letter` (either case); none for an unbound letter.
std::optional<std::string> driveFolder(char letter);

// The native form of a stored path: a bound drive letter becomes its folder, and every "\"
// a "/". A path without a drive letter, or with an unbound one, keeps its text with "/"
// separators.
std::string nativePath(std::string path);
