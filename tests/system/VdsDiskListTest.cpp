/*
 * Builds an imitation of sysfs and a mount table in a temporary folder and checks what the disk
 * list makes of them. A refresh reads the tree into disks with their volumes; a lookup then leads
 * from a mount path to the product, serial number, bus and volume kind. The refresh has to come
 * first. Each test gets a tree of its own, so one of them can delete it.
 */
#include "system/VdsDiskList.h"

#include "system/DiskIdentity.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// sysfs as the kernel lays it out for three SATA disks: sda with a partition mounted on its own,
// sdb and sdc each with two partitions, their first ones mirrored in md0 and their second ones
// in the parity array md1; and a mount table with the three volumes mounted.
class ArraySysfs {
public:
    // The root must be an absolute path: the links below hold it as their target, and a relative
    // target would be resolved from the folder of the link.
    explicit ArraySysfs(const fs::path& root) : m_root(root)
    {
        // Creating a link does not create its parent folder, and no helper makes this one.
        fs::create_directories(m_root / "sys/block");
        disk("sda", 0, 1, "WDC WD40EFRX-68N32N0", "WD-WCC7K1234567");
        // The numbers leave room for the partitions: sdb is 8:16, so sdb1 and sdb2 are 8:17 and
        // 8:18, and sdc starts at 8:32.
        disk("sdb", 16, 2, "ST4000VN008-2DR166", "ZDH1ABCD");
        disk("sdc", 32, 3, "ST4000VN008-2DR166", "ZDH1EFGH");
        array("md0", 0, "raid1", {"sdb1", "sdc1"});
        array("md1", 1, "raid5", {"sdb2", "sdc2"});
        // The third field is the device number and the fifth the mount point, so 8:1 is sda1 and
        // 9:0 is md0. No partition of sdb or sdc is mounted itself.
        write(m_root / "mountinfo",
              "22 1 8:1 / /mnt/media1 rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
              "23 1 9:0 / /mnt/mirror rw,relatime shared:2 - xfs /dev/md0 rw\n"
              "24 1 9:1 / /mnt/parity rw,relatime shared:3 - xfs /dev/md1 rw\n");
    }

private:
    void disk(const std::string& name, int minor, int ata, const std::string& model, const std::string& serial)
    {
        // The ataN folder in the path marks a disk on an ATA port; the lookup test expects the
        // SATA bus for it.
        const fs::path device = m_root / "sys/devices/pci0000:00/0000:00:1f.2" / ("ata" + std::to_string(ata)) /
                                "host0/target0:0:0/0:0:0:0";
        const fs::path block = device / "block" / name;
        write(device / "model", model + "\n");
        write(device / "rev", "0A01\n");
        // The vendor is padded with blanks to eight characters, and the listing test expects it
        // trimmed.
        write(device / "vendor", "ATA     \n");
        write(device / "serial", serial + "\n");
        write(block / "dev", "8:" + std::to_string(minor) + "\n");
        // Sizes are in sectors of 512 bytes, which makes this disk about 4 TB.
        write(block / "size", "7814037168\n");
        // This link leads back up to a folder that contains it, so a walk that follows links would
        // go round for ever.
        fs::create_directory_symlink(device, block / "device");
        link(name, block, "8:" + std::to_string(minor));
        fs::create_directory_symlink(block, m_root / "sys/block" / name);
        const int partitions = name == "sda" ? 1 : 2;
        for (int p = 1; p <= partitions; ++p) {
            const std::string part = name + std::to_string(p);
            write(block / part / "partition", std::to_string(p) + "\n");
            write(block / part / "dev", "8:" + std::to_string(minor + p) + "\n");
            // 2000000 sectors of 512 bytes are the 1024000000 bytes in the listing below.
            write(block / part / "size", "2000000\n");
            link(part, block / part, "8:" + std::to_string(minor + p));
        }
    }
    void array(const std::string& name, int minor, const std::string& level, const std::vector<std::string>& members)
    {
        const fs::path block = m_root / "sys/devices/virtual/block" / name;
        write(block / "dev", "9:" + std::to_string(minor) + "\n");
        write(block / "size", "4000000\n");
        write(block / "md/level", level + "\n");
        fs::create_directories(block / "slaves");
        // The target is itself a link to the partition's folder, so finding the disk of a member
        // takes two steps.
        for (const std::string& member : members)
            fs::create_directory_symlink(m_root / "sys/class/block" / member, block / "slaves" / member);
        link(name, block, "9:" + std::to_string(minor));
        fs::create_directory_symlink(block, m_root / "sys/block" / name);
    }
    // Makes a block device reachable both by its name and by its major and minor number.
    void link(const std::string& name, const fs::path& block, const std::string& numbers)
    {
        fs::create_directories(m_root / "sys/class/block");
        fs::create_directories(m_root / "sys/dev/block");
        fs::create_directory_symlink(block, m_root / "sys/class/block" / name);
        fs::create_directory_symlink(block, m_root / "sys/dev/block" / numbers);
    }
    // Creates the missing parent folders, so the callers can write their files in any order.
    static void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    fs::path m_root;
};

class VdsDiskListTest : public ::testing::Test {
protected:
    VdsDiskListTest() : sysfs(folder.path()) {}

    // Members are initialised in the order of declaration, and the two below take their paths from
    // this one, so it has to stay first.
    TempFolder folder;
    ArraySysfs sysfs;
    VdsDiskList list{folder / "sys", folder / "mountinfo"};
};

TEST_F(VdsDiskListTest, MountedVolumesLeadToTheirDisksAndKinds)
{
    ASSERT_EQ(list.refresh(), TSY_OK);
    const struct {
        const char* path;
        int found;
        const char* product;
        const char* serial;
        int32_t type;
    } cases[] = {
        {"/mnt/media1", 0, "WDC WD40EFRX-68N32N0", "WD-WCC7K1234567", kVolumeSimple},
        {"/mnt/mirror", 0, "ST4000VN008-2DR166", "ZDH1ABCD", kVolumeMirror}, // the first disk holding a copy
        {"/mnt/parity", 0, "ST4000VN008-2DR166", "ZDH1EFGH", kVolumeParity}, // the disk of its last part
        {"/mnt/media1/", 1, "", "", -1},                                      // the path exactly
        {"/mnt", 1, "", "", -1},
        {"", 1, "", "", -1}, // unmounted volumes have no path to match
    };
    for (const auto& c : cases) {
        std::string product, revision, serial;
        // The outputs start with values that no found row expects, so a failed lookup is seen to
        // leave them alone.
        int32_t bus = -1;
        int32_t type = -1;
        EXPECT_EQ(list.lookup(c.path, product, revision, serial, bus, type), c.found) << c.path;
        EXPECT_EQ(product, c.product) << c.path;
        EXPECT_EQ(serial, c.serial) << c.path;
        EXPECT_EQ(type, c.type) << c.path;
        EXPECT_EQ(bus, c.found == 0 ? kBusSata : -1) << c.path;
    }
}

TEST_F(VdsDiskListTest, EveryDiskListsItsPartitionsAndTheArraysOnIt)
{
    ASSERT_EQ(list.refresh(), TSY_OK);
    std::string listed;
    for (const VdsDisk& disk : list.disks()) {
        listed += disk.diskId + "(" + disk.vendorId + ", " + disk.productRevision + "):";
        for (const VdsVolume& volume : disk.volumes)
            listed += " " + std::to_string(volume.type) + "@" + volume.accessPath + "/" + std::to_string(volume.size);
        listed += "\n";
    }
    // A volume is written as kind@path/bytes, and an unmounted one has nothing between the @ and
    // the slash. The mirror is listed under both of its disks, but the parity array under sdc
    // alone, which is why its lookup gave the serial number of sdc.
    EXPECT_EQ(listed, "sda(ATA, 0A01): 10@/mnt/media1/1024000000\n"
                      "sdb(ATA, 0A01): 10@/1024000000 10@/1024000000 13@/mnt/mirror/2048000000\n"
                      "sdc(ATA, 0A01): 10@/1024000000 10@/1024000000 13@/mnt/mirror/2048000000 "
                      "14@/mnt/parity/2048000000\n");
    // A refresh starts afresh.
    ASSERT_EQ(list.refresh(), TSY_OK);
    EXPECT_EQ(list.disks().size(), 3u);
}

TEST_F(VdsDiskListTest, WithoutSysfsTheListIsEmptyAndNothingIsFound)
{
    // The first refresh fills the list, so that the failing one has something to clear.
    ASSERT_EQ(list.refresh(), TSY_OK);
    fs::remove_all(folder / "sys");
    EXPECT_EQ(list.refresh(), TSY_E_FAIL);
    EXPECT_TRUE(list.disks().empty());
    std::string product, revision, serial;
    int32_t bus = 0;
    int32_t type = 0;
    EXPECT_EQ(list.lookup("/mnt/media1", product, revision, serial, bus, type), 1);
}

TEST(VolumeTypeTest, ArrayLevelsGiveTheirKinds)
{
    // Levels outside the linear, striped, mirrored and parity ones fall back to the simple kind,
    // raid10 among them.
    const std::pair<const char*, int32_t> cases[] = {
        {"linear", kVolumeSpan},    {"raid0", kVolumeStripe},  {"raid1", kVolumeMirror}, {"raid4", kVolumeParity},
        {"raid5", kVolumeParity},   {"raid6", kVolumeParity},  {"raid10", kVolumeSimple}, {"", kVolumeSimple},
        {"container", kVolumeSimple},
    };
    for (const auto& [level, type] : cases)
        EXPECT_EQ(volumeTypeOfLevel(level), type) << level;
}

} // namespace
