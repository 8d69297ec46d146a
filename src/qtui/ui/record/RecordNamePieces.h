#pragma once
// The directory and name templates one encoder's files are made from: the name template's
// folders, or the drive assignment's override folders, and the template's file name (or the
// name the operator typed when the template has none); or all of it from a custom file name
// a record command brings. Also the suffix of a redundant copy on the same drive.

#include <cstdint>
#include <string>

class DriveAssignmentSettings;
class NameTemplateSettings;

struct RecordNamePieces {
    std::string primaryDirectory;
    std::string secondaryDirectory;
    std::string name;
};

// The folder template of the primary (or secondary) files as stored, drive letter included:
// the drive assignment's override folder when it is switched on, else the name template's.
std::string directoryTemplate(const NameTemplateSettings& names, const DriveAssignmentSettings& drives, bool primary);

// The folders without the drive part of an override folder, and the template's file name, or
// `enteredFileName` when the template's is empty.
RecordNamePieces templateNamePieces(const NameTemplateSettings& names, const DriveAssignmentSettings& drives,
                                    const std::string& enteredFileName);

// From a custom file name ("D:\Shoots\Day1\take.mov"): both folders are everything up to its
// last separator without the drive part ("\Shoots\Day1\"), the name its last component without
// the extension ("take"); a text with no name before its extension (".mov") is the name itself.
RecordNamePieces customNamePieces(const std::string& customFileName);

// "(copy)" for the secondary file of a redundant recording whose two drives are the same one,
// else nothing.
std::string recordFileSuffix(bool primary, int32_t writeMode, int64_t primaryDrive, int64_t secondaryDrive);
