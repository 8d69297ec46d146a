/*
 * Checks how disk serials are traced to controller ports, and tests the two text helpers behind
 * that on their own. The fixture lays out four disks in a sysfs tree inside a temporary folder,
 * pins the logical processor count to 8, and builds the object under test on that tree with a
 * clock read from `now`. Tests then rewrite a serial, rename the block folder or move `now` by
 * hand, so the refresh interval is checked without sleeping. A port of 255 means that no port was
 * found.
 */
#include "system/DiskIdentity.h"
#include "system/DiskPortInfo.h"

#include "base/SystemInfo.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// "WD-WMC4N0D2KXZ9" as hexadecimal pairs, padded with blanks (0x20) to 40 digits.
constexpr const char* kHexSerial = "202020202057442D574D43344E3044324B585A39";

// A sysfs tree laid out as the kernel lays it out: /block/<name> leads to the disk's folder
// under /devices, which holds its "dev" numbers, and whose "device" leads to the SCSI device
// of the ATA port (or USB port) it hangs on.
class PortSysfs {
public:
    explicit PortSysfs(const fs::path& root) : m_root(root) { fs::create_directories(root / "block"); }

    // `name` and `minor` must be new for each disk: both become link names, and creating a link
    // that exists throws. The files are written first because the links need their parent folders.
    void disk(const std::string& name, const std::string& devicePath, const std::string& serial, int minor)
    {
        const fs::path device = m_root / "devices" / devicePath;
        const fs::path block = device / "block" / name;
        write(device / "serial", serial + "\n");
        write(block / "dev", "8:" + std::to_string(minor) + "\n");
        fs::create_directory_symlink(device, block / "device");
        fs::create_directory_symlink(block, m_root / "block" / name);
        fs::create_directories(m_root / "dev/block");
        fs::create_directory_symlink(block, m_root / "dev/block" / ("8:" + std::to_string(minor)));
    }
    // Overwrites the file and leaves the links alone, which looks like another disk on the same
    // port.
    void setSerial(const std::string& devicePath, const std::string& serial)
    {
        write(m_root / "devices" / devicePath / "serial", serial + "\n");
    }

private:
    static void write(const fs::path& file, const std::string& text)
    {
        // An ofstream creates no folders and would fail here without a sound.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    fs::path m_root;
};

// The number after "ata" counts from 1 and ports count from 0, so ata3 is port 2. The USB path has
// no such part.
const std::string kPort0 = "pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0";
const std::string kPort2 = "pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0";
const std::string kPort6 = "pci0000:00/0000:00:1f.2/ata7/host6/target6:0:0/6:0:0:0";
const std::string kUsb = "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host8/target8:0:0/8:0:0:0";

class DiskPortInfoTest : public ::testing::Test {
protected:
    DiskPortInfoTest() : sysfs(folder / "sys")
    {
        sysfs.disk("sda", kPort0, "WD-WCC4E1234567", 0);
        sysfs.disk("sdb", kPort2, kHexSerial, 16);
        sysfs.disk("sdc", kPort6, "S3Z9NB0K123456A", 32);
        sysfs.disk("sdd", kUsb, "4C530001160729110", 48);
        // With this count ports are reported; the counts tried in a later test give 255.
        overrideLogicalProcessorCount(8);
    }
    // The count is global to the process, so the 8 must not stay for later tests.
    ~DiskPortInfoTest() override { overrideLogicalProcessorCount(0); }

    // The clock captures `this` and reads `now` at each call, so moving `now` also reaches objects
    // already built.
    DiskPortInfo ports() { return DiskPortInfo(folder / "sys", [this] { return now; }); }

    // Must stay before `sysfs`, which is built from its path.
    TempFolder folder;
    PortSysfs sysfs;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST_F(DiskPortInfoTest, SerialsAreFoundOnTheirAtaPorts)
{
    // The shortest serial found has 8 characters; one of 7 is refused, and so is one of 21.
    const struct {
        const char* serial;
        uint8_t port;
    } cases[] = {
        {"WD-WCC4E1234567", 0},
        {" \tWD-WCC4E1234567 \t", 0}, // blanks around it are trimmed
        {"WD-WCC4E", 0},              // the start of a serial finds its disk
        {"WD-WMC4N0D2KXZ9", 2},       // read from hexadecimal pairs
        {"S3Z9NB0K123456A", 255},     // a port beyond the bays
        {"4C530001160729110", 255},   // a USB disk has no ATA port
        {"WD-WCC4", 255},             // too short to be a serial
        {"WD-WCC4E1234567890123", 255}, // too long
        {"                ", 255},    // blank
        {"ZZ-NOTHERE01", 255},
    };
    DiskPortInfo info = ports();
    for (const auto& c : cases)
        EXPECT_EQ(info.portForSerial(c.serial), c.port) << '"' << c.serial << '"';
}

TEST_F(DiskPortInfoTest, TableIsRefreshedAtMostOnceASecond)
{
    DiskPortInfo info = ports();
    EXPECT_EQ(info.portForSerial("WD-WCC4E1234567"), 0);
    sysfs.setSerial(kPort0, "WD-WCC4E7654321");
    // Exactly 1000 ms after the first reading the old table still answers; one millisecond more
    // brings the new serial.
    now += std::chrono::milliseconds(1000);
    EXPECT_EQ(info.portForSerial("WD-WCC4E1234567"), 0);
    EXPECT_EQ(info.portForSerial("WD-WCC4E7654321"), 255);
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(info.portForSerial("WD-WCC4E1234567"), 255);
    EXPECT_EQ(info.portForSerial("WD-WCC4E7654321"), 0);

    // Without a disk list the last table stands.
    fs::rename(folder / "sys/block", folder / "sys/block-gone");
    now += std::chrono::seconds(5);
    EXPECT_EQ(info.portForSerial("WD-WCC4E7654321"), 0);
    // A clock that went back refreshes too.
    fs::rename(folder / "sys/block-gone", folder / "sys/block");
    // The last table held the other serial, so port 0 below can only come from a new reading.
    sysfs.setSerial(kPort0, "WD-WCC4E1234567");
    now -= std::chrono::seconds(2);
    EXPECT_EQ(info.portForSerial("WD-WCC4E1234567"), 0);
}

TEST_F(DiskPortInfoTest, OnlyTheVlMachineKnowsItsPorts)
{
    // The tree and serial are those that give port 0 with 8 processors, so the count alone makes
    // the difference.
    for (int processors : {24, 48, 16, 4}) {
        overrideLogicalProcessorCount(processors);
        DiskPortInfo info = ports();
        EXPECT_EQ(info.portForSerial("WD-WCC4E1234567"), 255) << processors << " processors";
        EXPECT_FALSE(info.VJ_RebuildDriveList());
    }
}

TEST(DiskPortTextTest, DiskListSerialsAreMadeComparable)
{
    // Pairs are decoded only when the whole text is made of them: 57 44 2D becomes "WD-".
    // Otherwise the text stays as it is, less its white space.
    const struct {
        const char* text;
        const char* serial;
    } cases[] = {
        {kHexSerial, "WD-WMC4N0D2KXZ9"},
        {"57442D574D43344E3044324B585A390000", "WD-WMC4N0D2KXZ9"}, // NUL padding dropped
        {"WD-WMC4N0D2KXZ9 ", "WD-WMC4N0D2KXZ9"},
        {"WD WMC4N0D2\tKXZ9", "WDWMC4N0D2KXZ9"},
        {"5744 2D574D43344E3044324B585A390", "57442D574D43344E3044324B585A390"}, // not all pairs
        {"57442D574D43344E3044324B585A3", "57442D574D43344E3044324B585A3"},    // odd length
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diskListSerial(c.text), c.serial) << '"' << c.text << '"';
}

TEST(DiskPortTextTest, AtaPortOfADevicePath)
{
    // The result is the number less one, ata12 giving 11. Zero, missing digits and a number too
    // large for an integer all give -1.
    const struct {
        const char* path;
        int32_t port;
    } cases[] = {
        {"/sys/devices/pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0", 2},
        {"/sys/devices/pci0000:00/0000:00:1f.2/ata12", 11},
        {"/sys/devices/pci0000:00/0000:00:1f.2/ata1/host0", 0},
        {"/sys/devices/pci0000:00/0000:00:1f.2/ata0/host0", -1},
        {"/sys/devices/pci0000:00/0000:00:1f.2/atapi/host0", -1},
        {"/sys/devices/pci0000:00/0000:00:1f.2/ata/host0", -1},
        {"/sys/devices/pci0000:00/0000:00:1f.2/ata99999999999999999999/host0", -1},
        {"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ataPortOfDevicePath(c.path), c.port) << c.path;
}

} // namespace
