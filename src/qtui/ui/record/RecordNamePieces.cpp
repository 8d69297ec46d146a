/*
 * Assembles the folder and file name templates for a recording from one of two sources.
 * templateNamePieces draws on the settings through directoryTemplate and then cuts the drive off
 * override folders, while customNamePieces splits a single text. Nothing is stored between calls.
 */
#include "qtui/ui/record/RecordNamePieces.h"

#include "capture/RecordParams.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/NameTemplateSettings.h"
#include "utils/PathHelpers.h"

namespace {

std::string withoutDrive(std::string path) { return normalizePath(path, {.stripDrive = true}); }

} // namespace

std::string directoryTemplate(const NameTemplateSettings& names, const DriveAssignmentSettings& drives, bool primary)
{
    if (primary)
        return drives.overridePrimaryPath() ? drives.primaryPath().toStdString()
                                            : names.text(NameTemplateSettings::PrimaryPath);
    return drives.overrideSecondaryPath() ? drives.secondaryPath().toStdString()
                                          : names.text(NameTemplateSettings::SecondaryPath);
}

RecordNamePieces templateNamePieces(const NameTemplateSettings& names, const DriveAssignmentSettings& drives,
                                    const std::string& enteredFileName)
{
    RecordNamePieces pieces;
    pieces.primaryDirectory = directoryTemplate(names, drives, true);
    // Only an override folder loses its drive here; a folder from the name template passes through
    // exactly as it was stored.
    if (drives.overridePrimaryPath())
        pieces.primaryDirectory = withoutDrive(pieces.primaryDirectory);
    pieces.secondaryDirectory = directoryTemplate(names, drives, false);
    if (drives.overrideSecondaryPath())
        pieces.secondaryDirectory = withoutDrive(pieces.secondaryDirectory);
    pieces.name = names.text(NameTemplateSettings::FileName);
    if (pieces.name.empty())
        pieces.name = enteredFileName;
    return pieces;
}

RecordNamePieces customNamePieces(const std::string& customFileName)
{
    std::string text = customFileName;
    trimString(text);
    RecordNamePieces pieces;
    pieces.primaryDirectory = getDirectory(text, true);
    // A custom name carries one folder, so primary and secondary files get the same one.
    pieces.secondaryDirectory = pieces.primaryDirectory;
    pieces.name = getFileName(text, true);
    if (pieces.name.empty()) {
        // The fallback takes the whole trimmed text, not just its last component, and drops
        // separators at its end.
        pieces.name = text;
        normalizePath(pieces.name, {.stripTrailingSeparators = true});
    }
    return pieces;
}

std::string recordFileSuffix(bool primary, int32_t writeMode, int64_t primaryDrive, int64_t secondaryDrive)
{
    // Both files would otherwise get the same name on one drive; the primary never gets a suffix.
    return !primary && writeMode == TsyWriteMode::Redundant && primaryDrive == secondaryDrive ? "(copy)" : "";
}
