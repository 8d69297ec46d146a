/*
 * Collects facts about the host in one step and logs them in another, so the formatting works on a
 * plain HostFacts value. The readers replace what they cannot learn with a fallback or an empty
 * value, and the report goes on. Monitors are listed only if the Qt GUI application exists before
 * the facts are read.
 */
#include "startup/SystemReport.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <fstream>
#include <netdb.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

std::string readUserName()
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // An unknown user is no error: the call returns 0 and leaves `found` null, so both are tested.
    // The name points into the local buffer and is copied by the return.
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string readComputerName()
{
    char host[256] = {};
    // One byte is held back, so a name cut at 255 characters still ends in zero.
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    std::string name = host;
    // This may wait for a name server. If it fails, the plain host name stays.
    if (getaddrinfo(host, nullptr, &hints, &result) == 0) {
        if (result && result->ai_canonname)
            name = result->ai_canonname;
        freeaddrinfo(result);
    }
    return name;
}

std::string readOsText()
{
    utsname names{};
    if (uname(&names) != 0)
        return "Linux";
    return std::string("Linux ") + names.release + " " + names.machine + " 64-bit (64-bit process)";
}

// The highest clock the frequency driver gives, else the clock /proc/cpuinfo reports now.
double readClockGHz()
{
    std::ifstream highest("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    double kiloHertz = 0.0;
    // The file holds kilohertz: 3600000 becomes 3.6. A missing file fails the read and leads on to
    // /proc/cpuinfo.
    if (highest >> kiloHertz && kiloHertz > 0.0)
        return kiloHertz / 1e6;
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        const size_t colon = line.find(':');
        // The first matching line decides. The text after its colon is in megahertz, so 2400.000
        // gives 2.4.
        if (line.rfind("cpu MHz", 0) == 0 && colon != std::string::npos)
            return std::atof(line.c_str() + colon + 1) / 1e3;
    }
    return 0.0;
}

std::vector<MonitorRect> readMonitors()
{
    std::vector<MonitorRect> monitors;
    // Without an application object the cast gets null and gives null, so the list stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // Right and bottom lie one past the last pixel: a screen 1920 wide at x 1920 ends at 3840,
        // where QRect::right() would say 3839.
        monitors.push_back({area.x(), area.y(), area.x() + area.width(), area.y() + area.height()});
    }
    return monitors;
}

} // namespace

HostFacts readHostFacts()
{
    return {localIpv4Addresses(), readUserName(), readComputerName(), readOsText(), readClockGHz(), readMonitors()};
}

void logSystemInfo(const HostFacts& facts)
{
    TSY_LOG("%s hardware.", hardwareFamilyName(hardwareFamily()));
    if (!facts.ipv4Addresses.empty()) {
        TSY_LOG("IP Addresses:");
        for (const std::string& address : facts.ipv4Addresses)
            TSY_LOG("    %s", address.c_str());
    }
    TSY_LOG("User: %s, Machine: %s", facts.userName.c_str(), facts.computerName.c_str());
    TSY_LOG("OS: %s", facts.osText.c_str());
    TSY_LOG("Processor: %u procs @ %.2f GHz", unsigned(logicalProcessorCount()), facts.clockGHz);
    TSY_LOG("Monitors: %u", unsigned(facts.monitors.size()));
    // As the edges are exclusive, plain subtraction gives the size: 3840 - 1920 is 1920.
    for (const MonitorRect& monitor : facts.monitors)
        TSY_LOG("    %dx%d (%d,%d - %d,%d)", monitor.right - monitor.left, monitor.bottom - monitor.top, monitor.left,
                monitor.top, monitor.right, monitor.bottom);
}

void logUsbDevices(const std::vector<UsbDeviceInfo>& devices)
{
    TSY_LOG("USB devices available:");
    // Ids are padded to four hex digits: 26 is logged as 0x001a.
    for (const UsbDeviceInfo& device : devices)
        TSY_LOG("\t%s [0x%04x:0x%04x]", device.path.c_str(), unsigned(device.vendorId), unsigned(device.productId));
}
