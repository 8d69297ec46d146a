#pragma once
// The drive commands of the clip manager and the writers: flushing a drive's write buffers,
// ejecting a hot-swap drive, formatting a drive with its label kept, and checking it. Each runs
// on a drive the drive manager lists; the outcome of an eject or a format comes back through the
// manager's signals (driveEjected, driveEjectFailed, driveFormatted, driveFormatFailed).
//
// The tools run as child processes with argument lists, never through a shell, on the block
// device mounted at the drive's folder: "eject" (or the prefs.ini "hotswap_tool") with the
// device; "umount", "mkfs" and "mount" again for a format; "fsck -n" for a check, which reports
// and changes nothing, so that a mounted volume is never repaired under its users. Only a drive
// that is a volume of its own is touched: "C:" (the working folder), a letter bound to a plain
// folder and the volume of the file-system root are refused.
//
// With the prefs.ini switch "system_dry_run" set, each tool's command is logged and taken as
// having succeeded, and nothing is run: tests and CI set it.

#include "base/TessarayResult.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class TessarayDriveMgr;

class DriveOperations : public QObject {
    Q_OBJECT
public:
    // `mountTable` is read for the device of a drive (the process's mount table unless a test
    // gives another).
    explicit DriveOperations(TessarayDriveMgr& drives, std::string mountTable = "/proc/self/mountinfo",
                             QObject* parent = nullptr);

    // Writes the file system of the drive `letter` to its disk: 0, or TSY_E_FAIL (logged) when
    // the drive is unknown or its buffers cannot be written.
    TessarayResult flushDrive(char letter);
    // Flushes the listed drive at bay `position`, or with position 0 every listed drive that has
    // a bay and is not a network drive: 0, or the last failure (the other drives are flushed all
    // the same); TSY_E_DRIVE_NOT_FOUND when no drive has the position.
    TessarayResult flushDrives(int32_t position);
    // Starts ejecting the drive of `driveText` ("E:"); 0 when started, TSY_E_FAIL when refused.
    TessarayResult ejectDrive(const std::string& driveText);
    // Starts formatting the drive of `driveText` with `fileSystem` (ext4, xfs, btrfs, vfat,
    // exfat or ntfs, in any case), keeping its label: 0 when started, TSY_E_FAIL when refused.
    TessarayResult formatDrive(const std::string& driveText, const std::string& fileSystem);
    // Starts checking the drive of `driveText`; the report goes to the log. 0 when started,
    // TSY_E_FAIL when refused.
    TessarayResult checkDrive(const std::string& driveText);

private:
    struct Volume {
        std::string folder; // the mount point
        std::string device; // the block device mounted there
        std::string label;  // the drive's label, kept across a format
    };
    using Finished = std::function<void(bool succeeded)>;

    // The volume of the listed drive `driveText`; none (logged) when it may not be touched.
    std::optional<Volume> volumeOf(const std::string& driveText, const char* command);
    // Runs `program` with `arguments`, logs its output, and calls `finished` with whether it
    // ended normally with exit code 0. A tool that cannot start counts as failed.
    void run(const QString& program, const QStringList& arguments, Finished finished);

    TessarayDriveMgr& m_drives;
    std::string m_mountTable;
};
