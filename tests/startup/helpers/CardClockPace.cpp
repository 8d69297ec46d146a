#include "CardClockPace.h"

#include "ManualClockDriver.h"

#include "sdk/vcard/Board.h"
#include "sdk/vcard/Rig.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Slower than a card, so that a start-up under load sees few ticks go by.
constexpr std::chrono::milliseconds kIdleTick{100};

std::mutex g_lock;
std::function<bool()> g_wanted;
std::unique_ptr<ManualClockDriver> g_driver;

// The condition is copied out, so that a condition that waits holds no lock meanwhile.
bool wanted()
{
    std::function<bool()> condition;
    {
        std::lock_guard hold(g_lock);
        condition = g_wanted;
    }
    if (condition)
        return condition();
    std::this_thread::sleep_for(kIdleTick);
    return true;
}

} // namespace

void startCardClock()
{
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    if (!rig || rig->boards().empty() || !rig->boards().front()->isManual() || g_driver)
        return;
    g_driver = std::make_unique<ManualClockDriver>(rig->boards().front(), wanted);
}

void setCardClockCondition(std::function<bool()> condition)
{
    std::lock_guard hold(g_lock);
    g_wanted = std::move(condition);
}

void stopCardClock()
{
    if (g_driver)
        g_driver->stop();
    g_driver.reset();
}
