#include "system/SystemGarminTransport.h"

#include "system/GarminReplayTransport.h"
#include "utils/Prefs.h"

namespace {

class AbsentGarminTransport final : public GarminTransport {
public:
    OpenResult open() override { return OpenResult::NotFound; }
    void close() override {}
    uint32_t packetSize() override { return 0; }
    int asyncRead(uint8_t*, size_t) override { return -1; }
    int bulkRead(uint8_t*, size_t) override { return -1; }
    bool write(const uint8_t*, size_t) override { return false; }
};

} // namespace

std::unique_ptr<GarminTransport> makeGarminTransport()
{
    const std::string file = readPrefsString("gps_receiver_file");
    if (!file.empty())
        return std::make_unique<GarminReplayTransport>(file);
    return std::make_unique<AbsentGarminTransport>();
}
