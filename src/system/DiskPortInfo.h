#pragma once
// Which controller port holds the disk with a given serial number: a table from port index
// (0 to 15) to disk serial, refreshed on demand at most once a second. On the VL machine sysfs
// gives every disk's ATA port. The VJ machine's RAID controllers answer only through their
// vendor's controller library and RAID driver interface, neither of which exists here, so its
// table stays empty; other machines keep no table.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

constexpr uint8_t kNoDiskPort = 255;
constexpr size_t kDiskPortCount = 16;
constexpr size_t kDiskPortSerialLength = 20;

// A disk serial as the system's disk list holds it, made comparable: a text of more than 20
// characters made only of hexadecimal digit pairs is read as those pairs, each one character
// (NULs dropped); then every white-space character is removed.
std::string diskListSerial(std::string_view text);

class DiskPortInfo {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // `sysfsRoot`: "/sys" on a running system, a folder tree of their own in tests.
    explicit DiskPortInfo(std::string sysfsRoot = "/sys", Clock clock = std::chrono::steady_clock::now);

    // The port index 0 to 15 of the disk whose serial starts with `ataSerial` (spaces and tabs
    // at both ends trimmed); 255 when no disk has it, and at once for a text shorter than 8 or
    // longer than 20 characters. The table is refreshed first when the last refresh is more
    // than a second old.
    uint8_t portForSerial(std::string_view ataSerial);

    // The VJ machine's rebuild from its controllers: none is reachable, so the table empties.
    // Always false.
    bool VJ_RebuildDriveList();

private:
    void refresh();
    void refreshFromSysfs();

    using Serial = std::array<char, kDiskPortSerialLength>;
    std::string m_sysfsRoot;
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastRefresh;
    std::array<Serial, kDiskPortCount> m_table{};
};
