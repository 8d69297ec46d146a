#include "videoio/BluefishCardStateMonitorImpl.h"

namespace bluefish444 {

namespace {

// Core temperature in bits 0-7, board temperature in bits 16-23, the fan's speed in the top byte.
constexpr uint32_t kCardHealthProperty = 70;

} // namespace

BluefishCardStateMonitorImpl::BluefishCardStateMonitorImpl(BluefishSdk sdk, uint64_t deviceIndex,
                                                           int32_t coreTemperatureLimit, int32_t boardTemperatureLimit)
    : TessarayCardStateMonitor(deviceIndex, coreTemperatureLimit, boardTemperatureLimit), m_sdk(std::move(sdk))
{
}

int BluefishCardStateMonitorImpl::coreTemperature()
{
    return int(queryBluefishCardProperty(m_sdk.get(), kCardHealthProperty) & 0xFF);
}

int BluefishCardStateMonitorImpl::boardTemperature()
{
    return int((queryBluefishCardProperty(m_sdk.get(), kCardHealthProperty) >> 16) & 0xFF);
}

int BluefishCardStateMonitorImpl::fanSpeed()
{
    // The top byte counts revolutions a second. It is scaled on its own: scaling the whole word
    // would let the temperatures below carry into the speed (a standing fan would read a few
    // turns) and would wrap from 5 turns a second on (a running fan could read 0).
    return int((queryBluefishCardProperty(m_sdk.get(), kCardHealthProperty) >> 24) * 60);
}

} // namespace bluefish444
