#pragma once
// The drive manager: the list of drives with their bay positions, looked up by position, logged
// and rebuilt on demand, and the free-space query of a drive.
//
// The list holds "C:", which is the working folder, and every other letter prefs.ini binds to a
// folder that is there, each as a local disk of its letter ("local_disk_c" for C:). The working
// folder is where the program keeps its takes by default, not the machine's system disk, so it
// is offered for recording. Volumes mounted under the mount roots ("/media", "/mnt",
// "/run/media") are listed too: a volume at a folder prefs.ini binds keeps that letter, any
// other gets the next free letter for as long as it stays mounted. Each volume is traced to its
// disk through the disk list, refreshed at every rebuild. USB disks go to the USB ports, volumes
// spanning, striping, mirroring or parity-protecting several disks to the multi-disk position,
// SATA disks on the 24- to 48-processor chassis and on the eight-processor machine to the bay of
// the controller port the port table finds their serial on; every other drive, and a disk whose
// port has no bay, goes to the position of its letter. With the letter mapping switched on,
// every drive goes to the position of its letter.
// A bound folder on a network share is a network drive ("Network 1", "Network 2" in letter
// order); its network path is the share ("//server/media", "server:/export") followed by the
// folder's place within it.

#include "base/TessarayCritSec.h"
#include "base/TessarayResult.h"
#include "system/DiskPortInfo.h"
#include "system/DrivePlacement.h"
#include "system/MountTable.h"
#include "system/MountWatcher.h"
#include "system/TYDriveInfo.h"
#include "system/TessarayUnplug.h"
#include "system/VdsDiskList.h"

#include <QChar>
#include <QObject>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr TessarayResult TSY_E_DRIVE_NOT_FOUND = tsyCode(0xE0008082);
constexpr TessarayResult TSY_E_DRIVE_EMPTY_PATH = tsyCode(0xE0008088);
// The success code of a rebuild.
constexpr TessarayResult TSY_S_DRIVES_REBUILT = tsyCode(0x60008066);

struct DiskSpace {
    uint64_t totalBytes = 0;
    uint64_t freeBytesToCaller = 0;
    uint64_t totalFreeBytes = 0;
};

// The letter of the system drive, lower case: "c", the working folder the program runs from,
// which the drive operations never touch.
char systemDriveLetter();

// The free space of the file system holding the native path `path`: 0;
// TSY_E_DRIVE_NOT_FOUND when the system cannot tell; TSY_E_DRIVE_EMPTY_PATH (figures zeroed)
// for an empty path.
TessarayResult getDiskFreeSpace(const std::string& path, DiskSpace& space);

// Where the manager reads the machine from; tests point these at fixtures of their own.
struct DriveSources {
    std::string mountInfoPath = "/proc/self/mountinfo";
    std::string sysfsRoot = "/sys";
    std::vector<std::string> mountRoots = {"/media", "/mnt", "/run/media"};
};

class TessarayDriveMgr : public QObject {
    Q_OBJECT
public:
    explicit TessarayDriveMgr(QObject* parent = nullptr);
    explicit TessarayDriveMgr(DriveSources sources, QObject* parent = nullptr);
    ~TessarayDriveMgr() override;

    // Compares the mount table with the listed volumes: a volume that went away is reported
    // removed and dropped, a new one is given its letter, reported arrived and the list rebuilt.
    // The reports go through the notifications the manager is attached to, when it is.
    void refreshVolumes();
    // Registers the manager's volume listener with `unplug` (null: detaches); the notifications
    // must outlive the attachment.
    void attachUnplug(TessarayUnplug* unplug);
    // Follows the mount table on a thread of its own, refreshing the volumes on every change,
    // until the manager is destroyed.
    void watchMountTable();
    // The volume listener: driveRemoved (when the letter has a position) and removeDriveInfo
    // for kUnplugRemoved; driveArrived and rebuildDriveList for kUnplugArrived.
    void onUnplugEvent(char letter, int32_t kind);

    // Drops the drive of `letter` and its position: 0; TSY_E_DRIVE_NOT_FOUND when no record
    // has the letter.
    TessarayResult removeDriveInfo(char letter);
    // Copies the record of `letter` (either case): 0; TSY_E_DRIVE_NOT_FOUND, `info` untouched.
    TessarayResult getDriveInfo(char letter, TYDriveInfo& info);
    // The positions of the listed drives, sorted by position then letter.
    std::vector<DrivePosition> getPositionList();
    // The letter and the root path of the drive at `position`; 0 and empty when none is there.
    char getDriveLetterByPosition(int32_t position);
    std::string getRootPathByPosition(int32_t position);
    // The position of the drive a stored path ("E:\clips\a.mov") is on; {0, 0} for a bare
    // drive name ("E:"), a path without a drive letter or an unknown drive.
    DrivePosition getDrivePositionForPath(const std::string& path);
    // Empties the list; the next lookup rebuilds it.
    void clearDrives();

    // On machines with 24, 32, 40 or 48 logical processors only (else nothing): stores the
    // prefs.ini switch "oldVjDriveMapping", emits driveMappingChanged, re-sorts the position list
    // and emits drivesChanged. Positions given already stay until the next rebuild.
    void setOldVjDriveMapping(bool on);
    // The prefs.ini switch "oldVjDriveMapping" (default false).
    bool isOldVjDriveMapping() const;
    // On the machine with 8 logical processors only (else nothing): whether its SATA disks are
    // placed by target id (true) or by path and port; logged.
    void setSataTargetIdMode(bool on);
    bool sataTargetIdMode() const;

    // Sets the label of the volume of the listed drive `rootPath` ("E:\") with the file system's
    // labelling tool, then rebuilds the list: 0, or TSY_E_FAIL (logged, nothing run) for a drive
    // that is no volume of its own (C:, a plain bound folder, a network drive), a volume no
    // longer mounted there, a file system without a labelling tool or a label no tool takes
    // (see volumeLabelRefusal); TSY_E_FAIL too when the tool fails.
    TessarayResult setVolumeLabel(const std::string& rootPath, const std::string& label);

    // The network path of the drive `letter` when its folder is on a network share: the share,
    // the folder's place within it and a trailing "/" ("//nas/media/clips/"); empty otherwise.
    std::string getUncPath(char letter) const;
    // `path` with the drive of a network drive replaced by its network path ("G:\a\b.mov" ->
    // "//nas/media/a/b.mov"); a path already on a share ("\\" or "//") and any other path stay
    // as they are; a path shorter than two characters gives "".
    std::string toUncPath(const std::string& path) const;

public slots:
    // Places every drive by its letter instead of by its disk from the next rebuild on; the
    // preferences hand on the prefs.ini key "use_windows_drive_mapping" before the first one.
    void setUseWindowsDriveMapping(bool on);

    // Lists the drives anew and emits drivesChanged(); returns TSY_S_DRIVES_REBUILT.
    TessarayResult rebuildDriveList();
    // One block of lines per drive.
    void logDrives();
    // A copy of the listed drives that have a position, in list order; an empty list is
    // rebuilt first.
    virtual std::vector<TYDriveInfo> drives();
    // Copies the record of the drive at `position` (its low 32 bits are the position code):
    // 0; TSY_E_FAIL for position code 0 (checked before anything else); TSY_E_DRIVE_NOT_FOUND
    // when no listed drive has the code, `info` then untouched. An empty list is rebuilt first.
    virtual TessarayResult getDriveInfoByPosition(uint64_t position, TYDriveInfo& info);
    // The free space of the drive whose stored root path is `rootPath` ("C:\"), as
    // getDiskFreeSpace gives it for the folder the drive is bound to.
    virtual TessarayResult getDriveFreeSpace(const std::string& rootPath, DiskSpace& space);

signals:
    // A new volume was reported, before the list is rebuilt.
    void driveArrived(QChar driveLetter);
    // A listed volume was removed, before its entry is dropped.
    void driveRemoved(QChar driveLetter);
    void driveEjected();
    void driveEjectFailed();
    void driveFormatted();
    void driveFormatFailed();
    // The drive-bay mapping mode was switched; drivesChanged follows.
    void driveMappingChanged();
    // The list or the bay of a drive changed.
    void drivesChanged();

private:
    // Gives every recording volume of `table` not at a configured folder a letter, keeping the
    // letters already given; returns the letters given now.
    std::vector<char> assignVolumeLetters(const std::vector<MountEntry>& table);
    void addVolume(const MountEntry& volume, char letter);
    // Tells the notifications, or the manager itself when detached, of a volume event.
    void report(char letter, int32_t kind);
    // Sets the position of a found volume's drive; `ataPort` is its disk's ATA port (-1: none).
    void place(TYDriveInfo& drive, int32_t ataPort);
    // The bay of a disk by its bus: an internal bay by the controller port of a SATA disk, a
    // card-reader slot of a camera-media reader, an eSATA port by the SCSI target; 0 when this
    // machine's rules give it none.
    int32_t busBay(const TYDriveInfo& drive, int32_t ataPort);

    const DriveSources m_sources;
    TessarayCritSec m_listLock; // recursive: a rebuild may run inside a lookup
    std::vector<TYDriveInfo> m_drives;
    std::vector<DrivePosition> m_positionList;
    std::map<std::string, char> m_volumeLetters; // mount point -> letter of found volumes
    std::atomic<TessarayUnplug*> m_unplug{nullptr};
    std::atomic<bool> m_useWindowsDriveMapping{false};
    std::atomic<bool> m_sataTargetIdMode{false};
    std::unique_ptr<MountWatcher> m_watcher;
    VdsDiskList m_vdsDisks;   // under the list lock
    DiskPortInfo m_diskPorts; // under the list lock
};
