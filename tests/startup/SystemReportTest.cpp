// The machine report at the head of every log, from host facts set by the test.

#include "startup/SystemReport.h"

#include "base/SystemInfo.h"
#include "videoio/VideoIOManager.h"

#include "TestApplication.h"

#include "../support/LogCapture.h"
#include "../support/TextPattern.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>


namespace {

// Fixes the processor count that the report sees while the object lives, and resets it with 0 at
// the end of the scope, so a failing row can't pass its count on to later tests. Copying is ruled
// out because the copy's destructor would reset the count too early.
class ProcessorCount {
public:
    explicit ProcessorCount(int count) { overrideLogicalProcessorCount(count); }
    ~ProcessorCount() { overrideLogicalProcessorCount(0); }
    ProcessorCount(const ProcessorCount&) = delete;
    ProcessorCount& operator=(const ProcessorCount&) = delete;
};

TEST(SystemReport, MachineLinesFollowTheHostFacts)
{
    const HostFacts oneOfEach = {{"10.0.0.5"}, "op", "rec1.example", "Linux 6.1.0 x86_64 64-bit (64-bit process)",
                                 3.4, {{0, 0, 1920, 1080}}};
    // Monitors are given by their edges, left, top, right and bottom: the second is 3840 - 1920 =
    // 1920 wide and is reported as 1920x1080. Without an address the "IP Addresses:" heading is
    // left out as well.
    const HostFacts twoMonitorsNoAddress = {{}, "op", "rec2", "Linux", 2.0, {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}};
    const HostFacts twoAddressesNoMonitor = {{"192.168.1.2", "10.1.1.1"}, "", "", "", 0.0, {}};
    // The hardware line follows from the processor count alone: 8 gives VL, 16 gives KJ and 24
    // gives VJ. Empty facts still get their lines, down to "Monitors: 0".
    const struct {
        int processors;
        const HostFacts* facts;
        std::vector<std::string> lines;
    } rows[] = {
        {16, &oneOfEach,
         {"KJ hardware.", "IP Addresses:", "    10.0.0.5", "User: op, Machine: rec1.example",
          "OS: Linux 6.1.0 x86_64 64-bit (64-bit process)", "Processor: 16 procs @ 3.40 GHz", "Monitors: 1",
          "    1920x1080 (0,0 - 1920,1080)"}},
        {8, &twoMonitorsNoAddress,
         {"VL hardware.", "User: op, Machine: rec2", "OS: Linux", "Processor: 8 procs @ 2.00 GHz", "Monitors: 2",
          "    1920x1080 (0,0 - 1920,1080)", "    1920x1080 (1920,0 - 3840,1080)"}},
        {24, &twoAddressesNoMonitor,
         {"VJ hardware.", "IP Addresses:", "    192.168.1.2", "    10.1.1.1", "User: , Machine: ", "OS: ",
          "Processor: 24 procs @ 0.00 GHz", "Monitors: 0"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.processors);
        ProcessorCount count(row.processors);
        LogCapture log;
        logSystemInfo(*row.facts);
        EXPECT_EQ(loggedTexts(log.text()), row.lines);
    }
}

TEST(SystemReport, UsbAndVideoDeviceLines)
{
    LogCapture usb;
    // Vendor and product are written as four hexadecimal digits, so 0x0030 has to keep its leading
    // zeros.
    logUsbDevices({{0x046d, 0xc52b, "/sys/bus/usb/devices/1-2"}, {0x0b33, 0x0030, "/sys/bus/usb/devices/3-1.4"}});
    EXPECT_EQ(loggedTexts(usb.text()), (std::vector<std::string>{"USB devices available:",
                                                                  "\t/sys/bus/usb/devices/1-2 [0x046d:0xc52b]",
                                                                  "\t/sys/bus/usb/devices/3-1.4 [0x0b33:0x0030]"}));

    LogCapture video;
    VideoIOManager().logDevices();
    EXPECT_EQ(loggedTexts(video.text()), std::vector<std::string>{"0 video i/o device(s) found!"});
}

TEST(SystemReport, HostFactsReadFromThisMachine)
{
    // The screens can be read only once there is an application.
    widgetApplication();
    const HostFacts facts = readHostFacts();
    EXPECT_EQ(facts.osText.rfind("Linux ", 0), 0u) << facts.osText;
    EXPECT_FALSE(facts.userName.empty());
    EXPECT_FALSE(facts.computerName.empty());
    // Loopback addresses must be left out. A machine without a network has an empty list, which
    // passes.
    for (const std::string& address : facts.ipv4Addresses)
        EXPECT_NE(address.rfind("127.", 0), 0u) << address;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(facts.monitors.size(), size_t(screens.size()));
    for (size_t i = 0; i < facts.monitors.size(); ++i) {
        const MonitorRect& monitor = facts.monitors[i];
        const QRect area = screens[int(i)]->geometry();
        // Built from a width and a height, because the right edge of a MonitorRect lies just past
        // the last pixel while QRect::right() is the last pixel itself: 1920 against 1919 for a
        // screen 1920 wide at 0.
        EXPECT_EQ(QRect(monitor.left, monitor.top, monitor.right - monitor.left, monitor.bottom - monitor.top), area);
    }
}

} // namespace
