#pragma once
// The number of encoder slots a channel's project gets, by the hardware configuration
// ("syscfg"), the machine's logical processors and whether the channel is a wide one (stereo,
// 4K or camera raw).

#include "utils/ProjectMachineFacts.h"

#include <cstddef>
#include <string>

size_t encodersPerChannel(bool wideChannel, const std::string& syscfg, int logicalProcessors);

// What a channel's project depends on in the machine, as far as the channel can see it: the
// hardware configuration and the logical processors.
ProjectMachineFacts channelMachineFacts();
