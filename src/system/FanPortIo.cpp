/*
 * Decides what answers the fan regulation's port reads and writes. makeWorkstationFanPortIo picks
 * by setting between a simulated chip, dead ports and a probing implementation, without touching
 * hardware itself. The probing is put off to initialize(), which tries the hwmon files and then
 * the raw ports and leaves the result in m_ports, where later reads and writes are forwarded.
 */
#include "system/FanPortIo.h"

#include "base/TessarayDbg.h"
#include "system/FanRegisters.h"
#include "system/HwmonFanPortIo.h"
#include "system/SimulatedFanMonitor.h"
#include "utils/Prefs.h"

#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <sys/io.h>

namespace {

// Reads give 0 and writes vanish, so a holder can forward calls without a null check.
class AbsentFanPortIo : public FanPortIo {
public:
    bool initialize() override { return false; }
    uint8_t readPort(uint16_t) override { return 0; }
    void writePort(uint16_t, uint8_t) override {}
};

// The chip's two ports, reached directly; the process must be allowed raw port I/O.
class DirectFanPortIo : public FanPortIo {
public:
    ~DirectFanPortIo() override
    {
        if (m_granted)
            ::ioperm(kFanIndexPort, 2, 0);
    }

    bool initialize() override
    {
        // Covers two ports, 0x295 and 0x296. ioperm applies to the calling thread, so this has to
        // run on the thread that does the port I/O.
        if (::ioperm(kFanIndexPort, 2, 1) != 0) {
            TSY_LOG("Fan ctrl: no port I/O here (%s)", std::strerror(errno));
            return false;
        }
        m_granted = true;
        // Only the index port is written before the chip is known: one half of its vendor
        // identification answers at the data port.
        ::outb(kFanVendorIdRegister, kFanIndexPort);
        // The bank's high-byte switch is still unknown, so either half of 0x5CA3 is accepted; a
        // reading of 0xFF, for example, is refused.
        const uint8_t vendor = ::inb(kFanDataPort);
        if (vendor != 0x5C && vendor != 0xA3) {
            TSY_LOG("Fan ctrl: no Winbond or Nuvoton hardware monitor at port 0x%x (0x%02x)", kFanIndexPort, vendor);
            ::ioperm(kFanIndexPort, 2, 0);
            m_granted = false;
            return false;
        }
        return true;
    }

    uint8_t readPort(uint16_t port) override { return ::inb(port); }
    // outb takes the value first and the port second, the reverse of writePort.
    void writePort(uint16_t port, uint8_t value) override { ::outb(value, port); }

private:
    bool m_granted = false;
};

// The first of the ports that initialises; the absent ports when none does.
class FirstAvailableFanPortIo : public FanPortIo {
public:
    explicit FirstAvailableFanPortIo(const FanPortSources& sources) : m_sources(sources) {}

    bool initialize() override
    {
        if (const std::string folder = findWritableFanHwmon(m_sources.hwmonRoot); !folder.empty()) {
            m_ports = std::make_unique<HwmonFanPortIo>(folder);
            if (m_ports->initialize())
                return true;
        }
        TSY_LOG("Fan ctrl: no writable Winbond or Nuvoton hwmon driver under %s", m_sources.hwmonRoot.c_str());
        if (m_sources.portIo) {
            m_ports = std::make_unique<DirectFanPortIo>();
            if (m_ports->initialize())
                return true;
        }
        // Replaces ports that failed to initialise: inb or outb without permission would end the
        // process with a signal.
        m_ports = std::make_unique<AbsentFanPortIo>();
        return false;
    }

    uint8_t readPort(uint16_t port) override { return m_ports->readPort(port); }
    void writePort(uint16_t port, uint8_t value) override { m_ports->writePort(port, value); }

private:
    FanPortSources m_sources;
    std::unique_ptr<FanPortIo> m_ports = std::make_unique<AbsentFanPortIo>();
};

} // namespace

std::unique_ptr<FanPortIo> makeWorkstationFanPortIo(const FanPortSources& sources)
{
    // The settings file reads a list such as "100,100,90" as a list of texts.
    const std::string text =
        readPrefsValue("fan_monitor_temperatures", QVariant()).toStringList().join(',').toUtf8().toStdString();
    if (text.empty())
        return std::make_unique<FirstAvailableFanPortIo>(sources);
    if (auto temperatures = fanMonitorTemperatures(text))
        return std::make_unique<SimulatedFanMonitor>(std::move(*temperatures));
    // A malformed list does not fall through to the real chip; the fan is left alone.
    TSY_LOG("Fan ctrl: fan_monitor_temperatures '%s' is no list of temperatures from 0 to 255", text.c_str());
    return std::make_unique<AbsentFanPortIo>();
}
