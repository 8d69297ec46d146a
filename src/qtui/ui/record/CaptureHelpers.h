#pragma once
// Small pieces the record side of a channel shares: the time-left and data-rate texts of the
// record displays, the prefs.ini switch that logs each take's tape id, a stored path in the
// file system's form, and the test that a target path is free.

#include <QString>

#include <cstdint>
#include <string>

// "1h", "1h01m", "10h" from one hour on (minutes shown only when not 0), "0min" to "59min" below.
QString durationText(uint32_t seconds);

// "23.8 mb/sec": bytes per second in units of 1048576, one decimal.
QString dataRateText(float bytesPerSecond);

// The prefs.ini switch "take_inc_log" (no channel suffix) is 1.
bool takeIncLogEnabled();

// A stored path ("E:\News\take.mov") as the file system takes it, through the drive map.
std::string hostPath(std::string path);

// The file system reports the UTF-8 path as a file or a folder.
bool fileExists(const std::string& path);
