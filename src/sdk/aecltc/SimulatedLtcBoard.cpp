#include "sdk/aecltc/SimulatedLtcBoard.h"

#include <chrono>
#include <ctime>

namespace {

constexpr uint16_t kFlag = 0x8000;
constexpr uint32_t kDropBit = 0x40;

uint32_t bcd(int value) { return uint32_t((value / 10) << 4 | (value % 10)); }

struct ClockNow {
    std::tm utc{};
    int milliseconds = 0;
};

ClockNow clockNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    ClockNow result;
    gmtime_r(&seconds, &result.utc);
    const auto sinceEpoch = now.time_since_epoch();
    result.milliseconds =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    return result;
}

uint32_t timeOfDayBcd(const std::tm& time) { return bcd(time.tm_hour) << 24 | bcd(time.tm_min) << 16 | bcd(time.tm_sec) << 8; }

} // namespace

SimulatedLtcBoard::SimulatedLtcBoard(int type, std::optional<uint32_t> heldReader)
    : m_type(type), m_heldReader(heldReader)
{
}

uint32_t SimulatedLtcBoard::readerValue() const
{
    if (m_heldReader)
        return *m_heldReader;
    const ClockNow now = clockNow();
    return timeOfDayBcd(now.utc) | bcd(now.milliseconds * 30 / 1000);
}

bool SimulatedLtcBoard::read4(uint16_t selector, uint32_t& value) const
{
    if (m_type == 4) {
        if (selector != 0x0010)
            return false;
        value = readerValue() & ~kDropBit; // the drop flag has its own register on this board
        return true;
    }
    if (m_type != 5)
        return false;
    switch (selector) {
    case 0x0001:
        value = uint32_t('S') << 24 | uint32_t('1') << 16;
        return true;
    case 0x0104:
    case 0x0104 | kFlag:
        value = readerValue();
        return true;
    case 0x0204:
    case 0x0204 | kFlag:
        value = (m_generatorControl & 1) ? readerValue() : 0;
        return true;
    case 0x0206:
        value = (m_generatorControl & 1) ? 0x4 : 0;
        return true;
    case 0x8206:
        value = m_configuration;
        return true;
    case 0x0304: {
        const ClockNow now = clockNow();
        value = timeOfDayBcd(now.utc) | bcd(now.milliseconds / 10);
        return true;
    }
    case 0x8305: {
        const int day = clockNow().utc.tm_yday + 1;
        value = uint32_t(day / 100) << 8 | bcd(day % 100);
        return true;
    }
    case 0x8308: {
        const int year = clockNow().utc.tm_year % 100;
        value = uint32_t(year % 10) << 16 | uint32_t(year / 10) << 21;
        return true;
    }
    default:
        return false;
    }
}

bool SimulatedLtcBoard::read1(uint16_t selector, uint8_t& value) const
{
    if (m_type != 4)
        return false;
    switch (selector) {
    case 0x0006:
        value = 'U';
        return true;
    case 0x0007:
        value = '4';
        return true;
    case 0x0018:
        value = (readerValue() & kDropBit) ? 0x80 : 0;
        return true;
    default:
        return false;
    }
}

bool SimulatedLtcBoard::write4(uint16_t selector, uint32_t value)
{
    if (m_type != 5)
        return false;
    switch (selector) {
    case 0x0005:
        m_configuration = value;
        return true;
    case 0x020A:
        m_generatorControl = value;
        return true;
    case 0xE000: // routing entries: taken, with no effect on what the board reads
        return true;
    default:
        return false;
    }
}
