// The drives the manager finds mounted: the mount table, the disk behind each volume in a fake
// sysfs tree, the letters volumes get, the USB ports, and volumes coming and going.
#include "base/SystemInfo.h"
#include "system/DiskIdentity.h"
#include "system/DrivePlacement.h"
#include "system/MountTable.h"
#include "system/TessarayDriveMgr.h"
#include "system/VdsDiskList.h"
#include "utils/DriveMap.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(MountTableTest, EntriesWithEscapesAndOptionalFieldsAndMalformedLinesSkipped)
{
    TempFolder folder;
    // The first line has two optional fields before the lone "-" and the others have none, so type
    // and source must be found from the "-". The doubled backslash puts a literal \040, the octal
    // escape for a blank, in the file. The last line is dropped for its minor number "x".
    std::ofstream(folder / "mountinfo")
        << "22 1 8:17 / /media/my\\040stick rw,nosuid shared:5 master:1 - vfat /dev/sdb1 rw\n"
        << "this line is not a mount\n"
        << "23 1 0:21 / /proc rw - proc proc rw\n"
        << "24 1 8:x / /mnt/bad rw - ext4 /dev/sdc1 rw\n";
    const std::vector<MountEntry> table = readMountTable(folder / "mountinfo");
    // Stops the test here on a wrong size, as the lines below index the table.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].major, 8u);
    EXPECT_EQ(table[0].minor, 17u);
    EXPECT_EQ(table[0].mountPoint, "/media/my stick");
    EXPECT_EQ(table[0].fsType, "vfat");
    EXPECT_EQ(table[0].source, "/dev/sdb1");
    EXPECT_EQ(table[1].mountPoint, "/proc");
    // A table that can't be read gives an empty list, not an exception.
    EXPECT_TRUE(readMountTable(folder / "missing").empty());
}

TEST(MountTableTest, OnlyBlockDevicesUnderAMountRootAreRecordingVolumes)
{
    // A volume must lie below a root. The root "/media" itself is refused, and so is
    // "/mediastick", which shares the letters but not the folder. "tmpfs" is refused although it
    // is mounted in the right place, because its source is no device.
    const std::vector<std::string> roots = {"/media", "/run/media"};
    const struct {
        const char* source;
        const char* mountPoint;
        bool recording;
    } cases[] = {
        {"/dev/sdb1", "/media/stick", true},  {"/dev/sdb1", "/run/media/u/stick", true},
        {"/dev/sda1", "/", false},            {"/dev/sda1", "/etc/hosts", false},
        {"/dev/sdb1", "/media", false},       {"/dev/sdb1", "/mediastick", false},
        {"tmpfs", "/media/ram", false},
    };
    for (const auto& c : cases) {
        // The other fields keep their defaults, so the answer rests on source and mount point
        // alone.
        MountEntry entry;
        entry.source = c.source;
        entry.mountPoint = c.mountPoint;
        EXPECT_EQ(isRecordingVolume(entry, roots), c.recording) << c.source << " on " << c.mountPoint;
    }
}

// A sysfs tree laid out as the kernel lays it out, with a USB stick (8:17, partition of sdb), a
// SATA solid-state disk (8:0) and a RAID stripe (9:0) over partitions of two SATA disks; each
// block device is found by its numbers and by its name, each disk among the machine's disks.
class FakeSysfs {
public:
    explicit FakeSysfs(const std::string& root) : m_root(root)
    {
        // The serial lies in the USB device's folder, two levels above the folder with the model,
        // so a reader has to climb to find it. Its inner blank is there to show where white space
        // is kept and where it is removed.
        const fs::path usb = m_root / "devices/pci0000:00/0000:00:14.0/usb1/1-2";
        const fs::path stick = usb / "1-2:1.0/host6/target6:0:0/6:0:0:0";
        write(usb / "idVendor", "0781");
        write(usb / "serial", "4C530001 160729110\n");
        write(stick / "model", "Cruzer Blade    \n");
        write(stick / "rev", "1.00\n");
        write(stick / "block/sdb/removable", "1\n");
        write(stick / "block/sdb/queue/rotational", "1\n");
        // Read from, never written to: its counters tell nothing.
        write(stick / "block/sdb/stat", "     120        0     9600      340        0        0        0        0        0\n");
        write(stick / "block/sdb/sdb1/partition", "1\n");
        fs::create_directory_symlink(stick, stick / "block/sdb/device");
        block("sdb", stick / "block/sdb", "8:16", true);
        block("sdb1", stick / "block/sdb/sdb1", "8:17", false);

        // The SCSI address 2:0:1:0 has target 1, so that mixing up target, path and unit number
        // shows in the tests.
        const fs::path sata = m_root / "devices/pci0000:00/0000:00:17.0/ata3/host2/target2:0:1/2:0:1:0";
        write(sata / "model", "Samsung SSD 870 EVO 1TB\n");
        write(sata / "rev", "SVT01B6Q\n");
        write(sata / "serial", "S5Y1NF0R\n");
        write(sata / "block/sda/removable", "0\n");
        write(sata / "block/sda/queue/rotational", "0\n");
        // In order: reads, merged reads, sectors read, milliseconds reading, then the same four
        // for writes. The identity test expects these figures converted.
        write(sata / "block/sda/stat",
              "   52311     1204  8395412    16234    20811    31502  2415880    90517        0    41230   106751\n");
        fs::create_directory_symlink(sata, sata / "block/sda/device");
        block("sda", sata / "block/sda", "8:0", true);

        // ATA port 9 becomes host 8 with numbers 8:96 and 8:97 for disk and partition; port 10
        // becomes host 9 with 8:112 and 8:113.
        sataDisk("sdd", 9, 96, "ZDH1ABCD");
        sataDisk("sde", 10, 112, "ZDH1EFGH");
        // The stripe has neither a "device" link nor a model, so its identity has to come from the
        // disks under it. The "slaves" links lead through class/block to the partitions' folders.
        const fs::path raid = m_root / "devices/virtual/block/md0";
        write(raid / "md/level", "raid0\n");
        fs::create_directories(raid / "slaves");
        for (const char* member : {"sdd1", "sde1"})
            fs::create_directory_symlink(m_root / "class/block" / member, raid / "slaves" / member);
        block("md0", raid, "9:0", true);
    }

    // A SATA disk on ATA port `ata` (the kernel's number, from 1), 8:`minor`, with one partition
    // (8:`minor` + 1) named after it; no serial when `serial` is empty.
    void sataDisk(const std::string& name, int ata, unsigned minor, const std::string& serial)
    {
        // Host numbers count from 0 and `ata` from 1, so `ata` must be at least 1. For 6 the path
        // ends in ata6/host5/target5:0:0/5:0:0:0.
        const std::string host = std::to_string(ata - 1);
        const fs::path device = m_root / "devices/pci0000:00/0000:00:17.0" / ("ata" + std::to_string(ata)) /
                                ("host" + host) / ("target" + host + ":0:0") / (host + ":0:0:0");
        write(device / "model", "ST4000VN008-2DR166\n");
        // An empty serial leaves the file out altogether, which is not the same as a file with an
        // empty line.
        if (!serial.empty())
            write(device / "serial", serial + "\n");
        const fs::path disk = device / "block" / name;
        // This also creates the disk's own folder, which must exist before the "device" link is
        // put in it.
        write(disk / (name + "1") / "partition", "1\n");
        fs::create_directory_symlink(device, disk / "device");
        block(name, disk, "8:" + std::to_string(minor), true);
        // The partition takes the next minor number, so callers must leave room between disks;
        // those in use are 16 apart.
        block(name + "1", disk / (name + "1"), "8:" + std::to_string(minor + 1), false);
    }

private:
    static void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Registers a folder under its numbers and its name. `folder` must be the real path in the
    // tree, because the links point straight at it. Registering the same name or numbers twice
    // throws.
    void block(const std::string& name, const fs::path& folder, const std::string& numbers, bool wholeDisk)
    {
        write(folder / "dev", numbers + "\n");
        for (const char* index : {"dev/block", "class/block", "block"})
            fs::create_directories(m_root / index);
        fs::create_directory_symlink(folder, m_root / "dev/block" / numbers);
        fs::create_directory_symlink(folder, m_root / "class/block" / name);
        // Partitions are left out here, so a walk over "block" meets whole disks only.
        if (wholeDisk)
            fs::create_directory_symlink(folder, m_root / "block" / name);
    }
    fs::path m_root;
};

TEST(DiskIdentityTest, TheDiskOfAPartitionAndOfAWholeDiskFromSysfs)
{
    TempFolder folder;
    FakeSysfs sysfs(folder.path());

    // 8:17 is the partition sdb1, yet the model, serial and flags come from the disk above it.
    const DiskIdentity stick = readDiskIdentity(folder.path(), 8, 17);
    ASSERT_TRUE(stick.found);
    EXPECT_EQ(stick.busType, kBusUsb);
    EXPECT_EQ(stick.model, "Cruzer Blade");
    EXPECT_EQ(stick.revision, "1.00");
    // The inner blank is kept at this level; the drive list removes it later.
    EXPECT_EQ(stick.serialNumber, "4C530001 160729110"); // from the USB device
    EXPECT_EQ(stick.scsiPort, 6);
    EXPECT_TRUE(stick.removable);
    EXPECT_FALSE(stick.solidState);
    EXPECT_EQ(stick.rotationRate, 0);
    // The stat file does show 120 reads and 9600 sectors, but with no writes at all the counters
    // are left at zero.
    EXPECT_EQ(stick.counters.bytesRead, 0u);
    EXPECT_EQ(stick.counters.readCount, 0u);

    const DiskIdentity ssd = readDiskIdentity(folder.path(), 8, 0);
    ASSERT_TRUE(ssd.found);
    EXPECT_EQ(ssd.busType, kBusSata);
    // The model in the file has 23 characters. The cut at 20 falls just after "EVO ", and the
    // blank it leaves at the end is not trimmed.
    EXPECT_EQ(ssd.model, "Samsung SSD 870 EVO "); // the first 20 characters
    EXPECT_EQ(ssd.serialNumber, "S5Y1NF0R");
    // Port, path, target and unit number are the four parts of 2:0:1:0. The ATA port is found
    // separately, from ata3 less one, and happens to be 2 as well.
    EXPECT_EQ(ssd.scsiPort, 2);
    EXPECT_EQ(ssd.scsiPath, 0);
    EXPECT_EQ(ssd.scsiTarget, 1);
    EXPECT_EQ(ssd.scsiLun, 0);
    EXPECT_EQ(ssd.ataPort, 2);
    EXPECT_TRUE(ssd.solidState);
    // A solid-state disk reports 1 here, not 0; the stick above, marked as rotational, reports 0.
    EXPECT_EQ(ssd.rotationRate, 1);
    EXPECT_EQ(ssd.counters.readCount, 52311u);
    // Sectors count 512 bytes, so this is 4,298,450,944 bytes, just past what 32 bits hold.
    EXPECT_EQ(ssd.counters.bytesRead, 8395412ull * 512);
    // Milliseconds become units of 100 nanoseconds, hence the factor 10000: 16234 ms is
    // 162,340,000 units.
    EXPECT_EQ(ssd.counters.readTime, 16234ull * 10000);
    EXPECT_EQ(ssd.counters.writeCount, 20811u);
    EXPECT_EQ(ssd.counters.bytesWritten, 2415880ull * 512);
    EXPECT_EQ(ssd.counters.writeTime, 90517ull * 10000);
    // A file that ends early is no counters at all.
    EXPECT_EQ(readDiskCounters(folder / "no-such-stat").readCount, 0u);

    // The stripe over two disks is a volume of the disk its last part is on.
    VdsDiskList disks(folder.path(), folder / "no-mountinfo");
    // The refresh succeeds although the mount table named above does not exist.
    ASSERT_EQ(disks.refresh(), TSY_OK);
    std::string kinds;
    // Writes each disk as its name, a colon and the kinds of its volumes, so that one comparison
    // covers both the order of the disks and what lies on them.
    for (const VdsDisk& disk : disks.disks()) {
        kinds += disk.diskId + ":";
        for (const VdsVolume& volume : disk.volumes)
            kinds += std::to_string(volume.type) + ",";
    }
    // The whole disk sda, which has no partitions, still counts as one volume. The 12 is the
    // stripe: it appears once, under sde, because sde1 is its last part.
    EXPECT_EQ(kinds, "sda:10,sdb:10,sdd:10,sde:10,12,");

    // No link exists for 9:9. The target is then 255 and not 0, which would be a real target.
    const DiskIdentity unknown = readDiskIdentity(folder.path(), 9, 9);
    EXPECT_FALSE(unknown.found);
    EXPECT_EQ(unknown.scsiTarget, 255);
}

TEST(DrivePlacementTest, NamesOfPositionsAndBuses)
{
    // The names end at 34. Position 76 is used for drives that span several disks, but has no name
    // either.
    EXPECT_STREQ(drivePositionName(0), "no disk");
    EXPECT_STREQ(drivePositionName(8), "SATA OS");
    EXPECT_STREQ(drivePositionName(17), "USB B");
    EXPECT_STREQ(drivePositionName(34), "Network 11");
    EXPECT_STREQ(drivePositionName(35), "unknown");
    EXPECT_STREQ(drivePositionName(76), "unknown");
    EXPECT_STREQ(busTypeName(7), "USB");
    EXPECT_STREQ(busTypeName(15), "File Backed Virtual");
    EXPECT_STREQ(busTypeName(16), "Unknown");
}

TEST(DrivePlacementTest, UsbSticksTakeFreePortsAndComeBackToTheirOwn)
{
    // The memory outlives the list: clearing `listed` stands for a rebuild, after which a stick
    // should find its own port again.
    UsbSlotMemory memory;
    std::vector<DrivePosition> listed;
    const auto insert = [&](uint32_t serial, int32_t letter) {
        // A port of 0 means none was free, and such a stick is not added to the list.
        const int32_t port = placeUsbDisk(serial, listed, memory);
        if (port != 0)
            listed.push_back({port, letter});
        return port;
    };
    EXPECT_EQ(insert(0x1111, 'd'), kUsbPortA);
    EXPECT_EQ(insert(0x2222, 'e'), kUsbPortB);
    EXPECT_EQ(insert(0x3333, 'f'), 0); // both ports taken
    listed.clear();
    // Inserted first into an empty list, this stick would get port A if it were not remembered at
    // B.
    EXPECT_EQ(insert(0x2222, 'e'), kUsbPortB); // remembered at B, which is free
    EXPECT_EQ(insert(0x1111, 'd'), kUsbPortA);
    // Another drive now holds B, so the remembered port yields to the free one.
    listed = {{kUsbPortB, 'g'}};
    EXPECT_EQ(placeUsbDisk(0x2222, listed, memory), kUsbPortA); // its B is taken

    // A stick without a serial is placed but never remembered.
    listed.clear();
    EXPECT_EQ(placeUsbDisk(0, listed, memory), kUsbPortA);
    EXPECT_EQ(memory.slotFor(0), -1);
}

TEST(DrivePlacementTest, TheMemoryKeepsSevenSticksAndOverwritesTheOldest)
{
    UsbSlotMemory memory;
    // Eight serials go in and seven fit, so the eighth takes the place of the first and 2 to 8
    // remain.
    for (uint32_t serial = 1; serial <= 8; ++serial)
        memory.remember(serial, kUsbPortB);
    EXPECT_EQ(memory.slotFor(1), -1);
    for (uint32_t serial = 2; serial <= 8; ++serial)
        EXPECT_EQ(memory.slotFor(serial), kUsbPortB) << serial;
    memory.remember(9, 30); // not a USB port
    EXPECT_EQ(memory.slotFor(9), -1);
}

TEST(DrivePlacementTest, ThePositionListIsSortedByPositionThenLetter)
{
    // The two entries at position 16 are given with 'g' first, so the letter has to decide between
    // them.
    std::vector<DrivePosition> list = {{54, 'e'}, {16, 'g'}, {16, 'd'}, {3, 'z'}};
    sortPositionList(list, false);
    EXPECT_EQ(list, (std::vector<DrivePosition>{{3, 'z'}, {16, 'd'}, {16, 'g'}, {54, 'e'}}));
}

TEST(DrivePlacementTest, TheOldMappingListsTheInternalBaysInTheOldChassisOrder)
{
    // With the old mapping bay 9 comes straight after bay 1 and before bay 3, while 12 and 16 stay
    // at the end. The two drives at position 3 are sorted by letter in both cases.
    const std::vector<DrivePosition> list = {{16, 'a'}, {4, 'b'}, {9, 'c'}, {3, 'e'}, {12, 'f'}, {1, 'g'}, {3, 'd'}};
    const struct {
        bool oldVjMapping;
        std::vector<DrivePosition> sorted;
    } cases[] = {
        {false, {{1, 'g'}, {3, 'd'}, {3, 'e'}, {4, 'b'}, {9, 'c'}, {12, 'f'}, {16, 'a'}}},
        {true, {{1, 'g'}, {9, 'c'}, {3, 'd'}, {3, 'e'}, {4, 'b'}, {12, 'f'}, {16, 'a'}}},
    };
    for (const auto& c : cases) {
        std::vector<DrivePosition> sorted = list;
        sortPositionList(sorted, c.oldVjMapping);
        EXPECT_EQ(sorted, c.sorted) << c.oldVjMapping;
    }
}

TEST(DrivePlacementTest, CardReadersTakeTheirSlotsOnTheLargeChassisAndScsiTargetsTheEsataPorts)
{
    // Bus, product and port must all fit. The P2 drive counts on SCSI at ports 16 and 17, the CF
    // reader on ATA at ports 0 and 2, and "SxS" on bus 0 with exactly that name, so "SxS Pro" gets
    // nothing. A slot of 0 means that the device is no card reader with a place.
    const struct {
        int32_t bus;
        const char* product;
        uint8_t port;
        int32_t slot;
    } cases[] = {
        {kBusScsi, "AJ-P2 Drive", 16, 20}, {kBusScsi, "AJ-P2 Drive", 17, 21}, {kBusScsi, "AJ-P2 Drive", 18, 0},
        {kBusScsi, "Ultrastar", 16, 0},    {kBusAta, "CF Reader", 0, 22},      {kBusAta, "CF Reader", 2, 23},
        {kBusAta, "CF Reader", 1, 0},      {kBusAta, "ST4000", 0, 0},          {kBusSata, "CF Reader", 0, 0},
        {0, "SxS", 0, 18},                 {0, "SxS Pro", 0, 0},               {kBusUsb, "SxS", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vjCardReaderSlot(c.bus, c.product, c.port, {}), c.slot) << c.product << " " << int(c.port);
    // Two SxS readers take both slots; a third gets none.
    std::vector<DrivePosition> listed;
    // Unlike the readers above, the slot here depends on what is already listed: 18, then 19, then
    // none.
    for (const int32_t slot : {18, 19, 0}) {
        EXPECT_EQ(vjCardReaderSlot(0, "SxS", 0, listed), slot);
        listed.push_back({slot, char('k' + listed.size())});
    }
    // Targets 0 to 3 become positions 12 to 15; 4 and 5 have no port.
    for (uint8_t target = 0; target < 6; ++target)
        EXPECT_EQ(esataPortOfTarget(target), target < 4 ? 12 + target : 0) << int(target);
    EXPECT_STREQ(drivePositionName(esataPortOfTarget(3)), "ESATA 4");
}

TEST(DrivePlacementTest, BaysOfControllerPortsOnBothChassis)
{
    // A bay of 0 means none. The columns for the large chassis agree up to port 5 and part at port
    // 6, which is bay 6 in the newer mapping and 12 in the old. The ports 255 and -1 are the "not
    // found" answers of the serial lookup and of the device path parser, so they must lead to no
    // bay.
    const struct {
        int32_t port;
        int32_t vj;    // the newer large chassis
        int32_t vjOld; // with the old bay mapping
        int32_t vl;
    } cases[] = {
        {0, 1, 1, 1},     {1, 2, 2, 2},     {2, 4, 4, 3},     {3, 3, 3, 5},    {4, 5, 5, 12},
        {5, 8, 8, 8},     {6, 6, 12, 0},    {7, 7, 13, 0},    {8, 9, 14, 0},   {9, 10, 15, 0},
        {10, 12, 6, 0},   {11, 13, 7, 0},   {12, 14, 9, 0},   {13, 15, 10, 0}, {14, 0, 0, 0},
        {15, 0, 0, 0},    {255, 0, 0, 0},   {-1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vjBayOfPort(c.port, false), c.vj) << c.port;
        EXPECT_EQ(vjBayOfPort(c.port, true), c.vjOld) << c.port;
        EXPECT_EQ(vlBayOfPort(c.port), c.vl) << c.port;
    }
}

// A manager reading a fake mount table and the fake sysfs tree, in a working folder whose
// prefs.ini binds E: to one of the mount points, on a machine that is neither of the two chassis
// with bay tables (tests that want one say so).
class DriveDiscoveryTest : public ::testing::Test {
protected:
    // The manager is a member and exists before this body runs. The settings and the mount table
    // written here are therefore read later, when a test first needs the drive list. The relative
    // name prefs.ini lands in the temporary folder because `inFolder` has already changed the
    // working folder.
    DriveDiscoveryTest() : sysfs(folder / "sys"), inFolder(folder.path())
    {
        overrideLogicalProcessorCount(4);
        fs::create_directories(folder / "media/stick");
        fs::create_directories(folder / "media/ssd");
        fs::create_directories(folder / "media/bound");
        fs::create_directories(folder / "media/raid");
        // Nothing a test asks for labels a real disk.
        std::ofstream("prefs.ini") << "[prefs]\nsystem_dry_run=true\ndrive_e=" << (folder / "media/bound") << "\n";
        writeTable({stickLine(), ssdLine(), boundLine(), raidLine()});
        // The letters are collected in the order of the signals, so a test can compare the whole
        // string and notice one too many.
        QObject::connect(&manager, &TessarayDriveMgr::driveArrived, [this](QChar l) { arrived += l.toLatin1(); });
        QObject::connect(&manager, &TessarayDriveMgr::driveRemoved, [this](QChar l) { removed += l.toLatin1(); });
    }

    ~DriveDiscoveryTest() override { overrideLogicalProcessorCount(0); }

    // The numbers tie a line to a disk in the fake tree, here 8:17 to sdb1; the /dev name is just
    // reported. A later test gives three disks the same source and still expects different places
    // for them.
    std::string stickLine() const { return "30 1 8:17 / " + (folder / "media/stick") + " rw - vfat /dev/sdb1 rw"; }
    std::string ssdLine() const { return "31 1 8:0 / " + (folder / "media/ssd") + " rw - ext4 /dev/sda rw"; }
    // The fake tree has no 8:33, so this volume is mounted but its disk is unknown.
    std::string boundLine() const { return "32 1 8:33 / " + (folder / "media/bound") + " rw - ext4 /dev/sdc1 rw"; }
    std::string raidLine() const { return "33 1 9:0 / " + (folder / "media/raid") + " rw - xfs /dev/md0 rw"; }
    // Replaces the whole table, so a volume left out of `lines` counts as unmounted. The /proc
    // line stays in as a mount that must never become a drive.
    void writeTable(const std::vector<std::string>& lines)
    {
        std::ofstream out(folder / "mountinfo");
        out << "21 1 0:21 / /proc rw - proc proc rw\n";
        for (const std::string& line : lines)
            out << line << "\n";
    }

    // The order of these members matters. The folder comes first because the others are built from
    // its path, and it goes last, after the manager and the change of working folder have ended.
    TempFolder folder;
    FakeSysfs sysfs;
    WorkingFolderScope inFolder;
    TessarayDriveMgr manager{DriveSources{folder / "mountinfo", folder / "sys", {folder / "media"}}};
    std::string arrived;
    std::string removed;
};

TEST_F(DriveDiscoveryTest, FoundVolumesTakeTheNextFreeLettersAndBoundFoldersKeepTheirs)
{
    // Letters follow the order of the mount table: the stick gets D, the disk skips the bound E
    // and gets F, the stripe gets G. Lookups take either case of a letter.
    ASSERT_EQ(manager.rebuildDriveList(), TSY_S_DRIVES_REBUILT);
    TYDriveInfo stick, ssd, bound;
    ASSERT_EQ(manager.getDriveInfo('D', stick), TSY_OK);
    ASSERT_EQ(manager.getDriveInfo('f', ssd), TSY_OK); // E: is bound in prefs.ini
    ASSERT_EQ(manager.getDriveInfo('e', bound), TSY_OK);
    EXPECT_EQ(stick.rootPath, "D:\\");
    EXPECT_EQ(stick.fileSystem, "vfat");
    EXPECT_EQ(stick.dosDevicePath, "/dev/sdb1");
    EXPECT_EQ(stick.productId, "Cruzer Blade");
    EXPECT_EQ(stick.serialNumber, "4C530001160729110"); // white space removed
    EXPECT_EQ(stick.busType, kBusUsb);
    EXPECT_EQ(stick.position, (DrivePosition{kUsbPortA, 'd'}));
    EXPECT_TRUE(stick.flags & kDriveRemovable);
    // None of the fake files states a size, so the exact number can't be known here.
    EXPECT_GT(stick.totalBytes, 0u);
    // No bay table applies with 4 processors, so the disk is placed by its letter: A is position
    // 50, which makes F 55.
    EXPECT_EQ(ssd.position, (DrivePosition{kLetterPositionA + 5, 'f'}));
    EXPECT_TRUE(ssd.flags & kDriveSolidState);
    EXPECT_EQ(ssd.rotationRate, 1);
    EXPECT_EQ(ssd.counters.writeCount, 20811u);
    EXPECT_EQ(bound.dosDevicePath, "/dev/sdc1");
    // Listing the drives also tells the path translation where D: is.
    EXPECT_EQ(nativePath("D:\\clips\\take.mov"), folder / "media/stick/clips/take.mov");
    // C is listed at 52 though no line of the mount table names it. The list is sorted by position
    // and not by letter, so D at its USB port comes first.
    EXPECT_EQ(manager.getPositionList(),
              (std::vector<DrivePosition>{{kUsbPortA, 'd'}, {52, 'c'}, {54, 'e'}, {55, 'f'}, {kMultiDiskPosition, 'g'}}));
}

TEST_F(DriveDiscoveryTest, SataDisksGoToTheBaysOfTheirControllerPortsOnTheChassisThatHaveThem)
{
    sysfs.sataDisk("sdf", 6, 128, "WD-WX61AA0DNX12"); // ATA port 5, the system disk's bay
    sysfs.sataDisk("sdg", 2, 144, "");                // port 1; no serial to find it by
    sysfs.sataDisk("sdh", 8, 160, "WD-WX61AA0DNX34"); // port 7, which leads to no bay
    std::vector<std::string> lines = {stickLine(), ssdLine(), boundLine(), raidLine()};
    const std::pair<const char*, const char*> volumes[] = {
        {"media/second", "8:129"}, {"media/noserial", "8:145"}, {"media/port7", "8:161"}};
    for (const auto& [at, numbers] : volumes) {
        fs::create_directories(folder / at);
        // The three lines share one source, so only the numbers can lead to the right disk.
        lines.push_back("36 1 " + std::string(numbers) + " / " + (folder / at) + " rw - ext4 /dev/x rw");
    }
    writeTable(lines); // letters D stick, F ssd, G stripe, H port 5, I port 1, J port 7; E is bound
    const struct {
        int processors;
        std::vector<DrivePosition> positions;
        bool secondSystemVolume; // logged
    } cases[] = {
        // Port 2 is "SATA 3G A", port 1 "SATA 6G B"; port 5's "SATA OS" holds the system, so another
        // volume there goes to "SATA 3G C".
        {8, {{2, 'i'}, {3, 'f'}, {11, 'h'}, {16, 'd'}, {52, 'c'}, {54, 'e'}, {59, 'j'}, {76, 'g'}}, true},
        // The controllers of the large chassis tell no port here: every disk keeps its letter's.
        {24, {{16, 'd'}, {52, 'c'}, {54, 'e'}, {55, 'f'}, {57, 'h'}, {58, 'i'}, {59, 'j'}, {76, 'g'}}, false},
        {4, {{16, 'd'}, {52, 'c'}, {54, 'e'}, {55, 'f'}, {57, 'h'}, {58, 'i'}, {59, 'j'}, {76, 'g'}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processors << " processors");
        overrideLogicalProcessorCount(c.processors);
        // Opened before the rebuild, because the message about the second system volume is logged
        // during it.
        LogCapture log;
        // A manager of its own: the last one's port table would stand for a second.
        TessarayDriveMgr machine{DriveSources{folder / "mountinfo", folder / "sys", {folder / "media"}}};
        machine.rebuildDriveList();
        EXPECT_EQ(machine.getPositionList(), c.positions);
        const std::string text = log.text();
        // Checked in both directions: the message must appear with 8 processors and must be absent
        // with the other counts.
        EXPECT_EQ(text.find("OS drive has more than one partition. Use TY_DRIVE_SATA3_C for the second partition.") !=
                      std::string::npos,
                  c.secondSystemVolume);
    }
}

TEST_F(DriveDiscoveryTest, AVolumeTakesItsKindAndItsDisksSerialFromTheDiskList)
{
    manager.rebuildDriveList();
    // F and D get their own disk's serial. E is bound in the settings and still listed, but with
    // kind 0 and empty texts.
    const struct {
        char letter;
        int32_t volumeType;
        const char* ataSerial;
        const char* productId;
    } cases[] = {
        {'f', kVolumeSimple, "S5Y1NF0R", "Samsung SSD 870 EVO "},
        {'d', kVolumeSimple, "4C530001160729110", "Cruzer Blade"},
        // The stripe's own device has no identity: the disk holding its last part gives it.
        {'g', kVolumeStripe, "ZDH1EFGH", "ST4000VN008-2DR166"},
        {'e', 0, "", ""}, // a bound folder's volume on a disk sysfs does not show
    };
    for (const auto& c : cases) {
        TYDriveInfo info;
        ASSERT_EQ(manager.getDriveInfo(c.letter, info), TSY_OK) << c.letter;
        EXPECT_EQ(info.volumeType, c.volumeType) << c.letter;
        EXPECT_EQ(info.ataSerial, c.ataSerial) << c.letter;
        EXPECT_EQ(info.productId, c.productId) << c.letter;
    }
}

TEST(MountTableTest, TheMountHoldingAPathIsTheDeepestLatestOne)
{
    // Table order is mount order, so of the two entries at /srv/net the later one hides the
    // earlier.
    const std::vector<MountEntry> table = {
        {0, 1, "/", "ext4", "/dev/sda1"},
        {0, 2, "/srv/net", "cifs", "//nas/a"},
        {0, 3, "/srv/net", "nfs4", "nas:/b"}, // mounted over the first
        {0, 4, "/srv/network", "ext4", "/dev/sdb1"},
    };
    const struct {
        const char* path;
        // "/srv/network2" begins with the text of two mount points but lies below neither, so the
        // root holds it.
        const char* source;
    } cases[] = {{"/srv/net", "nas:/b"}, {"/srv/net/clips", "nas:/b"}, {"/srv/network2", "/dev/sda1"}, {"/home", "/dev/sda1"}};
    for (const auto& c : cases) {
        const MountEntry* holding = mountHolding(table, c.path);
        ASSERT_TRUE(holding) << c.path;
        EXPECT_EQ(holding->source, c.source) << c.path;
    }
    // Without a root entry nothing holds the path and the result is null. It may only be tested
    // within this expression, as the table passed in is a temporary.
    EXPECT_FALSE(mountHolding({table[1]}, "/home"));
    EXPECT_TRUE(isNetworkFileSystem("cifs"));
    EXPECT_FALSE(isNetworkFileSystem("ext4"));
}

TEST(DriveNetworkTest, FoldersOnNetworkSharesAreNetworkDrivesInLetterOrder)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    for (const char* share : {"nas/one", "nas/two", "local"})
        fs::create_directories(folder / share);
    std::ofstream(folder / "mountinfo") << "40 1 0:50 / " << (folder / "nas") << " rw - cifs //nas/media rw\n";
    // K is written before G on purpose: the network positions must follow the letters and not the
    // order in the settings.
    std::ofstream("prefs.ini") << "[prefs]\ndrive_k=" << (folder / "nas/two") << "\ndrive_g=" << (folder / "nas/one")
                               << "\ndrive_h=" << (folder / "local") << "\n";
    TessarayDriveMgr manager{DriveSources{folder / "mountinfo", folder / "sys", {folder / "media"}}};
    TYDriveInfo g, k, h;
    // No rebuild is asked for; the first lookup builds the list.
    ASSERT_EQ(manager.getDriveInfo('g', g), TSY_OK);
    ASSERT_EQ(manager.getDriveInfo('k', k), TSY_OK);
    ASSERT_EQ(manager.getDriveInfo('h', h), TSY_OK);
    EXPECT_EQ(g.position.position, kFirstNetworkPosition);
    EXPECT_EQ(k.position.position, kFirstNetworkPosition + 1);
    EXPECT_STREQ(drivePositionName(k.position.position), "Network 2");
    // The drive carries the share's own name, without the folder "one" that G is bound to.
    EXPECT_EQ(g.uncPath, "//nas/media");
    // Both flags are in the mask, so this also proves that a network drive is not marked as fixed.
    EXPECT_EQ(g.flags & (kDriveRemote | kDriveFixed), kDriveRemote);
    // No mount in the table holds this folder, so H counts as local and gets its letter's
    // position, 57.
    EXPECT_EQ(h.position.position, kLetterPositionA + 7);
    EXPECT_EQ(h.uncPath, "");
}

TEST(DriveNetworkTest, NetworkPathsOfDrivesAndOfStoredPaths)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    for (const char* share : {"nas/one", "nfs", "local"})
        fs::create_directories(folder / share);
    std::ofstream(folder / "mountinfo") << "40 1 0:50 / " << (folder / "nas") << " rw - cifs //nas/media rw\n"
                                        << "41 1 0:51 / " << (folder / "nfs") << " rw - nfs4 store:/export/ rw\n";
    std::ofstream("prefs.ini") << "[prefs]\nsystem_dry_run=true\ndrive_g=" << (folder / "nas/one")
                               << "\ndrive_j=" << (folder / "nfs") << "\ndrive_h=" << (folder / "local") << "\n";
    TessarayDriveMgr manager{DriveSources{folder / "mountinfo", folder / "sys", {folder / "media"}}};
    EXPECT_EQ(manager.getUncPath('G'), "//nas/media/one/"); // the bound folder's place in the share
    // The source already ends in a slash, and no second one is added.
    EXPECT_EQ(manager.getUncPath('j'), "store:/export/");
    EXPECT_EQ(manager.getUncPath('h'), "");
    EXPECT_EQ(manager.getUncPath('q'), "");
    // For G the result is the share, then the bound folder's place in it, then the rest with
    // forward slashes. Paths on a local drive, on an unknown letter, without a drive or already on
    // a network come back unchanged, backslashes included. A lone "G" gives an empty text, unlike
    // "G:", which means the drive's root.
    const struct {
        const char* path;
        const char* unc;
    } cases[] = {
        {"G:\\clips\\take.mov", "//nas/media/one/clips/take.mov"},
        {"g:/clips/take.mov", "//nas/media/one/clips/take.mov"},
        {"G:", "//nas/media/one/"},
        {"J:\\take.mov", "store:/export/take.mov"},
        {"H:\\take.mov", "H:\\take.mov"},
        {"Q:\\take.mov", "Q:\\take.mov"},
        {"\\\\srv\\x\\take.mov", "\\\\srv\\x\\take.mov"},
        {"//srv/x/take.mov", "//srv/x/take.mov"},
        {"clips\\take.mov", "clips\\take.mov"},
        {"G", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.toUncPath(c.path), c.unc) << c.path;
    EXPECT_EQ(manager.setVolumeLabel("G:\\", "Day2"), TSY_E_FAIL); // a share is no volume of its own
}

TEST_F(DriveDiscoveryTest, RelabellingRunsTheFileSystemsToolOnTheVolumeAndRebuildsTheList)
{
    manager.rebuildDriveList();
    // Connected after the first rebuild, so that one is not counted.
    int rebuilds = 0;
    QObject::connect(&manager, &TessarayDriveMgr::drivesChanged, [&rebuilds] { ++rebuilds; });
    // The tool follows from the file system: vfat, ext4 and xfs here. The settings ask for a dry
    // run, so the command is logged and not started, and the order of its arguments can be
    // compared as text.
    const struct {
        const char* rootPath;
        std::string command;
    } cases[] = {
        {"D:\\", "fatlabel /dev/sdb1 Day2"},
        {"e:\\", "e2label /dev/sdc1 Day2"},
        {"G:\\", "xfs_admin -L Day2 /dev/md0"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a command logged earlier can't satisfy a later
        // check.
        LogCapture log;
        EXPECT_EQ(manager.setVolumeLabel(c.rootPath, "Day2"), TSY_OK) << c.rootPath;
        EXPECT_NE(log.text().find("Dry run, not started: " + c.command), std::string::npos) << c.rootPath;
    }
    // One rebuild for each successful relabelling.
    EXPECT_EQ(rebuilds, 3);
}

TEST_F(DriveDiscoveryTest, RelabellingIsRefusedForWhatIsNoVolumeOfItsOwnAndForLabelsNoToolTakes)
{
    fs::create_directories(folder / "plain");
    // Replaces the settings of the fixture, so the dry run and the binding of E must be repeated.
    // H is bound to a plain folder that is not a mount point.
    std::ofstream("prefs.ini") << "[prefs]\nsystem_dry_run=true\ndrive_e=" << (folder / "media/bound")
                               << "\ndrive_h=" << (folder / "plain") << "\n";
    fs::create_directories(folder / "media/mac");
    writeTable({stickLine(), ssdLine(), boundLine(), raidLine(),
                "35 1 8:49 / " + (folder / "media/mac") + " rw - hfsplus /dev/sdd1 rw"});
    manager.rebuildDriveList();
    TYDriveInfo mac;
    ASSERT_EQ(manager.getDriveInfo('i', mac), TSY_OK); // D, F, G, I: E and H are bound
    // The stick's device name now stands for another disk, which the list has not seen yet.
    writeTable({"30 1 8:65 / " + (folder / "media/stick") + " rw - vfat /dev/sde1 rw", ssdLine(), boundLine(),
                raidLine(), "35 1 8:49 / " + (folder / "media/mac") + " rw - hfsplus /dev/sdd1 rw"});
    // Each row fails for one reason. C, H and D name no volume that may be relabelled: D is listed
    // as 8:17, but the table now shows 8:65 at its mount point. F is a valid ext4 volume, so there
    // the label alone is at fault; "-n" would read as an option on a command line.
    const struct {
        const char* rootPath;
        std::string label;
        const char* reason;
    } cases[] = {
        {"C:\\", "Day2", "is the system drive or not a volume of its own"},
        {"H:\\", "Day2", "is the system drive or not a volume of its own"},
        {"D:\\", "Day2", "is the system drive or not a volume of its own"},
        {"Q:\\", "Day2", "is not a listed drive"},
        {"", "Day2", "is not a listed drive"},
        {"I:\\", "Day2", "'hfsplus' has no labelling tool"},
        {"F:\\", "Day\n2", "the label is refused"},
        {"F:\\", std::string("Day\0" "2", 5), "the label is refused"},
        {"F:\\", "-n", "the label is refused"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(manager.setVolumeLabel(c.rootPath, c.label), TSY_E_FAIL) << c.rootPath << " " << c.label;
        const std::string text = log.text();
        // The logged reason shows that the right check refused; the next check shows that no
        // command was even prepared.
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.rootPath << " " << c.label;
        EXPECT_EQ(text.find("Dry run, not started"), std::string::npos) << c.rootPath << " " << c.label;
    }
}

TEST_F(DriveDiscoveryTest, AThirdUsbDiskHasNoPortAndIsNotListed)
{
    for (const char* stick : {"media/stick2", "media/stick3"})
        fs::create_directories(folder / stick);
    const auto stickAt = [this](const char* at) { return "34 1 8:17 / " + (folder / at) + " rw - vfat /dev/sdb1 rw"; };
    // The same stick is mounted at three places. Each mount is a volume that needs a USB port: D
    // gets A, F gets B, and G finds none.
    writeTable({stickLine(), stickAt("media/stick2"), stickAt("media/stick3")});
    manager.rebuildDriveList();
    TYDriveInfo third;
    // A drive without a position can still be looked up by letter; it is missing from `drives()`
    // below.
    ASSERT_EQ(manager.getDriveInfo('g', third), TSY_OK); // D, F, G: E: is bound in prefs.ini
    EXPECT_TRUE(isUnpositioned(third));
    std::string listed;
    for (const TYDriveInfo& drive : manager.drives())
        listed += std::string(1, drive.letter) + std::to_string(drive.position.position) + " ";
    EXPECT_EQ(listed, "c52 d16 e54 f17 ");
}

TEST_F(DriveDiscoveryTest, WithTheLetterMappingEveryDriveIsAtItsLetter)
{
    // Set before the rebuild, which does the placing. D then moves from USB port 16 to 53, and the
    // stripe from 76 to 56.
    manager.setUseWindowsDriveMapping(true);
    manager.rebuildDriveList();
    EXPECT_EQ(manager.getPositionList(), (std::vector<DrivePosition>{{52, 'c'}, {53, 'd'}, {54, 'e'}, {55, 'f'}, {56, 'g'}}));
}

TEST_F(DriveDiscoveryTest, LookupsByPositionAndByPath)
{
    // The list does not exist yet; this lookup builds it.
    EXPECT_EQ(manager.getDriveLetterByPosition(kUsbPortA), 'd');
    EXPECT_EQ(manager.getRootPathByPosition(kMultiDiskPosition), "G:\\");
    // At a position without a drive the letter is 0 and the root path is empty.
    EXPECT_EQ(manager.getDriveLetterByPosition(kUsbPortB), 0);
    EXPECT_EQ(manager.getRootPathByPosition(kUsbPortB), "");
    // A path needs a slash after the colon here: "F:" alone gives the default position, as do
    // relative paths and unknown letters.
    const struct {
        const char* path;
        DrivePosition position;
    } cases[] = {
        {"F:\\clips\\take.mov", {55, 'f'}}, {"f:\\", {55, 'f'}}, {"F:", {}}, {"clips\\take.mov", {}}, {"Q:\\x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.getDrivePositionForPath(c.path), c.position) << c.path;
    // Reading the positions shows the emptied list as it is, while `drives()` builds it again with
    // C, D, E, F and G.
    manager.clearDrives();
    EXPECT_TRUE(manager.getPositionList().empty());
    EXPECT_EQ(manager.drives().size(), 5u); // rebuilt
}

TEST_F(DriveDiscoveryTest, ARemovedVolumeIsReportedAndDroppedAndANewOneGetsAFreeLetter)
{
    manager.rebuildDriveList();
    writeTable({ssdLine(), boundLine(), raidLine()});
    {
        LogCapture log;
        // Compares the mount table with the list, finds the stick gone and reports it, without a
        // full rebuild being asked for.
        manager.refreshVolumes();
        EXPECT_NE(log.text().find("Drive D: the volume at '" + (folder / "media/stick") + "' was removed"),
                  std::string::npos);
    }
    EXPECT_EQ(removed, "d");
    TYDriveInfo info;
    EXPECT_EQ(manager.getDriveInfo('d', info), TSY_E_DRIVE_NOT_FOUND);
    // The letter is also given up in the path translation, not just in the manager's list.
    EXPECT_FALSE(driveFolder('d'));
    EXPECT_EQ(manager.getDriveInfo('f', info), TSY_OK); // the others keep their letters

    // The stick now comes last in the table but still gets D, the first free letter, since the
    // others keep theirs.
    writeTable({ssdLine(), boundLine(), raidLine(), stickLine()});
    manager.refreshVolumes();
    // A single letter here also shows that the volumes found by the first rebuild were not
    // announced as arrivals.
    EXPECT_EQ(arrived, "d");
    ASSERT_EQ(manager.getDriveInfo('d', info), TSY_OK);
    EXPECT_EQ(info.position.position, kUsbPortA);
}

TEST_F(DriveDiscoveryTest, AnAttachedManagerReportsThroughTheNotificationsToEveryListener)
{
    // A local object, so it ends before the manager of the fixture; the manager is detached from
    // it further down.
    TessarayUnplug unplug;
    std::string heard;
    // A plain function pointer can't capture, so the string to write to comes in through the
    // `void*` given at registration.
    const auto listener = [](int32_t letter, int32_t kind, void* text) {
        *static_cast<std::string*>(text) += char(letter) + std::to_string(kind);
    };
    unplug.addVolumeListener(listener, &heard);
    manager.attachUnplug(&unplug);
    manager.rebuildDriveList();
    writeTable({ssdLine(), boundLine(), raidLine()});
    manager.refreshVolumes();
    // The letter in upper case followed by the kind, 1 for removed. The signal then carries the
    // upper-case letter too, where a manager that is not attached sends 'd'.
    EXPECT_EQ(heard, "D1");
    EXPECT_EQ(removed, "D");
    TYDriveInfo info;
    EXPECT_EQ(manager.getDriveInfo('d', info), TSY_E_DRIVE_NOT_FOUND);

    manager.attachUnplug(nullptr); // the manager's listener is gone, the other one stays
    // The volume is still mounted and the manager no longer listens, so only the test's own
    // listener hears this and F stays listed.
    unplug.onVolumeChanged('F', kUnplugRemoved);
    EXPECT_EQ(heard, "D1F1");
    EXPECT_EQ(manager.getDriveInfo('f', info), TSY_OK);
}

// The signal must stay silent on failure, or listeners would redraw for a list that has not
// changed.
TEST_F(DriveDiscoveryTest, RemovingAnUnlistedLetterFailsAndEmitsNothing)
{
    manager.rebuildDriveList();
    int changes = 0;
    QObject::connect(&manager, &TessarayDriveMgr::drivesChanged, [&changes] { ++changes; });
    EXPECT_EQ(manager.removeDriveInfo('q'), TSY_E_DRIVE_NOT_FOUND);
    EXPECT_EQ(changes, 0);
}

// A file system image mounted through a loop device for the scope, where this process may mount.
class LoopMount {
public:
    // The file is created empty because resizing needs an existing one, then grown to 16 MiB.
    // Mounting is tried only after the file system was made, and a failure of either step leaves
    // `mounted()` false instead of throwing.
    LoopMount(const std::string& image, const std::string& mountPoint) : m_mountPoint(mountPoint)
    {
        fs::create_directories(mountPoint);
        std::ofstream(image).close();
        fs::resize_file(image, 16 << 20);
        if (runQuietly("mkfs.ext4 -q -F -L TsyLoop " + shellQuote(image)) == 0)
            m_mounted = runQuietly("mount -o loop " + shellQuote(image) + " " + shellQuote(mountPoint)) == 0;
    }
    ~LoopMount() { unmount(); }
    bool mounted() const { return m_mounted; }
    void unmount()
    {
        // The flag is cleared only when umount succeeds, so after a failure the destructor tries
        // again, and after a success it does nothing.
        if (m_mounted)
            m_mounted = runQuietly("umount " + shellQuote(m_mountPoint)) != 0;
    }

private:
    std::string m_mountPoint;
    bool m_mounted = false;
};

TEST(LoopMountTest, AMountedImageArrivesWithItsLabelAndFreeBytesAndItsRemovalIsLogged)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    // Reads the machine's real mount table and sysfs, but looks for volumes only below the
    // temporary folder, so other mounts stay out of the way.
    TessarayDriveMgr manager{DriveSources{"/proc/self/mountinfo", "/sys", {folder / "media"}}};
    // Zero means that no signal has come yet; the waits below depend on it.
    std::atomic<char> arrived{0};
    std::atomic<char> removed{0};
    QObject::connect(&manager, &TessarayDriveMgr::driveArrived, [&](QChar l) { arrived = l.toLatin1(); });
    QObject::connect(&manager, &TessarayDriveMgr::driveRemoved, [&](QChar l) { removed = l.toLatin1(); });
    // The list is built before the watch starts, so the mount made below shows up as an arrival.
    manager.rebuildDriveList();
    manager.watchMountTable();

    const std::string mountPoint = folder / "media/volume";
    // Declared last, so that on an early exit it is unmounted before the folder holding its image
    // and mount point is removed.
    LoopMount volume(folder / "volume.img", mountPoint);
    if (!volume.mounted())
        GTEST_SKIP() << "this process may not loop-mount an image";
    ASSERT_TRUE(spinUntil([&] { return arrived != 0; }));
    TYDriveInfo info;
    ASSERT_EQ(manager.getDriveInfo(arrived, info), TSY_OK);
    // The cut to the label's length drops the line end that the tool prints. It would also accept
    // an empty label, which is why the next line names the expected text.
    EXPECT_EQ(info.label, runTool("findmnt -no LABEL " + shellQuote(mountPoint)).substr(0, info.label.size()));
    EXPECT_EQ(info.label, "TsyLoop");
    EXPECT_EQ(info.fileSystem, "ext4");
    // The tool's "avail" column is the space open to ordinary users, without the blocks reserved
    // for root, and must match to the byte. The pipe drops the heading and the blanks.
    EXPECT_EQ(std::to_string(info.freeBytesToCaller),
              runTool("df -B1 --output=avail " + shellQuote(mountPoint) + " | tail -1 | tr -d ' \\n'"));

    LogCapture log;
    volume.unmount();
    // Waits for the removal to be reported before the list and the log are checked, as the watch
    // notices it some time after the unmount.
    ASSERT_TRUE(spinUntil([&] { return removed != 0; }));
    EXPECT_EQ(removed.load(), arrived.load());
    EXPECT_EQ(manager.getDriveInfo(arrived, info), TSY_E_DRIVE_NOT_FOUND);
    EXPECT_NE(log.text().find("the volume at '" + mountPoint + "' was removed"), std::string::npos);
}

} // namespace
