#pragma once
// The workstation configurations known to encode H.264 on the GPU: each a GPU list, a number
// of Bluefish444 cards and a processor model, and for some rows processor models that are
// enough on their own.

class VideoIOManager;

// Configurations 1 to 12; false for any other number.
bool isHwConfig(int number, const VideoIOManager& devices);
// Two Quadro GPUs, two Bluefish444 cards and an E5-2690 class processor.
bool isKnownGpuConfig(const VideoIOManager& devices);
// The host of six inputs: configuration 10 (one GTX 980 or 1080, two Bluefish444 cards and an
// E5-2690 class processor, or an E5-2670 processor whatever the rest).
bool isSixInputHost(const VideoIOManager& devices);
// A known configuration holds, and the system has a GPU encode context to give: a processor
// model alone never offers the GPU encoder to a machine that has no GPU to run it on.
bool isCudaH264Supported(const VideoIOManager& devices);
