#pragma once
// Host facts that decide defaults, tables and layouts. They are read once from the
// machine; tests set them so that no result depends on the machine a test runs on.

#include <string>

enum class HardwareFamily { VL, VJ, KJ };

// The number of logical processors recorded at start-up.
int logicalProcessorCount();
// Replaces the recorded count (tests; a machine profile). 0 restores the machine's own count.
void overrideLogicalProcessorCount(int count);

// The processor's model name as the system reports it ("" when it does not).
const std::string& processorName();

// VL: 8 logical processors; VJ: 24, 32, 40 or 48; KJ: any other count.
HardwareFamily hardwareFamily();
const char* hardwareFamilyName(HardwareFamily family); // "VL", "VJ", "KJ"
bool isVlOrVjHardware();
