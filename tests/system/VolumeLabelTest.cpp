// The labelling tool each file system is relabelled with, and the labels no tool is given.
#include "system/VolumeLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(VolumeLabelTest, EachFileSystemHasItsToolWithTheLabelAsOneArgument)
{
    // The blanks and shell characters show that the label stays one list element, neither split
    // nor quoted.
    const QString label = "Day 2; $(rm -rf /)";
    // The place of the label differs: xfs_admin takes it as the value of -L ahead of the device,
    // the others take it last.
    const struct {
        const char* fsType;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"ext2", "e2label", {"/dev/sdb1", label}},
        {"ext4", "e2label", {"/dev/sdb1", label}},
        {"vfat", "fatlabel", {"/dev/sdb1", label}},
        {"exfat", "exfatlabel", {"/dev/sdb1", label}},
        {"ntfs3", "ntfslabel", {"/dev/sdb1", label}},
        {"xfs", "xfs_admin", {"-L", label, "/dev/sdb1"}},
        // The btrfs tool labels a mounted volume through its mount point only.
        {"btrfs", "btrfs", {"filesystem", "label", "/media/clips", label}},
    };
    for (const auto& c : cases) {
        const auto command = volumeLabelCommand(c.fsType, "/dev/sdb1", "/media/clips", label.toStdString());
        // The test has to stop here on an empty result, because the next lines dereference it.
        ASSERT_TRUE(command) << c.fsType;
        EXPECT_EQ(command->program, c.program) << c.fsType;
        EXPECT_EQ(command->arguments, c.arguments) << c.fsType;
    }
    for (const char* fsType : {"hfsplus", "nfs4", ""})
        EXPECT_FALSE(volumeLabelCommand(fsType, "/dev/sdb1", "/media/clips", "x")) << fsType;
}

TEST(VolumeLabelTest, LabelsWithLineBreaksNulsOrALeadingDashAreRefused)
{
    // A tool would read a label such as -n as an option, while a dash further in does no harm. The
    // length 3 keeps the bytes from the NUL on, which the literal alone would lose.
    const struct {
        std::string label;
        bool refused;
    } cases[] = {
        {"Clips", false}, {"", false},       {"a-b c", false},          {"a\nb", true},
        {"a\rb", true},   {"-n", true},      {std::string("a\0b", 3), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!volumeLabelRefusal(c.label).empty(), c.refused) << c.label;
}

} // namespace
