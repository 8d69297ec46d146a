#pragma once
// The encoders a channel records with, by the layout the interface asks for (1, 2, 3, 4 or 8)
// and the hardware mode, and the COM port of a project's first channel.

#include "settings/EncoderDescriptor.h"
#include "utils/ProjectMachineFacts.h"

#include <cstdint>
#include <vector>

// The layout's first row whose condition the machine meets; the generic list of `layout`
// encoders ("encoder1" ... with only the first a master) when none does or the layout has no
// rows of its own.
std::vector<EncoderDescriptor> encoderLayout(unsigned layout, const ProjectMachineFacts& machine);

// "encoder1", "encoder2", ... with short names "E1", "E2", ...; only the first is a master.
std::vector<EncoderDescriptor> genericEncoderLayout(size_t count);

// 9 on machines of 24, 32, 40 or 48 processors, else 5 on a VL3G, else 1 on a VLB, else 2.
uint32_t firstComPort(const ProjectMachineFacts& machine);
