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

// The timecode of a list's text "HH:MM:SS:FF" (";" before the frames for drop frame);
// 00:00:00:00 without drop frame for a text that is not 11 or 12 characters long.
TessarayTimecodeValue editListTimecode(const std::string& text);
// A list's text of a timecode, the numbers as they are, ";" before the frames for drop frame.
std::string editListTimecodeText(const TessarayTimecodeValue& value);

// True for a path ending in ".edl" in any case.
bool isEdlFileName(const std::string& path);
// An EDL file by its name, any other file as a comma-separated list.
bool readEditListFromFile(TessarayEditList& list, const char* path);
// False only when the file cannot be opened or lacks its title and frame-code lines.
// Lines after an event that are not event lines (comments, notes) are skipped.
bool readEditListFromEDLFile(TessarayEditList& list, const std::string& path);
// False only when the file cannot be opened; a line with fewer than two fields ends the list.
bool readEditListFromCSVFile(TessarayEditList& list, const std::string& path);
// As readEditListFromCSVFile, and false also when a line with fewer than two fields ended the
// list before the file's end (blank lines at the end excepted): what followed it was not read,
// so the list is not the file's whole content.
bool readWholeEditListFromCSVFile(TessarayEditList& list, const std::string& path);
// True when the text can be a field of a comma-separated list: it holds no comma and no line
// break, which would shift the fields of its line or split it on reading.
bool isEditListCSVField(const std::string& text);
// Saved atomically: a failed save leaves an earlier file as it was. A column that is no
// comma-separated field (isEditListCSVField) fails the save before anything is written.
bool writeEditListToCSVFile(const TessarayEditList& list, const std::string& path);
