/*
 * Screens a proposed volume label and maps a file system type to the external program and
 * arguments that set it. The two functions are independent: volumeLabelCommand passes the label on
 * unchecked, so volumeLabelRefusal has to be asked first.
 */
#include "system/VolumeLabel.h"

std::string volumeLabelRefusal(const std::string& label)
{
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the
    // string would end before its first character and match nothing.
    if (label.find_first_of(std::string("\0\n\r", 3)) != std::string::npos)
        return "it holds a NUL or a line break";
    if (!label.empty() && label.front() == '-')
        return "it starts with '-'";
    return {};
}

std::optional<VolumeLabelCommand> volumeLabelCommand(const std::string& fsType, const std::string& device,
                                                     const std::string& mountPoint, const std::string& label)
{
    const QString dev = QString::fromStdString(device);
    const QString name = QString::fromStdString(label);
    if (fsType == "ext2" || fsType == "ext3" || fsType == "ext4")
        return VolumeLabelCommand{"e2label", {dev, name}};
    if (fsType == "vfat")
        return VolumeLabelCommand{"fatlabel", {dev, name}};
    if (fsType == "exfat")
        return VolumeLabelCommand{"exfatlabel", {dev, name}};
    if (fsType == "ntfs" || fsType == "ntfs3")
        return VolumeLabelCommand{"ntfslabel", {dev, name}};
    if (fsType == "xfs")
        return VolumeLabelCommand{"xfs_admin", {"-L", name, dev}};
    if (fsType == "btrfs")
        return VolumeLabelCommand{"btrfs", {"filesystem", "label", QString::fromStdString(mountPoint), name}};
    return std::nullopt;
}
