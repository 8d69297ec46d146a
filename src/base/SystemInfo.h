#pragma once
// Host facts that decide defaults, tables and layouts. They are read once from the
// machine; tests set them so that no result depends on the machine a test runs on.

#include <optional>
#include <string>
#include <vector>

enum class HardwareFamily { VL, VJ, KJ };

// The number of logical processors recorded at start-up.
int logicalProcessorCount();
// Replaces the recorded count (tests; a machine profile). 0 restores the machine's own count.
void overrideLogicalProcessorCount(int count);

// The processor's model name as the system reports it ("" when it does not).
const std::string& processorName();
// Replaces the name (tests); an empty name restores the machine's own.
void overrideProcessorName(const std::string& name);

// The processor models some workstation configurations are known by, each a case-sensitive
// part of the processor name.
bool isE5_2650Cpu(); // "E5-2650" or "E5-2623"
bool isE5_2670Cpu(); // "E5-2670"
bool isE5_2690Cpu(); // "E5-2690" or "E5-2687"
bool is6700KCpu();   // "6700K"

// VL: 8 logical processors; VJ: 24, 32, 40 or 48; KJ: any other count.
HardwareFamily hardwareFamilyOf(int logicalProcessors);
HardwareFamily hardwareFamily();
const char* hardwareFamilyName(HardwareFamily family); // "VL", "VJ", "KJ"
bool isVlMachine();
bool isVjMachine();
bool isVlOrVjHardware();

// The model code of a GPU by its name: the first of "GTX 750" 2, "GT 710" 1, "GTX 970" 4,
// "GTX 980" 5, "GTX 1080" 7, "GTX 760" 3, "Quadro K4200", "Quadro M4000" and "Quadro P4000" 8
// that the name holds (case-sensitive), else 0.
int gpuModelCode(const std::string& gpuName);
// One code per GPU whose name the GPU driver gives, in device order; empty without the driver.
const std::vector<int>& gpuModels();
// Replaces the list (tests); none restores the machine's own.
void overrideGpuModels(std::optional<std::vector<int>> models);

// The GPU encode contexts the system made for the H.264 encoder (none without a GPU driver).
// The system sets it once it has made them; tests set it too.
int cudaContextSlotCount();
void setCudaContextSlotCount(int count);

// The machine's IPv4 addresses in dotted form, interface by interface, without the loopback
// ones: the host name of a Linux machine often resolves to a loopback address alone, which
// names nothing another machine can reach.
std::vector<std::string> localIpv4Addresses();
