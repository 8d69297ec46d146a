/*
 * Turns the drive list into text lines and, in a separate step, writes them to the log, so the
 * lines can be had without logging. A drive's block depends on its state: one with a UNC path
 * shows that instead of its label and omits bus and product, and one that is not mounted ends
 * early with a notice.
 */
#include "system/DriveReport.h"

#include "base/TessarayDbg.h"
#include "system/DiskIdentity.h"

#include <cinttypes>
#include <cstdio>

namespace {

// The flag names in the report's order, which is not the order of their bits.
constexpr struct {
    uint32_t bit;
    const char* name;
} kFlagNames[] = {
    {0x1, "Read Only"},
    {0x2, "Compressed"},
    {0x4, "Removable"},
    {0x8, "Fixed"},
    {0x10, "Remote"},
    {0x20, "CD-ROM"},
    {0x40, "RAM Disk"},
    {0x100, "Hot-pluggable device"},
    {0x400, "Hot-pluggable media"},
    {0x200, "Removable media"},
    {0x1000, "Supports ATA8-ACS2"},
    {0x800, "SSD"},
    {0x2000, "SATA"},
    {0x4000, "PATA"},
};

// Output is cut at 511 characters. Arguments pass through C varargs, so strings must come as
// c_str(), never as std::string, and each type must match its conversion.
template <typename... Args>
std::string formatted(const char* format, Args... args)
{
    char line[512];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

std::string flagNames(uint32_t flags)
{
    std::string names;
    for (const auto& flag : kFlagNames) {
        // Flags 0x2808 give "Fixed,SSD,SATA". Bits without an entry add nothing, and if no name
        // results the caller leaves out the Flags line.
        if (!(flags & flag.bit))
            continue;
        if (!names.empty())
            names += ',';
        names += flag.name;
    }
    return names;
}

} // namespace

std::vector<std::string> driveReportLines(const std::vector<TYDriveInfo>& drives)
{
    std::vector<std::string> lines;
    for (const TYDriveInfo& drive : drives) {
        lines.push_back(formatted("--------------------------------- Drive: %s -----------------------",
                                  drive.rootPath.c_str()));
        lines.push_back(drive.uncPath.empty() ? "        Label:  " + drive.label : "          UNC:  " + drive.uncPath);
        // Printed as eight hexadecimal digits, so USB A, code 16, appears as 0x00000010.
        lines.push_back(formatted("     Position:  0x%08x", static_cast<uint32_t>(drive.position.position)));
        if (drive.uncPath.empty()) {
            lines.push_back(std::string("      BusType:  ") + busTypeName(drive.busType));
            lines.push_back("      Product:  " + drive.productId);
        }
        if (const std::string names = flagNames(drive.flags); !names.empty())
            lines.push_back("        Flags:  " + names);
        // Serial, file system and sizes are reported for mounted volumes only. This ends the block
        // of one drive; the closing rule is still added after the loop.
        if (drive.flags & kDriveNotMounted) {
            lines.push_back("   No disk in drive or not mounted.");
            continue;
        }
        lines.push_back(formatted("   Vol Serial:  %08X", drive.volumeSerial));
        lines.push_back("   Format:      " + drive.fileSystem);
        lines.push_back(formatted("         Free:  %" PRIu64, drive.totalFreeBytes));
        lines.push_back(formatted("        Total:  %" PRIu64, drive.totalBytes));
    }
    lines.push_back("--------------------------------------------------------------------");
    return lines;
}

void logDriveReport(const std::vector<TYDriveInfo>& drives)
{
    // A label is the volume's own text: it is logged as text, never as a format.
    for (const std::string& line : driveReportLines(drives))
        TSY_LOG("%s", line.c_str());
}
