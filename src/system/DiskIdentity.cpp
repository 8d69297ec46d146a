/*
 * Builds a disk's identity from sysfs, starting at the major:minor link and following it to the
 * block folder and its hardware device. The bus and ATA port are read out of the resolved device
 * path, the other facts out of small attribute files. Missing attributes leave empty strings or
 * defaults, so a partly described disk still yields a usable record.
 */
#include "system/DiskIdentity.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string attribute(const fs::path& file)
{
    return sysfsAttribute(file.string());
}

// The serial number of a USB disk lives on the USB device, an ancestor of the disk's device.
std::string usbSerial(fs::path device)
{
    // Climbs from the disk towards the root and stops at the first folder with an idVendor file,
    // which marks the USB device itself.
    for (; !device.empty() && device != device.root_path(); device = device.parent_path()) {
        if (fs::exists(device / "idVendor"))
            return attribute(device / "serial");
    }
    return {};
}

int32_t busOf(const std::string& devicePath)
{
    // The order matters: the paths of USB and ATA disks usually contain a "/host" folder too, so
    // the general SCSI test must come last.
    if (devicePath.find("/usb") != std::string::npos)
        return kBusUsb;
    if (devicePath.find("/ata") != std::string::npos)
        return kBusSata;
    if (devicePath.find("/virtual/block/loop") != std::string::npos)
        return kBusFileBackedVirtual;
    if (devicePath.find("/host") != std::string::npos)
        return kBusScsi;
    return 0;
}

// "6:0:1:0" of a SCSI device folder name.
void readScsiAddress(const std::string& name, DiskIdentity& disk)
{
    std::array<unsigned, 4> parts{};
    char tail = 0;
    // Exactly four conversions means four numbers with nothing after them; a fifth would be a
    // trailing character, and the name is refused.
    if (std::sscanf(name.c_str(), "%u:%u:%u:%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4)
        return;
    for (unsigned part : parts) {
        // 255 is the "not known" value of these fields, so 254 is the highest part accepted. One
        // part out of range leaves all four unset.
        if (part > 254)
            return;
    }
    disk.scsiPort = uint8_t(parts[0]);
    disk.scsiPath = uint8_t(parts[1]);
    disk.scsiTarget = uint8_t(parts[2]);
    disk.scsiLun = uint8_t(parts[3]);
}

} // namespace

std::string sysfsAttribute(const std::string& file)
{
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool readBlockNumbers(const std::string& folder, unsigned& major, unsigned& minor)
{
    char tail = 0;
    // "8:1" converts two items and succeeds; "8:1x" converts three and an absent file none, and
    // both fail. The outputs count only when the result is true.
    return std::sscanf(sysfsAttribute(folder + "/dev").c_str(), "%u:%u%c", &major, &minor, &tail) == 2;
}

int32_t ataPortOfDevicePath(const std::string& devicePath)
{
    // The kernel numbers its ATA ports from 1 in the folder names of their devices.
    constexpr std::string_view marker = "/ata";
    constexpr int32_t kMaxPort = 0xFFFF;
    for (size_t at = devicePath.find(marker); at != std::string::npos; at = devicePath.find(marker, at + 1)) {
        size_t end = at + marker.size();
        int32_t number = 0;
        // Stopping once the number passes kMaxPort keeps it far from overflowing, however many
        // digits follow.
        while (end < devicePath.size() && devicePath[end] >= '0' && devicePath[end] <= '9' && number <= kMaxPort)
            number = number * 10 + (devicePath[end++] - '0');
        const bool wholeName = end == devicePath.size() || devicePath[end] == '/';
        // At least one digit must follow the marker and the folder name must end there, so
        // "/ata_port" is passed over and the search goes on. "/ata3/host2" gives 3, hence port 2.
        if (end > at + marker.size() && wholeName && number >= 1 && number <= kMaxPort)
            return number - 1;
    }
    return -1;
}

DiskIdentity readDiskIdentity(const std::string& sysfsRoot, unsigned major, unsigned minor)
{
    DiskIdentity disk;
    std::error_code error;
    const fs::path link = fs::path(sysfsRoot) / "dev/block" / (std::to_string(major) + ":" + std::to_string(minor));
    fs::path block = fs::canonical(link, error);
    if (error)
        return disk;
    disk.found = true;
    // A partition's folder lies inside its disk's folder, and the attributes wanted here belong to
    // the whole disk.
    if (fs::exists(block / "partition"))
        block = block.parent_path();
    const fs::path device = fs::canonical(block / "device", error);
    // Disks such as loop devices have no "device" link; their block path must serve to tell the
    // bus.
    const std::string where = error ? block.string() : device.string();
    disk.busType = busOf(where);
    disk.ataPort = ataPortOfDevicePath(where);
    disk.removable = attribute(block / "removable") == "1";
    disk.solidState = attribute(block / "queue/rotational") == "0";
    disk.rotationRate = disk.solidState ? 1 : 0;
    disk.counters = readDiskCounters((block / "stat").string());
    // `error` still holds the outcome of resolving "device". Without that folder there is no
    // model, serial or SCSI address to read, but the fields set so far stay valid.
    if (error)
        return disk;
    disk.model = attribute(device / "model").substr(0, 20);
    disk.revision = attribute(device / "rev");
    disk.serialNumber = attribute(device / "serial");
    if (disk.serialNumber.empty() && disk.busType == kBusUsb)
        disk.serialNumber = usbSerial(device);
    readScsiAddress(device.filename().string(), disk);
    return disk;
}

DiskCounters readDiskCounters(const std::string& file)
{
    // Reads, merged reads, sectors read, milliseconds reading, then the same four for writes;
    // sectors are of 512 bytes whatever the disk's own size.
    std::ifstream in(file);
    uint64_t fields[8] = {};
    for (uint64_t& field : fields) {
        if (!(in >> field))
            return {};
    }
    constexpr uint64_t kSectorBytes = 512;
    constexpr uint64_t kTicksPerMs = 10000;
    // Fields 3 and 7 are the read and write milliseconds. A time of 5 ms is later stored as 50000
    // units of 100 ns.
    if (fields[3] == 0 || fields[7] == 0)
        return {};
    DiskCounters counters;
    counters.readCount = uint32_t(fields[0]);
    counters.bytesRead = fields[2] * kSectorBytes;
    counters.readTime = fields[3] * kTicksPerMs;
    counters.writeCount = uint32_t(fields[4]);
    counters.bytesWritten = fields[6] * kSectorBytes;
    counters.writeTime = fields[7] * kTicksPerMs;
    return counters;
}

const char* busTypeName(int32_t code)
{
    // The position in the table is the bus code, so the order must agree with the kBus constants:
    // 11 is "SATA".
    static constexpr std::array<const char*, 16> names = {
        "Unknown", "SCSI", "ATAPI", "ATA",  "IEEE 1394",      "SSA",  "Fiber Channel", "USB",
        "RAID",    "iSCSI", "SAS",  "SATA", "Secure Digital", "MMC", "Virtual",       "File Backed Virtual"};
    if (code < 0 || code >= int32_t(names.size()))
        return names[0];
    return names[size_t(code)];
}
