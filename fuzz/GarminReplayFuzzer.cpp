// A file of GPS receiver packets, as the program plays one in place of a receiver: cut into its
// packets, each of which must be whole.

#include "FuzzSupport.h"

#include "system/GarminPacket.h"
#include "system/GarminReplayTransport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    if (const auto packets = splitGarminPackets(bytes)) {
        size_t total = 0;
        for (const std::vector<uint8_t>& packet : *packets) {
            FUZZ_CHECK(decodeGarminPacket(packet.data(), packet.size()).has_value());
            total += packet.size();
        }
        FUZZ_CHECK(total == size);
    }
    return 0;
}
