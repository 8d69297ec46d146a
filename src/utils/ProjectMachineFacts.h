#pragma once
// What a project's encoder set and its channels' COM ports depend on in the machine. The video
// device layer answers it (projectMachineFacts); the settings only read it.

#include <string>

struct ProjectMachineFacts {
    std::string syscfg = "normal"; // the hardware mode
    int logicalProcessors = 0;
    bool vlb = false;  // 8 processors, two or more devices, the first a DeckLink card
    bool vl3g = false; // 8 processors, the first device a two-in two-out Bluefish card
    bool knownGpuConfig = false; // the one known pair of GPUs for H.264 beside two Bluefish cards
    bool masterProxyPairAllowed = true;
};
