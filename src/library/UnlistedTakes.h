#pragma once
// The take files whose rows the clip database refused while they were recorded (its file system
// full, its file read-only or locked), listed beside the database one stored path a line. The
// record side keeps such rows and writes them once the database takes them again; a program that
// ends before that leaves them listed, and the next start scans the listed files into the
// database as the media scanner does, which gives each its row with the frames its file holds.

#include <string>
#include <vector>

class QThread;
class TessarayDriveDB;

// "<path>.unlisted", the list beside the database at `path`.
std::string unlistedTakesName(const std::string& databasePath);

// Adds `files` to the list beside `db` and drops the listed files that have a row in `db` or are
// gone; an empty list leaves no file. False, logged, when the list cannot be written.
bool listUnlistedTakes(TessarayDriveDB& db, const std::vector<std::string>& files);

// The stored paths listed; none when there is no list.
std::vector<std::string> readUnlistedTakes(const std::string& listFile);

// At start: scans the files listed beside `db` into it on a media scanner's thread of its own, and
// then lists again those that still have no row. The scan's thread, which deletes itself once the
// scan is over; null when the list is empty.
QThread* scanUnlistedTakes(const TessarayDriveDB& db);
