/*
 * Finds which port a disk hangs on by looking its serial number up in a table with one entry per
 * port. portForSerial renews the table when it is too old and then compares; on a VL machine the
 * renewal walks the block devices in sysfs and files each serial under its ATA port. Serials pass
 * through diskListSerial before they are stored.
 */
#include "system/DiskPortInfo.h"

#include "base/SystemInfo.h"
#include "system/DiskIdentity.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr auto kRefreshInterval = std::chrono::milliseconds(1000);
constexpr size_t kShortestSerial = 8;
// Only the first six ATA ports lead to the VL machine's bays.
constexpr int32_t kVlPortCount = 6;

// The character a pair of hexadecimal digits stands for; nothing when they are not two digits.
std::optional<char> hexPair(std::string_view pair)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
    // from_chars stops quietly at the first character that is no digit, so "4G" would pass as 4
    // without the check of the end.
    if (error != std::errc() || end != pair.data() + pair.size())
        return std::nullopt;
    return static_cast<char>(value);
}

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string diskListSerial(std::string_view text)
{
    std::string serial(text);
    // Only a text too long for a plain serial is tried as hexadecimal, where "41" stands for 'A'
    // and zero bytes are dropped. One pair that is not hexadecimal leaves the whole text as it
    // was.
    if (text.size() > kDiskPortSerialLength && text.size() % 2 == 0) {
        std::string decoded;
        bool pairs = true;
        for (size_t at = 0; pairs && at < text.size(); at += 2) {
            const std::optional<char> c = hexPair(text.substr(at, 2));
            pairs = c.has_value();
            if (pairs && *c != '\0')
                decoded.push_back(*c);
        }
        if (pairs)
            serial = std::move(decoded);
    }
    serial.erase(std::remove_if(serial.begin(), serial.end(), isSpace), serial.end());
    return serial;
}

DiskPortInfo::DiskPortInfo(std::string sysfsRoot, Clock clock) : m_sysfsRoot(std::move(sysfsRoot)), m_clock(std::move(clock))
{
}

uint8_t DiskPortInfo::portForSerial(std::string_view ataSerial)
{
    if (ataSerial.size() < kShortestSerial || ataSerial.size() > kDiskPortSerialLength)
        return kNoDiskPort;
    const auto now = m_clock();
    // Lists on the first call, when more than a second has passed, and when the clock has gone
    // backwards, which would otherwise leave the table stale until the clock caught up.
    if (!m_lastRefresh || now - *m_lastRefresh > kRefreshInterval || now < *m_lastRefresh) {
        refresh();
        m_lastRefresh = now;
    }
    const auto first = ataSerial.find_first_not_of(" \t");
    // A serial of blanks names no disk; compared over its length of nothing it would match the
    // first entry, filled or not.
    if (first == std::string_view::npos)
        return kNoDiskPort;
    const std::string_view text = ataSerial.substr(first, ataSerial.find_last_not_of(" \t") - first + 1);
    for (size_t port = 0; port < kDiskPortCount; ++port) {
        // Only the length of the given text is compared, so the zero fill after a shorter serial
        // does not matter. The lowest matching port wins.
        if (std::memcmp(m_table[port].data(), text.data(), text.size()) == 0)
            return static_cast<uint8_t>(port);
    }
    return kNoDiskPort;
}

bool DiskPortInfo::VJ_RebuildDriveList()
{
    m_table = {};
    return false;
}

void DiskPortInfo::refresh()
{
    if (isVlMachine())
        refreshFromSysfs();
    else if (isVjMachine())
        VJ_RebuildDriveList();
}

void DiskPortInfo::refreshFromSysfs()
{
    std::error_code error;
    fs::directory_iterator blocks(fs::path(m_sysfsRoot) / "block", error);
    // Without a disk list the table keeps what the last listing found.
    if (error)
        return;
    // Cleared only once the listing has opened, so that disks removed since the last one
    // disappear.
    m_table = {};
    for (; !error && blocks != fs::directory_iterator(); blocks.increment(error)) {
        unsigned major = 0;
        unsigned minor = 0;
        if (!readBlockNumbers(blocks->path().string(), major, minor))
            continue;
        const DiskIdentity disk = readDiskIdentity(m_sysfsRoot, major, minor);
        // A disk that is not on an ATA port has -1 here and is skipped along with ports 6 and
        // above, which also keeps the index below in range.
        if (disk.ataPort < 0 || disk.ataPort >= kVlPortCount)
            continue;
        const std::string serial = diskListSerial(disk.serialNumber);
        Serial& entry = m_table[size_t(disk.ataPort)];
        entry = {};
        // A serial longer than the entry is cut to its size; a shorter one keeps zeros behind it.
        std::memcpy(entry.data(), serial.data(), std::min(serial.size(), entry.size()));
    }
}
