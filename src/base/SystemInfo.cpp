/*
 * Answers questions about the processor, the GPUs and the network of the host. The processor
 * count, processor name and GPU list are each read on first use and kept in a function's static,
 * and an override, when set, is returned in their place. The machine family and the processor
 * model checks go through those overridable getters, so an override changes them too. The context
 * slot count is merely stored here for others to read, while the network addresses are read afresh
 * on each call.
 */
#include "base/SystemInfo.h"

#include "base/TessarayDbg.h"

#include <arpa/inet.h>
#include <atomic>
#include <dlfcn.h>
#include <fstream>
#include <ifaddrs.h>
#include <initializer_list>
#include <netinet/in.h>
#include <unistd.h>

namespace {

int machineProcessorCount()
{
    // Counts the processors online at the first call; a later change is not noticed.
    static const int count = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    return count;
}

std::atomic<int> g_override{0};
// Set by tests alone, before the facts are read.
std::string g_processorNameOverride;
// Optional, so that an empty list can stand for a machine without GPUs while no value means no
// override.
std::optional<std::vector<int>> g_gpuModelsOverride;
// Relaxed order is enough for this and the count override: each is a number on its own, and no
// other data is published through it.
std::atomic<int> g_cudaContextSlots{0};

const std::string& machineProcessorName()
{
    static const std::string name = [] {
        std::ifstream cpuinfo("/proc/cpuinfo");
        const std::string key = "model name";
        for (std::string line; std::getline(cpuinfo, line);) {
            const size_t colon = line.find(':');
            // The key must start the line, so the separate "model" line does not match. The first
            // match ends the search, as each processor repeats the entry.
            if (line.compare(0, key.size(), key) != 0 || colon == std::string::npos)
                continue;
            const size_t start = line.find_first_not_of(' ', colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
        return std::string();
    }();
    return name;
}

bool processorNameHolds(std::initializer_list<const char*> parts)
{
    const std::string& name = processorName();
    for (const char* part : parts) {
        if (name.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The GPUs the CUDA driver lists, loaded at run time so that a machine without it runs too.
std::vector<int> readGpuModels()
{
    std::vector<int> models;
    void* driver = dlopen("libcuda.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!driver)
        return models;
    using Init = int (*)(unsigned flags);
    using DeviceCount = int (*)(int* count);
    using Device = int (*)(int* device, int ordinal);
    using DeviceName = int (*)(char* name, int length, int device);
    const auto init = reinterpret_cast<Init>(dlsym(driver, "cuInit"));
    const auto deviceCount = reinterpret_cast<DeviceCount>(dlsym(driver, "cuDeviceGetCount"));
    const auto device = reinterpret_cast<Device>(dlsym(driver, "cuDeviceGet"));
    const auto deviceName = reinterpret_cast<DeviceName>(dlsym(driver, "cuDeviceGetName"));
    int count = 0;
    // The order matters: the pointers are checked before use, and cuInit must succeed before other
    // driver calls work. Any failure leaves the list empty.
    if (init && deviceCount && device && deviceName && init(0) == 0 && deviceCount(&count) == 0) {
        TSY_LOG("%s: detected %d GPUs", "SystemInfo::initGPUInfo", count);
        for (int index = 0; index < count; ++index) {
            int handle = 0;
            // Zero-filled and passed one byte short, so the name is terminated even if the driver
            // fills all it is given.
            char name[256] = {};
            if (device(&handle, index) != 0 || deviceName(name, sizeof name - 1, handle) != 0)
                continue;
            TSY_LOG("%s: GPU[%d] = %s", "SystemInfo::initGPUInfo", index, name);
            // An unrecognised GPU still gets an entry, with code 0.
            models.push_back(gpuModelCode(name));
        }
    }
    dlclose(driver);
    return models;
}

} // namespace

int logicalProcessorCount()
{
    const int forced = g_override.load(std::memory_order_relaxed);
    return forced > 0 ? forced : machineProcessorCount();
}

void overrideLogicalProcessorCount(int count)
{
    // Negative counts are stored as 0, which means no override.
    g_override.store(count > 0 ? count : 0, std::memory_order_relaxed);
}

const std::string& processorName()
{
    return g_processorNameOverride.empty() ? machineProcessorName() : g_processorNameOverride;
}

void overrideProcessorName(const std::string& name)
{
    g_processorNameOverride = name;
}

bool isE5_2650Cpu() { return processorNameHolds({"E5-2650", "E5-2623"}); }
bool isE5_2670Cpu() { return processorNameHolds({"E5-2670"}); }
bool isE5_2690Cpu() { return processorNameHolds({"E5-2690", "E5-2687"}); }
bool is6700KCpu() { return processorNameHolds({"6700K"}); }

HardwareFamily hardwareFamilyOf(int logicalProcessors)
{
    // Only exact counts match: 16 or 28 processors give KJ, not the nearest family.
    switch (logicalProcessors) {
    case 8:
        return HardwareFamily::VL;
    case 24:
    case 32:
    case 40:
    case 48:
        return HardwareFamily::VJ;
    default:
        return HardwareFamily::KJ;
    }
}

HardwareFamily hardwareFamily()
{
    return hardwareFamilyOf(logicalProcessorCount());
}

const char* hardwareFamilyName(HardwareFamily family)
{
    switch (family) {
    case HardwareFamily::VL:
        return "VL";
    case HardwareFamily::VJ:
        return "VJ";
    case HardwareFamily::KJ:
        // KJ leaves the switch, so a value outside the enum is named "KJ" as well.
        break;
    }
    return "KJ";
}

bool isVlMachine()
{
    return hardwareFamily() == HardwareFamily::VL;
}

bool isVjMachine()
{
    return hardwareFamily() == HardwareFamily::VJ;
}

bool isVlOrVjHardware()
{
    return hardwareFamily() != HardwareFamily::KJ;
}

int gpuModelCode(const std::string& gpuName)
{
    // In this order: a "GTX 980 Ti" is a 980, and no name gives code 6.
    static constexpr struct {
        const char* part;
        int code;
    } kModels[] = {{"GTX 750", 2},      {"GT 710", 1},       {"GTX 970", 4},
                   {"GTX 980", 5},      {"GTX 1080", 7},     {"GTX 760", 3},
                   {"Quadro K4200", 8}, {"Quadro M4000", 8}, {"Quadro P4000", 8}};
    // The part may stand anywhere in the name: "GeForce GTX 1080 Ti" gives 7.
    for (const auto& model : kModels) {
        if (gpuName.find(model.part) != std::string::npos)
            return model.code;
    }
    return 0;
}

const std::vector<int>& gpuModels()
{
    // The static is set up before the choice below, so the first call asks the driver even when an
    // override is set.
    static const std::vector<int> machine = readGpuModels();
    return g_gpuModelsOverride ? *g_gpuModelsOverride : machine;
}

void overrideGpuModels(std::optional<std::vector<int>> models)
{
    g_gpuModelsOverride = std::move(models);
}

int cudaContextSlotCount()
{
    return g_cudaContextSlots.load(std::memory_order_relaxed);
}

void setCudaContextSlotCount(int count)
{
    g_cudaContextSlots.store(count > 0 ? count : 0, std::memory_order_relaxed);
}

std::vector<std::string> localIpv4Addresses()
{
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that is tested before the family
        // is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, &address, text, sizeof text))
            addresses.push_back(text);
    }
    // The list belongs to this function once getifaddrs succeeds; the result holds its own copies
    // of the text.
    freeifaddrs(list);
    return addresses;
}
