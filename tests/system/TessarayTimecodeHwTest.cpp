/*
 * Checks the timecode device pool in two states: after an init that cannot load the board library,
 * and with devices put in by hand. Handing out goes by index, and a device stays taken until it is
 * released.
 */
#include "system/TessarayAdrienneLTCHw.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(AdrienneLTCHwTest, TheBoardLibraryIsMissingSoInitFailsCleanly)
{
    TessarayAdrienneLTCHw driver;
    LogCapture log;
    EXPECT_EQ(driver.init(), TSY_E_LTC_DLL_MISSING);
    EXPECT_NE(log.text().find("AdrienneLTCHw: Unable to load libaec_nttc.so"), std::string::npos);
    EXPECT_EQ(driver.deviceCount(), 0u);
    EXPECT_EQ(driver.acquireDevice(0), nullptr);
}

class IdleTimecodeDevice : public TessarayTimecodeDevice {
public:
    TessarayResult open(const TimecodeDeviceConfig&) override { return TSY_OK; }
    void close() override {}
    TessarayTimecodeValue read() override { return {}; }
};

TEST(TimecodeHwPoolTest, ADeviceIsHandedOutOnceUntilReleased)
{
    TessarayAdrienneLTCHw pool;
    auto first = std::make_shared<IdleTimecodeDevice>();
    pool.addDevice(first);
    pool.addDevice(std::make_shared<IdleTimecodeDevice>());
    EXPECT_EQ(pool.acquireDevice(0), first);
    EXPECT_EQ(pool.acquireDevice(0), nullptr);
    EXPECT_EQ(pool.acquireDevice(5), nullptr);
    EXPECT_NE(pool.acquireDevice(1), nullptr);
    // Release takes the device pointer, not its index. Index 0 then gives the same object again,
    // so a device keeps its place while it is out.
    pool.releaseDevice(first);
    EXPECT_EQ(pool.acquireDevice(0), first);
}

} // namespace
