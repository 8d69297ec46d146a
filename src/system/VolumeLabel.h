#pragma once
// The labelling tool of each file system the drive manager can relabel, as the program and the
// argument list that set a volume's label. The label goes as one argument: no shell reads it.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

struct VolumeLabelCommand {
    QString program;
    QStringList arguments;
};

// Why `label` cannot be given to a labelling tool (a NUL or a line break, or a leading "-" that
// the tools would read as an option); empty when it can.
std::string volumeLabelRefusal(const std::string& label);

// The command that sets the label of the file system `fsType` (as the mount table names it) on
// `device`, mounted at `mountPoint`: ext2/3/4 "e2label", vfat "fatlabel", exfat "exfatlabel",
// ntfs "ntfslabel", xfs "xfs_admin -L", btrfs "btrfs filesystem label" (on the mount point, as
// that tool wants for a mounted volume). None for any other file system.
std::optional<VolumeLabelCommand> volumeLabelCommand(const std::string& fsType, const std::string& device,
                                                     const std::string& mountPoint, const std::string& label);
