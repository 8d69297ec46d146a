#include "mxf/NetworkAdapters.h"

#include <algorithm>
#include <fstream>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>

namespace mxf {

namespace {

constexpr const char* kIntelVendor = "0x8086";

std::string readVendor(const std::string& interfaceName)
{
    std::ifstream in("/sys/class/net/" + interfaceName + "/device/vendor");
    std::string vendor;
    in >> vendor;
    return vendor;
}

} // namespace

std::vector<NetworkAdapter> listNetworkAdapters()
{
    std::vector<NetworkAdapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name || !entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const std::string name = entry->ifa_name;
        const bool seen = std::any_of(adapters.begin(), adapters.end(),
                                      [&](const NetworkAdapter& a) { return a.name == name; });
        if (seen)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        const size_t length = std::min<size_t>(link->sll_halen, sizeof link->sll_addr);
        adapters.push_back({name, std::vector<uint8_t>(link->sll_addr, link->sll_addr + length), readVendor(name)});
    }
    freeifaddrs(list);
    return adapters;
}

HardwareAddress chooseHardwareAddress(const std::vector<NetworkAdapter>& adapters)
{
    HardwareAddress chosen{};
    for (const NetworkAdapter& adapter : adapters) {
        if (adapter.address.empty() || adapter.vendor != kIntelVendor)
            continue;
        std::copy_n(adapter.address.begin(), std::min(adapter.address.size(), chosen.size()), chosen.begin());
        break;
    }
    return chosen;
}

} // namespace mxf
