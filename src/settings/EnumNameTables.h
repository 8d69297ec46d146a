#pragma once
// The name tables of every enumeration that the settings store by name. They are empty until
// initEnumNameTables has run during start-up and only read afterwards, from any thread.

#include "settings/EnumNameTable.h"

#include <span>

// Input, channel and drive codes.
extern EnumNameTable videoInputNames;
extern EnumNameTable resolutionNames;
extern EnumNameTable frameRateNames;
extern EnumNameTable pixelFormatNames;
extern EnumNameTable audioInputNames;
extern EnumNameTable syncSourceNames;
extern EnumNameTable analogAudioDeviceNames;
extern EnumNameTable frameDropBehaviorNames;
extern EnumNameTable output444Names;
extern EnumNameTable audioRoutingSourceNames;
extern EnumNameTable writeModeNames;
extern EnumNameTable driveBayNames; // eight rows exist on VJ machines only

// Encoder codes.
extern EnumNameTable codecNames;
extern EnumNameTable qualityNames;
extern EnumNameTable wrapperNames;
extern EnumNameTable segmentRecordModeNames;
extern EnumNameTable xmlModeNames;
extern EnumNameTable kmlModeNames;
extern EnumNameTable encodedFrameSizeNames;
extern EnumNameTable recordModeNames;
extern EnumNameTable captionsModeNames;

// Automation and deck codes.
extern EnumNameTable timecodeSourceNames;
extern EnumNameTable recordTriggerNames;
extern EnumNameTable deviceSourceNames;
extern EnumNameTable genTimecodeTypeNames;
extern EnumNameTable genTimecodeSourceNames;
extern EnumNameTable remoteModeNames;

// Fills every table from its rows. Start-up calls it once, after the processor count is
// known (it decides the VJ-only drive bays) and before any settings are read; calling it
// again refills the tables from scratch.
void initEnumNameTables();

// One row of a table as data.
struct EnumNameLiteral {
    const char* name;
    int32_t value;
};

// Refills `table` with `rows`, in order (a repeated name or value keeps the first row).
void fillEnumNameTable(EnumNameTable& table, std::span<const EnumNameLiteral> rows);

// The fillers of each group of tables, called by initEnumNameTables.
void initInputEnumNames();
void initEncoderEnumNames();
void initAutomationEnumNames();
