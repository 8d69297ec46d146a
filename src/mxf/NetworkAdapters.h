#pragma once
// The network adapters of this machine, as far as UMID generation needs them.

#include "mxf/AafUmidGenerator.h"

#include <string>
#include <vector>

namespace mxf {

struct NetworkAdapter {
    std::string name;                 // interface name, "eth0"
    std::vector<uint8_t> address;     // link-layer address, empty when the interface has none
    std::string vendor;               // PCI vendor id of the interface's device, "0x8086", or empty
};

// The machine's interfaces in the order the system lists them, each once. Empty when the
// system cannot list them.
std::vector<NetworkAdapter> listNetworkAdapters();

// The first Intel adapter (PCI vendor 0x8086) with a link-layer address: its first 8 address
// bytes, zero-padded; all zero when none qualifies.
HardwareAddress chooseHardwareAddress(const std::vector<NetworkAdapter>& adapters);

} // namespace mxf
