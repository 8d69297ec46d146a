#pragma once
// The hardware monitor's ports as the kernel's hwmon driver of the chip offers them: the
// register accesses of the fan regulation become reads and writes of the driver's files. The
// temperature register reads the chip's second sensor ("temp2_input", "temp1_input" where the
// driver has one only); the speed control register puts the first fan output under manual
// control ("pwm1_enable" 1) and the speed register writes its duty ("pwm1", 0 to 255).

#include "system/FanPortIo.h"
#include "system/FanRegisters.h"

#include <memory>
#include <string>

// The hwmon folder under `hwmonRoot` ("/sys/class/hwmon") of a Winbond or Nuvoton chip's driver
// whose fan output this process may write; empty when there is none.
std::string findWritableFanHwmon(const std::string& hwmonRoot);

class HwmonFanPortIo final : public FanPortIo {
public:
    explicit HwmonFanPortIo(std::string folder);

    bool initialize() override;
    uint8_t readPort(uint16_t port) override;
    void writePort(uint16_t port, uint8_t value) override;

private:
    void writeFile(const char* name, int value) const;

    std::string m_folder;
    std::string m_temperatureFile;
    FanRegisterSelection m_selection;
};
