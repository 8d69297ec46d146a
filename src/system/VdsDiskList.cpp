/*
 * Builds a list of disks with their volumes in two passes over the block devices of sysfs. The
 * first pass records the disks and their partitions and sets aside devices stacked on others; the
 * second attaches those as volumes to the disks beneath them, so it needs the disk list complete.
 * Mount points are joined in by device number. lookup() searches only the stored list, so it
 * answers as of the last refresh().
 */
#include "system/VdsDiskList.h"

#include "system/DiskIdentity.h"
#include "system/DiskPortInfo.h"
#include "system/MountTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The sysfs size file counts in units of 512 bytes, whatever the sector size of the disk itself.
constexpr uint64_t kSectorBytes = 512;

std::string firstLine(const fs::path& file)
{
    return sysfsAttribute(file.string());
}

struct Numbers {
    unsigned major = 0;
    unsigned minor = 0;
};

bool readNumbers(const fs::path& folder, Numbers& numbers)
{
    return readBlockNumbers(folder.string(), numbers.major, numbers.minor);
}

uint64_t sizeOf(const fs::path& folder)
{
    unsigned long long sectors = 0;
    char tail = 0;
    // The extra %c catches trailing text: "2048" converts one item and gives 1048576 bytes, while
    // "2048x" converts two and an empty line none, and both of these give 0.
    if (std::sscanf(firstLine(folder / "size").c_str(), "%llu%c", &sectors, &tail) != 1)
        return 0;
    return sectors * kSectorBytes;
}

// The folders under `folder` its iterator lists, in name order; none when it cannot be read.
std::vector<fs::path> entriesOf(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // The error_code forms end the listing at the first error instead of throwing; names gathered
    // until then are kept.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The whole disk a block device belongs to: itself, or the disk holding a partition.
std::string diskOfBlock(const fs::path& sysfsRoot, const std::string& name)
{
    std::error_code error;
    // Entries of class/block are links, so the path must be resolved before its parent means
    // anything: sda1 resolves to a folder inside that of sda, whose name is then the answer.
    const fs::path block = fs::canonical(sysfsRoot / "class/block" / name, error);
    if (error)
        return {};
    return fs::exists(block / "partition") ? block.parent_path().filename().string() : name;
}

} // namespace

int32_t volumeTypeOfLevel(const std::string& level)
{
    if (level == "linear")
        return kVolumeSpan;
    if (level == "raid0")
        return kVolumeStripe;
    if (level == "raid1")
        return kVolumeMirror;
    if (level == "raid4" || level == "raid5" || level == "raid6")
        return kVolumeParity;
    return kVolumeSimple;
}

VdsDiskList::VdsDiskList(std::string sysfsRoot, std::string mountInfoPath)
    : m_sysfsRoot(std::move(sysfsRoot)), m_mountInfoPath(std::move(mountInfoPath))
{
}

TessarayResult VdsDiskList::refresh()
{
    m_disks.clear();
    const fs::path root(m_sysfsRoot);
    std::error_code error;
    if (!fs::is_directory(root / "block", error))
        return TSY_E_FAIL;
    std::map<std::pair<unsigned, unsigned>, std::string> mountPoints;
    // emplace keeps the first entry for a device number, so a device mounted at /a and then listed
    // again at /b is known by /a.
    for (const MountEntry& entry : readMountTable(m_mountInfoPath))
        mountPoints.emplace(std::pair(entry.major, entry.minor), entry.mountPoint);
    auto volumeOf = [&](const fs::path& folder, int32_t type) {
        VdsVolume volume;
        volume.type = type;
        volume.size = sizeOf(folder);
        if (Numbers numbers; readNumbers(folder, numbers)) {
            if (const auto found = mountPoints.find({numbers.major, numbers.minor}); found != mountPoints.end())
                volume.accessPath = found->second;
        }
        return volume;
    };

    std::vector<fs::path> arrays;
    for (const fs::path& block : entriesOf(root / "block")) {
        // Arrays and mapped devices are volumes over disks, not disks.
        if (fs::exists(block / "slaves") && !entriesOf(block / "slaves").empty()) {
            // Set aside because the disks beneath may come later in name order: "dm-0" sorts
            // before "sda".
            arrays.push_back(block);
            continue;
        }
        Numbers numbers;
        // Block devices with no hardware behind them, such as loop devices, have no "device" entry
        // and are left out.
        if (!fs::exists(block / "device") || !readNumbers(block, numbers))
            continue;
        const DiskIdentity identity = readDiskIdentity(m_sysfsRoot, numbers.major, numbers.minor);
        VdsDisk disk;
        disk.diskId = block.filename().string();
        disk.vendorId = firstLine(block / "device/vendor");
        disk.productId = identity.model;
        disk.productRevision = identity.revision;
        disk.serialNumber = diskListSerial(identity.serialNumber);
        disk.busType = identity.busType;
        const std::vector<fs::path> partitions = [&] {
            std::vector<fs::path> found;
            for (const fs::path& entry : entriesOf(block))
                if (fs::exists(entry / "partition"))
                    found.push_back(entry);
            return found;
        }();
        // A disk without partitions counts as one volume itself, since a file system may lie
        // directly on it.
        for (const fs::path& partition : partitions.empty() ? std::vector<fs::path>{block} : partitions) {
            VdsVolume volume = volumeOf(partition, kVolumeSimple);
            volume.diskId = disk.diskId;
            disk.volumes.push_back(std::move(volume));
        }
        m_disks.push_back(std::move(disk));
    }

    for (const fs::path& array : arrays) {
        const std::vector<fs::path> members = entriesOf(array / "slaves");
        const std::string level = firstLine(array / "md/level");
        // A mapped device over several disks without a level joins them end to end.
        const int32_t type = !level.empty()       ? volumeTypeOfLevel(level)
                             : members.size() > 1 ? kVolumeSpan
                                                  : kVolumeSimple;
        const VdsVolume volume = volumeOf(array, type);
        // Each copy of a mirror is a whole volume on its own disk; any other array is held by
        // the disk its last part lies on.
        const auto first = type == kVolumeMirror ? members.begin() : members.end() - 1;
        for (const fs::path& member : std::vector<fs::path>(first, members.end())) {
            const std::string diskId = diskOfBlock(root, member.filename().string());
            for (VdsDisk& disk : m_disks) {
                if (disk.diskId != diskId)
                    continue;
                VdsVolume copy = volume;
                copy.diskId = diskId;
                disk.volumes.push_back(std::move(copy));
            }
        }
    }
    return TSY_OK;
}

int VdsDiskList::lookup(const std::string& accessPath, std::string& productId, std::string& revision,
                        std::string& serial, int32_t& busType, int32_t& volumeType) const
{
    for (const VdsDisk& disk : m_disks) {
        for (const VdsVolume& volume : disk.volumes) {
            // Unmounted volumes have an empty path, so without the first test an empty accessPath
            // would match one of them.
            if (volume.accessPath.empty() || volume.accessPath != accessPath)
                continue;
            // The first match in disk order wins, so a mirror over sda and sdb reports the
            // identity of sda. Without a match the outputs stay untouched.
            productId = disk.productId;
            revision = disk.productRevision;
            serial = disk.serialNumber;
            busType = disk.busType;
            volumeType = volume.type;
            return 0;
        }
    }
    return 1;
}
