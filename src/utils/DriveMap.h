#pragma once
// The drive map: which native folder each drive letter stands for. Stored paths (the clip
// database, templates, deck-control clip names) keep the "E:\folder\clip.mov" form; everything
// that touches the file system turns them into native paths here.
//
// "C:" is the working folder. The letters D to Z are bound in prefs.ini, one key per letter:
// "drive_e=/mnt/media1". A letter without a key is not bound, unless the drive manager has
// bound it to a volume it found mounted.

#include <optional>
#include <string>

// The native folder of `letter` (either case); none for an unbound letter.
std::optional<std::string> driveFolder(char letter);

// The folder of `letter` from the working folder and prefs.ini alone, without found volumes.
std::optional<std::string> configuredDriveFolder(char letter);

// Binds `letter` (D to Z, not bound in prefs.ini) to the mount point of a found volume, or
// releases it; the drive manager keeps these as volumes come and go.
void bindVolumeLetter(char letter, const std::string& mountPoint);
void releaseVolumeLetter(char letter);

// The native form of a stored path: a bound drive letter becomes its folder, and every "\"
// a "/". A path without a drive letter, or with an unbound one, keeps its text with "/"
// separators.
std::string nativePath(std::string path);

// The stored form of a native path: the drive whose folder holds it most closely, then the rest
// with "\" separators ("C:\1\input1\clip.mov"); a drive's own folder is its root ("E:\"). A
// path already stored, or in no drive's folder, is given back as it is.
std::string storedPath(const std::string& path);
