#pragma once
// The report of all drives that start-up writes to the log after the first rebuild of the drive
// list: one block per drive with its root path, label or network share, bay position, bus and
// disk model, flags and, for a mounted volume, its serial number, file system and sizes.

#include "system/TYDriveInfo.h"

#include <string>
#include <vector>

// The report's lines, in order, ending with the closing rule.
std::vector<std::string> driveReportLines(const std::vector<TYDriveInfo>& drives);
// Writes driveReportLines to the log, one entry per line.
void logDriveReport(const std::vector<TYDriveInfo>& drives);
