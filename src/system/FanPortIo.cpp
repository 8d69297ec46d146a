#include "system/FanPortIo.h"

namespace {

class AbsentFanPortIo : public FanPortIo {
public:
    bool initialize() override { return false; }
    uint8_t readPort(uint16_t) override { return 0; }
    void writePort(uint16_t, uint8_t) override {}
};

} // namespace

std::unique_ptr<FanPortIo> makeWorkstationFanPortIo()
{
    return std::make_unique<AbsentFanPortIo>();
}
