#pragma once
// Questions about the machine that decide which optional encoder qualities are offered (some
// workstation configurations encode H.264 beyond standard definition on the processor, and
// some have a GPU for the CUDA encoders) and which encoders a project has.

#include "utils/EncoderQualityTable.h"
#include "utils/ProjectMachineFacts.h"

#include <string>

class VideoIOManager;

// 8 logical processors, at least two video devices, and the first a DeckLink card.
bool isVlb(const VideoIOManager& devices);
// 8 logical processors and the first video device a Bluefish card of model 4.
bool isVl3g(const VideoIOManager& devices);
bool isCpu6700K(const std::string& processorName);
// No CUDA encoder is built on this platform.
bool isCudaH264Supported();

// The answers the quality table is built with; the H.264 questions are asked in order and the
// first true answer ends the asking.
QualityMachineFacts qualityMachineFacts(const VideoIOManager& devices, const std::string& processorName);

// The facts a project is built with in hardware mode `syscfg`. No GPU list is kept on this
// platform, so the known GPU configuration never holds.
ProjectMachineFacts projectMachineFacts(const VideoIOManager& devices, const std::string& syscfg);
