#pragma once
// The machine facts that decide which optional encoder qualities are offered (some
// workstation configurations encode H.264 beyond standard definition on the processor, and
// some have a GPU for the CUDA encoders) and which encoders a project has.

#include "utils/EncoderQualityTable.h"
#include "utils/MachineFlags.h"
#include "utils/ProjectMachineFacts.h"

#include <string>

class VideoIOManager;

// The answers the quality table is built with.
QualityMachineFacts qualityMachineFacts(const VideoIOManager& devices);

// The facts a project is built with in hardware mode `syscfg`.
ProjectMachineFacts projectMachineFacts(const VideoIOManager& devices, const std::string& syscfg);

// The machine classes of the interface's layouts.
MachineFlags machineFlags(const VideoIOManager& devices);
