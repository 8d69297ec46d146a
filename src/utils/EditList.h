#pragma once
// Edit lists: ordered segments of in and out points with optional text columns. They are read
// from CMX-style ".edl" files and read and written as comma-separated lists (".csv", and the
// system's own ".tyl"): one line "in,out,file,proxy" per segment, CR LF line ends, no header.
// The readers append to the list they are given.

#include "utils/TessarayTimecode.h"

#include <QMetaType>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

struct TessarayEDLSegment {
    TessarayTimecodeValue in;
    TessarayTimecodeValue out;
    size_t columnCount = 0;
    std::vector<std::string> columns; // comma-separated lists: 0 file name, 1 proxy file name

    TessarayEDLSegment() = default;
    TessarayEDLSegment(const TessarayTimecodeValue& in, const TessarayTimecodeValue& out, size_t columnCount);

    // A copy of the column, or an empty string past the last one.
    std::string column(size_t index) const;
};
using TessarayEditList = std::deque<TessarayEDLSegment>;

Q_DECLARE_METATYPE(TessarayEDLSegment)
Q_DECLARE_METATYPE(TessarayEditList)

// True for a path ending in ".edl" in any case.
bool isEdlFileName(const std::string& path);
// An EDL file by its name, any other file as a comma-separated list.
bool readEditListFromFile(TessarayEditList& list, const char* path);
// False only when the file cannot be opened or lacks its title and frame-code lines.
// Lines after an event that are not event lines (comments, notes) are skipped.
bool readEditListFromEDLFile(TessarayEditList& list, const std::string& path);
// False only when the file cannot be opened; a line with fewer than two fields ends the list.
bool readEditListFromCSVFile(TessarayEditList& list, const std::string& path);
// Saved atomically: a failed save leaves an earlier file as it was.
bool writeEditListToCSVFile(const TessarayEditList& list, const std::string& path);
