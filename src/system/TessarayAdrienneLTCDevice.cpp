#include "system/TessarayAdrienneLTCDevice.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr uint16_t kRegFirmware = 0x0001;
constexpr uint16_t kRegConfiguration = 0x0005;
constexpr uint16_t kRegUsbFirmware1 = 0x0006;
constexpr uint16_t kRegUsbFirmware2 = 0x0007;
constexpr uint16_t kRegUsbReader = 0x0010;
constexpr uint16_t kRegUsbDrop = 0x0018;
constexpr uint16_t kRegReader = 0x0104;
constexpr uint16_t kRegGenerator = 0x0204;
constexpr uint16_t kRegGenStatus = 0x0206;
constexpr uint16_t kRegGenStatusFlagged = 0x8206;
constexpr uint16_t kRegGenControl = 0x020A;
constexpr uint16_t kRegIrigTime = 0x0304;
constexpr uint16_t kRegIrigDay = 0x8305;
constexpr uint16_t kRegIrigYear = 0x8308;
constexpr uint16_t kRegRouting = 0xE000;
constexpr uint16_t kSelectorFlag = 0x8000;

int32_t digit(uint32_t value, int shift, uint32_t mask) { return int32_t((value >> shift) & mask); }

void decodeTimeOfDay(uint32_t masked, TessarayTimecodeValue& value)
{
    value.hours = digit(masked, 28, 0x3) * 10 + digit(masked, 24, 0xF);
    value.minutes = digit(masked, 20, 0x7) * 10 + digit(masked, 16, 0xF);
    value.seconds = digit(masked, 12, 0x7) * 10 + digit(masked, 8, 0xF);
}

} // namespace

TessarayTimecodeValue decodeLtcRegister(uint32_t value)
{
    const uint32_t masked = value & 0x3F7F7F3F;
    TessarayTimecodeValue result;
    decodeTimeOfDay(masked, result);
    result.frames = digit(masked, 4, 0x3) * 10 + digit(masked, 0, 0xF);
    result.dropFrame = (value & 0x40) != 0;
    return result;
}

void monthAndDayOf(int32_t dayOfYear, int32_t year, int32_t& month, int32_t& day)
{
    static constexpr int32_t kCommon[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    static constexpr int32_t kLeap[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
    const int32_t* table = year % 4 == 0 ? kLeap : kCommon;
    for (int32_t m = 1; m <= 12; ++m) {
        if (dayOfYear <= table[m]) {
            month = m;
            day = dayOfYear - table[m - 1];
            return;
        }
    }
    month = 13;
    day = dayOfYear;
}

TessarayAdrienneLTCDevice::TessarayAdrienneLTCDevice(int32_t boardType, uint16_t address,
                                                     std::shared_ptr<const AecLtcEntryPoints> entryPoints)
    : m_boardType(boardType), m_address(address), m_entryPoints(std::move(entryPoints))
{
}

std::optional<uint32_t> TessarayAdrienneLTCDevice::read4(uint16_t selector) const
{
    if (!m_address || !m_entryPoints)
        return std::nullopt;
    return m_entryPoints->read4(m_address, selector);
}

std::optional<uint8_t> TessarayAdrienneLTCDevice::read1(uint16_t selector) const
{
    if (!m_address || !m_entryPoints)
        return std::nullopt;
    return m_entryPoints->read1(m_address, selector);
}

bool TessarayAdrienneLTCDevice::write4(uint16_t selector, uint32_t value) const
{
    return m_address && m_entryPoints && m_entryPoints->write4(m_address, selector, value);
}

int32_t TessarayAdrienneLTCDevice::getCapabilities() const
{
    if (m_boardType != 5)
        return TimecodeCapLtcReader;
    // Bit 4 names no mode; the board has always reported it with the others.
    return TimecodeCapLtcReader | TimecodeCapLtcGenerator | TimecodeCapIrigReader | 0x10 |
           TimecodeCapGenExtJamSync;
}

TessarayResult TessarayAdrienneLTCDevice::init()
{
    if (m_boardType == 5) {
        const uint32_t revision = read4(kRegFirmware).value_or(0);
        TSY_LOG("AdrienneLTCDev: Tessaray LTC firmware revision: %c%c", char(revision >> 24), char(revision >> 16));
        return isVlMachine() ? configureBoard() : TSY_OK;
    }
    const char revision[3] = {char(read1(kRegUsbFirmware1).value_or(0xFF)),
                              char(read1(kRegUsbFirmware2).value_or(0xFF)), '\0'};
    TSY_LOG("USB LTC firmware revision: %s", revision);
    return TSY_OK;
}

TessarayResult TessarayAdrienneLTCDevice::configureBoard()
{
    m_generatorControl = 0;
    if (!m_address || !m_entryPoints || !m_entryPoints->has(aecpctc::Write4Bytes))
        return TSY_E_FAIL;
    if (!write4(kRegGenControl, 0))
        return TSY_E_FAIL;
    read4(kRegGenStatusFlagged);
    for (uint32_t routing : {0x46200E2u, 0x86201E2u, 0x42100E1u})
        write4(kRegRouting, routing);
    m_generatorControl |= 0x10001;
    if (!write4(kRegGenControl, m_generatorControl))
        return TSY_E_FAIL;
    m_generatorEnabled = 1;
    m_mode = 1;
    if (!write4(kRegConfiguration, 0x111))
        return TSY_E_FAIL;
    // The board takes the second command only once it has acted on the first.
    m_entryPoints->sendCommand(m_address, 0x02);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    m_entryPoints->sendCommand(m_address, 0x2F);
    read4(kRegGenStatusFlagged);
    return TSY_OK;
}

TessarayResult TessarayAdrienneLTCDevice::open(const TimecodeDeviceConfig& config)
{
    const std::lock_guard hold(m_lock);
    if (m_opened) {
        TSY_LOG("AdrienneLTCDev: open called when already open");
        return TSY_E_FAIL;
    }
    if (m_boardType == 4)
        return config.mode == 1 ? TSY_OK : TSY_E_FAIL;
    configureBoard();
    if (config.mode == 1 || config.mode == 3) {
        m_mode = config.mode;
        m_opened = true;
        return TSY_OK;
    }
    if (config.mode == 2) {
        if (config.genMode != 1) {
            TSY_LOG("AdrienneLTCDev: Unsupported gen mode %d", config.genMode);
            return TSY_E_FAIL;
        }
        m_mode = 2;
        m_opened = true;
        return TSY_OK;
    }
    TSY_LOG("AdrienneLTCDev: Unsupported mode %d", config.mode);
    return TSY_E_FAIL;
}

void TessarayAdrienneLTCDevice::close()
{
    const std::lock_guard hold(m_lock);
    m_opened = false;
}

bool TessarayAdrienneLTCDevice::isGeneratorActive()
{
    const std::lock_guard hold(m_lock);
    const std::optional<uint32_t> status = read4(kRegGenStatus);
    if (!status) {
        TSY_LOG("AdrienneLTCDev: Cannot read gen status register");
        return false;
    }
    return (*status & 0x4) != 0;
}

TessarayResult TessarayAdrienneLTCDevice::setGenerator(bool on)
{
    if (int32_t(on) == m_generatorEnabled)
        return TSY_OK;
    const uint32_t value = on ? (m_generatorControl | 1u) : (m_generatorControl & ~1u);
    if (!write4(kRegGenControl, value)) {
        TSY_LOG("AdrienneLTCDev: Failed to write to gen ctrl register");
        return TSY_E_FAIL;
    }
    m_generatorControl = value;
    m_generatorEnabled = on;
    return TSY_OK;
}

TessarayResult TessarayAdrienneLTCDevice::stopGenerator()
{
    if (m_boardType == 4)
        return TSY_E_FAIL;
    const std::lock_guard hold(m_lock);
    return setGenerator(false);
}

TessarayResult TessarayAdrienneLTCDevice::startGenerator()
{
    if (m_boardType == 4)
        return TSY_E_FAIL;
    const std::lock_guard hold(m_lock);
    return setGenerator(true);
}

TessarayTimecodeValue TessarayAdrienneLTCDevice::readIrig() const
{
    const uint32_t time = read4(kRegIrigTime).value_or(0xFFFFFFFF);
    const uint32_t dayOfYear = read4(kRegIrigDay).value_or(0xFFFFFFFF);
    const uint32_t year = read4(kRegIrigYear).value_or(0xFFFFFFFF);
    TessarayTimecodeValue result;
    const uint32_t masked = time & 0x3F7F7FFF;
    decodeTimeOfDay(masked, result);
    result.milliseconds = 10 * (digit(masked, 4, 0xF) * 10 + digit(masked, 0, 0xF));
    result.irig = true;
    result.year = digit(year, 21, 0xF) * 10 + digit(year, 16, 0xF);
    result.dayOfYear = digit(dayOfYear, 8, 0xF) * 100 + digit(dayOfYear, 4, 0xF) * 10 + digit(dayOfYear, 0, 0xF);
    monthAndDayOf(result.dayOfYear, result.year, result.month, result.day);
    return result;
}

TessarayTimecodeValue TessarayAdrienneLTCDevice::read()
{
    const std::lock_guard hold(m_lock);
    if (m_boardType == 4) {
        uint32_t value = read4(kRegUsbReader).value_or(0);
        if (read1(kRegUsbDrop).value_or(0) & 0x80)
            value |= 0x40;
        return decodeLtcRegister(value);
    }
    const uint16_t flag = isVlOrVjHardware() ? kSelectorFlag : 0;
    if (m_mode == 1 || m_mode == 2) {
        const std::optional<uint32_t> value = read4(uint16_t((m_mode == 1 ? kRegReader : kRegGenerator) | flag));
        return value ? decodeLtcRegister(*value) : TessarayTimecodeValue{};
    }
    if (m_mode == 3)
        return readIrig();
    return {};
}
