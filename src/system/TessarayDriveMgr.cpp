/*
 * Lists recording volumes and bound folders as drives and gives them positions by which they can
 * be looked up. A rebuild reads the mount table, hands spare letters to volumes without one,
 * gathers each volume's identity from its tags, the disk list and sysfs, and then places it.
 * Changes of the mount table reach refreshVolumes, which updates the letters and passes each
 * change to onUnplugEvent, directly or through an attached TessarayUnplug. m_listLock guards the
 * drives, the position list and the volume letters; methods that hold it call others that take it,
 * so it has to be recursive.
 */
#include "system/TessarayDriveMgr.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"
#include "system/DiskIdentity.h"
#include "system/DriveReport.h"
#include "system/SystemCommand.h"
#include "system/VolumeLabel.h"
#include "system/VolumeTags.h"
#include "utils/DriveMap.h"
#include "utils/Prefs.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <iterator>
#include <mutex>

namespace {

constexpr const char* kOldVjDriveMapping = "oldVjDriveMapping";

// Which USB port each stick used last, for every manager of the process.
UsbSlotMemory usbSlots;

// The volume serial of a file system UUID: its first eight hex digits ("4A3F-0C1D" of FAT is
// the serial itself); 0 when it has fewer.
uint32_t serialOfUuid(const std::string& uuid)
{
    // "4A3F-0C1D" gives 0x4A3F0C1D: the dash is skipped and each hex digit shifts the value by
    // four bits. Of a longer UUID only the first eight digits are read, and "12AB", with four,
    // gives 0.
    uint32_t serial = 0;
    int digits = 0;
    for (char c : uuid) {
        if (digits == 8)
            break;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            continue;
        serial = serial * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
        ++digits;
    }
    return digits == 8 ? serial : 0;
}

// `folder` as an absolute path without "." parts or a trailing "/".
std::string absoluteFolder(const std::string& folder)
{
    // Mount points are compared as plain strings, so "/data/./rec/" has to become "/data/rec"; the
    // root itself stays "/". The clean-up is purely lexical: symbolic links are not followed, and
    // a folder that does not exist passes too.
    std::error_code ignored;
    std::string path = std::filesystem::absolute(folder, ignored).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string withoutWhiteSpace(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

// The native folder a stored root path ("C:\") is bound to; empty for an unbound letter.
std::string boundFolder(const std::string& rootPath)
{
    if (rootPath.size() < 2 || rootPath[1] != ':')
        return {};
    return driveFolder(rootPath[0]).value_or(std::string());
}

// The drive of `letter` at `position`, with its free-space figures.
TYDriveInfo driveOf(char letter, int32_t position)
{
    TYDriveInfo info;
    // The letter is kept in lower case and the root path in upper case, "D:\" for 'd'. The
    // searches in this class lower-case their argument to match.
    info.letter = letter;
    info.rootPath = std::string(1, char(std::toupper(static_cast<unsigned char>(letter)))) + ":\\";
    info.position = {position, letter};
    info.flags = kDriveFixed;
    DiskSpace space;
    if (getDiskFreeSpace(boundFolder(info.rootPath), space) == TSY_OK) {
        info.totalBytes = space.totalBytes;
        info.freeBytesToCaller = space.freeBytesToCaller;
        info.totalFreeBytes = space.totalFreeBytes;
    }
    // An unbound letter, a failed query and a file system that reports no size all leave the total
    // at 0. rebuildDriveList takes this flag as the sign to leave a bound folder out.
    if (info.totalBytes == 0)
        info.flags |= kDriveNotMounted;
    return info;
}

} // namespace

char systemDriveLetter()
{
    return 'c';
}

TessarayResult getDiskFreeSpace(const std::string& path, DiskSpace& space)
{
    space = {};
    if (path.empty())
        return TSY_E_DRIVE_EMPTY_PATH;
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0)
        return TSY_E_DRIVE_NOT_FOUND;
    // The counts are in units of f_frsize, not f_bsize, and are widened before the product: 262144
    // blocks of 4096 bytes are 1073741824 bytes.
    space.totalBytes = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    space.freeBytesToCaller = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    // The blocks the file system keeps for the superuser are not the program's to fill: the free
    // space is what a user can still write, as df gives it.
    space.totalFreeBytes = space.freeBytesToCaller;
    return TSY_OK;
}

TessarayDriveMgr::TessarayDriveMgr(QObject* parent) : TessarayDriveMgr(DriveSources{}, parent) {}

// The disk list and the port table are built from m_sources, not from the moved-from argument, so
// m_sources must be declared before them in the class.
TessarayDriveMgr::TessarayDriveMgr(DriveSources sources, QObject* parent)
    : QObject(parent),
      m_sources(std::move(sources)),
      m_vdsDisks(m_sources.sysfsRoot, m_sources.mountInfoPath),
      m_diskPorts(m_sources.sysfsRoot)
{
}

TessarayDriveMgr::~TessarayDriveMgr()
{
    // The watcher and the unplug listener both hold this object's pointer, so they are let go
    // before anything else is taken down. The letters given to volumes are released last.
    m_watcher.reset();
    attachUnplug(nullptr);
    std::lock_guard guard(m_listLock);
    for (const auto& [mountPoint, letter] : m_volumeLetters)
        releaseVolumeLetter(letter);
}

// Gives a letter to each recording volume that has none and returns the new letters. The caller
// must hold m_listLock. A volume that already has a letter keeps it over later calls, and one
// mounted at a folder configured for a letter needs no second one.
std::vector<char> TessarayDriveMgr::assignVolumeLetters(const std::vector<MountEntry>& table)
{
    std::vector<char> given;
    for (const MountEntry& volume : table) {
        if (!isRecordingVolume(volume, m_sources.mountRoots) || m_volumeLetters.count(volume.mountPoint))
            continue;
        bool configured = false;
        for (char letter = 'c'; letter <= 'z' && !configured; ++letter)
            configured = configuredDriveFolder(letter) == volume.mountPoint;
        if (configured)
            continue;
        char free = 0;
        // The search starts at 'd', as C: is the working folder. With D: configured and E: given
        // to an earlier volume, the next one gets F:.
        for (char letter = 'd'; letter <= 'z' && !free; ++letter) {
            const bool taken = configuredDriveFolder(letter) ||
                               std::any_of(m_volumeLetters.begin(), m_volumeLetters.end(),
                                           [letter](const auto& entry) { return entry.second == letter; });
            if (!taken)
                free = letter;
        }
        // The volume is not recorded, so a later call tries again once a letter has come free.
        if (!free) {
            TSY_LOG("Volume '%s' at '%s': no drive letter is free", volume.source.c_str(), volume.mountPoint.c_str());
            continue;
        }
        m_volumeLetters[volume.mountPoint] = free;
        bindVolumeLetter(free, volume.mountPoint);
        given.push_back(free);
    }
    return given;
}

// The bay position the hardware gives a disk, or 0 when the disk has none and place should keep
// the letter's position. place does not ask for C:, which the system drive case at the end relies
// on.
int32_t TessarayDriveMgr::busBay(const TYDriveInfo& drive, int32_t ataPort)
{
    if (isVjMachine()) {
        if (drive.busType == kBusSata || drive.busType == kBusSas)
            return vjBayOfPort(m_diskPorts.portForSerial(drive.ataSerial), isOldVjDriveMapping());
        // The slot search is given the positions handed out so far, so m_positionList must hold
        // the volumes placed earlier in this rebuild.
        return vjCardReaderSlot(drive.busType, drive.productId, drive.scsiPort, m_positionList);
    }
    if (drive.busType == kBusScsi)
        return esataPortOfTarget(drive.scsiTarget);
    // Elsewhere an ATA or SATA disk keeps its letter's position: the kernel gives every ATA port
    // a SCSI host of its own, so the channels and targets that tell bays apart elsewhere are all 0.
    if (!isVlMachine() || (drive.busType != kBusAta && drive.busType != kBusSata))
        return 0;
    // A disk the table does not know (no serial to compare) is found by its own ATA port.
    const uint8_t port = m_diskPorts.portForSerial(drive.ataSerial);
    const int32_t bay = vlBayOfPort(port != kNoDiskPort ? port : ataPort);
    // C: never gets here, so a disk in the system drive's bay is another volume of that same disk
    // and takes a position of its own.
    if (bay != kSystemDrivePosition)
        return bay;
    TSY_LOG("OS drive has more than one partition. Use TY_DRIVE_SATA3_C for the second partition.");
    return kSecondSystemVolumePosition;
}

// Chooses the position by the first rule that fits: the Windows mapping, which keeps the letter's
// position, then a volume over several disks, then a USB stick's port, then the bay. What is left
// keeps its letter's position, kLetterPositionA + 4 for 'e'. Bus type, volume type and the serials
// must be filled in before the call.
void TessarayDriveMgr::place(TYDriveInfo& drive, int32_t ataPort)
{
    const int32_t letterPosition = kLetterPositionA + (drive.letter - 'a');
    // C: is the working folder, the default recording drive: no bay takes it from its letter's
    // position when that folder is a volume's mount point.
    const bool systemDrive = drive.letter == systemDriveLetter();
    const bool multiDisk = drive.volumeType >= kVolumeSpan && drive.volumeType <= kVolumeParity;
    int32_t position = letterPosition;
    if (m_useWindowsDriveMapping)
        position = letterPosition;
    else if (multiDisk && !systemDrive)
        position = kMultiDiskPosition;
    else if (drive.busType == kBusUsb)
        position = placeUsbDisk(drive.volumeSerial, m_positionList, usbSlots);
    else if (const int32_t bay = systemDrive ? 0 : busBay(drive, ataPort); bay != 0)
        position = bay;
    drive.position = {position, drive.letter};
}

// Builds the record of a mounted volume, places it and adds it to the lists. It runs within
// rebuildDriveList, under its lock and after the disk list's refresh. The sources are read from
// the general to the specific, so that a later one overwrites only what it knows.
void TessarayDriveMgr::addVolume(const MountEntry& volume, char letter)
{
    TYDriveInfo drive = driveOf(letter, 0);
    drive.fileSystem = volume.fsType;
    drive.dosDevicePath = volume.source;
    const VolumeTags tags = readVolumeTags(volume.source);
    drive.label = tags.label;
    drive.volumeUuid = tags.uuid;
    drive.volumeSerial = serialOfUuid(tags.uuid);
    std::string serial;
    if (m_vdsDisks.lookup(volume.mountPoint, drive.productId, drive.productRevision, serial, drive.busType,
                          drive.volumeType) == 0) {
        // ataSerial keeps its blanks, because the port table is searched with it; serialNumber is
        // the form without them.
        drive.ataSerial = serial;
        drive.serialNumber = withoutWhiteSpace(serial);
    }
    // The disk's own description holds over the list's, where it has something to say.
    const DiskIdentity disk = readDiskIdentity(m_sources.sysfsRoot, volume.major, volume.minor);
    if (!disk.model.empty())
        drive.productId = disk.model;
    if (!disk.revision.empty())
        drive.productRevision = disk.revision;
    if (!disk.serialNumber.empty()) {
        drive.serialNumber = withoutWhiteSpace(disk.serialNumber);
        // Brought to the disk list's form and cut to the port table's length, so that busBay can
        // compare it whichever source it came from.
        drive.ataSerial = diskListSerial(disk.serialNumber).substr(0, kDiskPortSerialLength);
    }
    if (disk.found)
        drive.busType = disk.busType;
    drive.scsiPort = disk.scsiPort;
    drive.scsiPath = disk.scsiPath;
    drive.scsiTarget = disk.scsiTarget;
    drive.scsiLun = disk.scsiLun;
    if (disk.removable)
        drive.flags = (drive.flags & ~kDriveFixed) | kDriveRemovable | kDriveRemovableMedia;
    if (disk.solidState)
        drive.flags |= kDriveSolidState;
    drive.counters = disk.counters;
    drive.rotationRate = disk.rotationRate;
    place(drive, disk.ataPort);
    // A drive without a position, or on the system drive's, stays out of the position list but is
    // still listed in m_drives.
    if (drive.position.position != 0 && drive.position.position != kSystemDrivePosition)
        m_positionList.push_back(drive.position);
    m_drives.push_back(drive);
}

// Builds both lists anew in letter order, C: to Z:. The result is TSY_S_DRIVES_REBUILT even when
// the disk list could not be read.
TessarayResult TessarayDriveMgr::rebuildDriveList()
{
    std::lock_guard guard(m_listLock);
    // Without a disk list every volume is still listed, identified from its own disk alone.
    if (m_vdsDisks.refresh() != TSY_OK)
        TSY_LOG("TessarayDriveMgr::rebuildDriveList: the disk list cannot be read");
    m_drives.clear();
    m_positionList.clear();
    const std::vector<MountEntry> table = readMountTable(m_sources.mountInfoPath);
    // This comes before the walk over the letters, so that a volume just given a letter is listed
    // in the same pass.
    assignVolumeLetters(table);
    const auto volumeAt = [&table](const std::string& folder) -> const MountEntry* {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&folder](const MountEntry& entry) { return entry.mountPoint == folder; });
        return found == table.end() ? nullptr : &*found;
    };
    int32_t networkDrives = 0;
    // "C:" is the working folder, a recording drive like the folders bound in prefs.ini: it has
    // a bay name, so a project can choose it, and it is there on every machine.
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const auto folder = driveFolder(letter);
        if (!folder)
            continue;
        // Only a folder that is itself a recording volume's mount point gets the volume's identity
        // and bay. Any other bound folder is listed by its letter, with the space of the file
        // system it lies on.
        if (const MountEntry* volume = volumeAt(*folder); volume && isRecordingVolume(*volume, m_sources.mountRoots)) {
            addVolume(*volume, letter);
            continue;
        }
        TYDriveInfo drive = driveOf(letter, kLetterPositionA + (letter - 'a'));
        // A bound folder that is not there is no drive.
        if (drive.flags & kDriveNotMounted) {
            TSY_LOG("Drive %c: bound to '%s', which cannot be reached", letter, folder->c_str());
            continue;
        }
        const MountEntry* holding = mountHolding(table, absoluteFolder(*folder));
        if (holding && isNetworkFileSystem(holding->fsType)) {
            // Network drives are numbered in letter order: with shares on F: and H:, F: gets
            // kFirstNetworkPosition and H: the next. If F: goes, H: moves up at the next rebuild.
            drive.position.position = kFirstNetworkPosition + networkDrives++;
            drive.flags = (drive.flags & ~kDriveFixed) | kDriveRemote;
            drive.uncPath = holding->source;
            drive.fileSystem = holding->fsType;
        }
        m_positionList.push_back(drive.position);
        m_drives.push_back(drive);
    }
    sortPositionList(m_positionList, isOldVjDriveMapping());
    // Emitted with m_listLock held. A directly connected slot may call back into the manager on
    // this thread, but must not wait for another thread that needs the list.
    emit drivesChanged();
    return TSY_S_DRIVES_REBUILT;
}

// Compares the mount table with the letters given out and reports the differences. Volumes at
// configured folders have no entry in m_volumeLetters and so are not reported here.
void TessarayDriveMgr::refreshVolumes()
{
    const std::vector<MountEntry> table = readMountTable(m_sources.mountInfoPath);
    std::vector<std::pair<std::string, char>> gone;
    std::vector<char> arrived;
    {
        std::lock_guard guard(m_listLock);
        for (const auto& [mountPoint, letter] : m_volumeLetters) {
            const bool mounted = std::any_of(table.begin(), table.end(), [&, &folder = mountPoint](const MountEntry& entry) {
                return entry.mountPoint == folder && isRecordingVolume(entry, m_sources.mountRoots);
            });
            if (!mounted)
                gone.emplace_back(mountPoint, letter);
        }
        // The departed are collected first, since erasing during the walk would invalidate it, and
        // their letters are released before new ones are given, so an arriving volume can take a
        // letter just freed.
        for (const auto& [mountPoint, letter] : gone) {
            m_volumeLetters.erase(mountPoint);
            releaseVolumeLetter(letter);
        }
        arrived = assignVolumeLetters(table);
    }
    // Reported after the lock is released, and removals first: when E: passes from one volume to
    // another in one pass, the old entry is dropped before the arrival lists the new one.
    for (const auto& [mountPoint, letter] : gone) {
        TSY_LOG("Drive %c: the volume at '%s' was removed", std::toupper(letter), mountPoint.c_str());
        report(letter, kUnplugRemoved);
    }
    for (char letter : arrived) {
        TSY_LOG("Drive %c: a volume arrived at '%s'", std::toupper(letter), driveFolder(letter).value_or("").c_str());
        report(letter, kUnplugArrived);
    }
}

void TessarayDriveMgr::report(char letter, int32_t kind)
{
    // The pointer is read once, so the test and the call use the same object even if attachUnplug
    // exchanges it meanwhile.
    if (TessarayUnplug* unplug = m_unplug)
        unplug->onVolumeChanged(std::toupper(letter), kind);
    else
        onUnplugEvent(letter, kind);
}

// Moves this manager's listener from the previous TessarayUnplug to the new one; null only
// detaches. Removal must name the same function and context as the addition, which is why the
// lambda captures nothing and gets the manager as its context.
void TessarayDriveMgr::attachUnplug(TessarayUnplug* unplug)
{
    const auto listener = [](int32_t letter, int32_t kind, void* manager) {
        static_cast<TessarayDriveMgr*>(manager)->onUnplugEvent(char(letter), kind);
    };
    if (TessarayUnplug* previous = m_unplug.exchange(unplug))
        previous->removeVolumeListener(listener, this);
    if (unplug)
        unplug->addVolumeListener(listener, this);
}

void TessarayDriveMgr::watchMountTable()
{
    m_watcher = std::make_unique<MountWatcher>(m_sources.mountInfoPath, [this] { refreshVolumes(); });
}

// The letter comes in upper case by way of TessarayUnplug and in lower case straight from report,
// hence the folding before it is compared. Kinds other than removed and arrived are ignored.
void TessarayDriveMgr::onUnplugEvent(char letter, int32_t kind)
{
    const int32_t lower = std::tolower(static_cast<unsigned char>(letter));
    if (kind == kUnplugRemoved) {
        const auto positions = getPositionList();
        // driveRemoved goes out before the entry is erased, so a directly connected slot can still
        // look the drive up. A drive missing from the position list raises only drivesChanged.
        if (std::any_of(positions.begin(), positions.end(), [lower](const DrivePosition& p) { return p.letter == lower; }))
            emit driveRemoved(QChar(letter));
        removeDriveInfo(letter);
    } else if (kind == kUnplugArrived) {
        // Directly connected slots run before the rebuild and do not find the new drive yet; the
        // drivesChanged that follows tells when it is listed.
        emit driveArrived(QChar(letter));
        rebuildDriveList();
    }
}

TessarayResult TessarayDriveMgr::removeDriveInfo(char letter)
{
    std::lock_guard guard(m_listLock);
    const char lower = char(std::tolower(static_cast<unsigned char>(letter)));
    const auto drive = std::find_if(m_drives.begin(), m_drives.end(), [lower](const TYDriveInfo& d) { return d.letter == lower; });
    if (drive == m_drives.end()) {
        TSY_LOG("%s: drive info not found for %c:", "TessarayDriveMgr::removeDriveInfo", letter);
        return TSY_E_DRIVE_NOT_FOUND;
    }
    // The pair of position and letter is sought, as several drives can share a position. A drive
    // without an entry here is still erased from m_drives.
    const auto pair = std::find(m_positionList.begin(), m_positionList.end(), drive->position);
    if (pair == m_positionList.end())
        TSY_LOG("%s: drive position not found for %c:", "TessarayDriveMgr::removeDriveInfo", letter);
    else
        m_positionList.erase(pair);
    m_drives.erase(drive);
    emit drivesChanged();
    return TSY_OK;
}

// Fills `info` only on success. An empty list is built first, so a caller need not call
// rebuildDriveList, but the first lookup may take as long as a rebuild.
TessarayResult TessarayDriveMgr::getDriveInfo(char letter, TYDriveInfo& info)
{
    std::lock_guard guard(m_listLock);
    if (m_drives.empty())
        rebuildDriveList();
    const char lower = char(std::tolower(static_cast<unsigned char>(letter)));
    for (const TYDriveInfo& drive : m_drives) {
        if (drive.letter == lower) {
            info = drive;
            return TSY_OK;
        }
    }
    TSY_LOG("%s: drive info not found for %c:", "TessarayDriveMgr::getDriveInfo", letter);
    return TSY_E_DRIVE_NOT_FOUND;
}

// A copy, so the caller can walk it without the lock. Unlike the lookups it does not build an
// empty list: before the first rebuild it returns nothing.
std::vector<DrivePosition> TessarayDriveMgr::getPositionList()
{
    std::lock_guard guard(m_listLock);
    return m_positionList;
}

void TessarayDriveMgr::logDrives()
{
    logDriveReport(drives());
}

std::vector<TYDriveInfo> TessarayDriveMgr::drives()
{
    std::lock_guard guard(m_listLock);
    if (m_drives.empty())
        rebuildDriveList();
    std::vector<TYDriveInfo> placed;
    std::copy_if(m_drives.begin(), m_drives.end(), std::back_inserter(placed),
                 [](const TYDriveInfo& drive) { return !isUnpositioned(drive); });
    return placed;
}

TessarayResult TessarayDriveMgr::getDriveInfoByPosition(uint64_t position, TYDriveInfo& info)
{
    // Only the low 32 bits count: 0x100000003 asks for position 3. 0 means no position and fails
    // before any rebuild.
    const auto code = static_cast<int32_t>(static_cast<uint32_t>(position));
    if (code == 0)
        return TSY_E_FAIL;
    std::lock_guard guard(m_listLock);
    if (m_drives.empty())
        rebuildDriveList();
    // Drives are stored in letter order, so of several on one position, such as
    // kMultiDiskPosition, the lowest letter is found.
    for (const TYDriveInfo& drive : m_drives) {
        if (drive.position.position == code) {
            info = drive;
            return TSY_OK;
        }
    }
    return TSY_E_DRIVE_NOT_FOUND;
}

char TessarayDriveMgr::getDriveLetterByPosition(int32_t position)
{
    TYDriveInfo info;
    return getDriveInfoByPosition(uint32_t(position), info) == TSY_OK ? info.letter : 0;
}

std::string TessarayDriveMgr::getRootPathByPosition(int32_t position)
{
    TYDriveInfo info;
    return getDriveInfoByPosition(uint32_t(position), info) == TSY_OK ? info.rootPath : std::string();
}

DrivePosition TessarayDriveMgr::getDrivePositionForPath(const std::string& path)
{
    TYDriveInfo info;
    // "D:" alone is too short and gives the default position, as does a path without a drive
    // letter; "D:\" is enough.
    if (path.size() <= 2 || path[1] != ':' || getDriveInfo(path[0], info) != TSY_OK)
        return {};
    return info.position;
}

void TessarayDriveMgr::setUseWindowsDriveMapping(bool on)
{
    // Read by place, so drives already listed keep their positions until the next rebuild.
    m_useWindowsDriveMapping = on;
}

void TessarayDriveMgr::clearDrives()
{
    // The volume letters stay, so the same volumes come back under the same letters when the next
    // lookup rebuilds the list.
    std::lock_guard guard(m_listLock);
    m_drives.clear();
    m_positionList.clear();
}

TessarayResult TessarayDriveMgr::getDriveFreeSpace(const std::string& rootPath, DiskSpace& space)
{
    if (rootPath.empty()) {
        space = {};
        return TSY_E_DRIVE_EMPTY_PATH;
    }
    // Asks the file system afresh instead of using the list's figures, which are as old as the
    // last rebuild. Each failure leaves `space` zeroed.
    const std::string folder = boundFolder(rootPath);
    if (folder.empty()) {
        space = {};
        return TSY_E_DRIVE_NOT_FOUND;
    }
    return getDiskFreeSpace(folder, space);
}

void TessarayDriveMgr::setOldVjDriveMapping(bool on)
{
    if (hardwareFamily() != HardwareFamily::VJ)
        return;
    // Stored before the signal, because isOldVjDriveMapping reads the preference and a directly
    // connected slot may ask for it.
    writePrefsBool(kOldVjDriveMapping, on);
    emit driveMappingChanged();
    std::lock_guard guard(m_listLock);
    sortPositionList(m_positionList, on);
    emit drivesChanged();
}

bool TessarayDriveMgr::isOldVjDriveMapping() const
{
    return readPrefsBool(kOldVjDriveMapping, false);
}

void TessarayDriveMgr::setSataTargetIdMode(bool on)
{
    if (hardwareFamily() != HardwareFamily::VL)
        return;
    TSY_LOG("%s", on ? "Using SATA targetId for drives (ata_sata = 1)"
                     : "Using SATA path/portId for drives (ata_sata = 0)");
    m_sataTargetIdMode = on;
}

bool TessarayDriveMgr::sataTargetIdMode() const
{
    return m_sataTargetIdMode;
}

TessarayResult TessarayDriveMgr::setVolumeLabel(const std::string& rootPath, const std::string& label)
{
    const auto refuse = [&rootPath](const std::string& why) {
        TSY_LOG("TessarayDriveMgr::setVolumeLabel: drive '%s' not relabelled: %s", rootPath.c_str(), why.c_str());
        return TSY_E_FAIL;
    };
    if (const std::string why = volumeLabelRefusal(label); !why.empty())
        return refuse("the label is refused, " + why);
    TYDriveInfo drive;
    if (rootPath.size() < 2 || rootPath[1] != ':' || getDriveInfo(rootPath[0], drive) != TSY_OK)
        return refuse("it is not a listed drive");
    // Only a found volume has a device: plain bound folders and network drives have none. It
    // must still be mounted at the drive's folder, so that a device name the system has given to
    // another disk since the list was built is never labelled, and it is never the root's.
    const auto folder = driveFolder(drive.letter);
    const std::vector<MountEntry> table = readMountTable(m_sources.mountInfoPath);
    const MountEntry* volume = folder ? mountHolding(table, absoluteFolder(*folder)) : nullptr;
    const MountEntry* root = mountHolding(table, "/");
    // The root is compared by device, not by mount point, so a second mount of the root's device
    // is refused as well.
    const bool ownVolume = !drive.dosDevicePath.empty() && volume && volume->mountPoint == absoluteFolder(*folder) &&
                           volume->source == drive.dosDevicePath && !(root && root->source == volume->source);
    if (drive.letter == systemDriveLetter() || !ownVolume)
        return refuse("it is the system drive or not a volume of its own");
    const auto command = volumeLabelCommand(volume->fsType, volume->source, volume->mountPoint, label);
    if (!command)
        return refuse("the file system '" + volume->fsType + "' has no labelling tool");
    if (!runSystemCommand(command->program, command->arguments))
        return refuse("the labelling tool failed");
    // The new label is read back from the volume's tags, so the list shows what the disk now
    // holds.
    rebuildDriveList();
    return TSY_OK;
}

// With "//nas/media" mounted at "/mnt/nas" and E: bound to "/mnt/nas/rec", the result is
// "//nas/media/rec/"; bound to the mount point itself, the relative part is "." and the result
// "//nas/media/". An unbound letter or a local folder gives an empty string.
std::string TessarayDriveMgr::getUncPath(char letter) const
{
    const auto folder = driveFolder(letter);
    if (!folder)
        return {};
    const std::string path = absoluteFolder(*folder);
    const std::vector<MountEntry> table = readMountTable(m_sources.mountInfoPath);
    const MountEntry* share = mountHolding(table, path);
    if (!share || !isNetworkFileSystem(share->fsType))
        return {};
    std::string unc = share->source;
    while (!unc.empty() && unc.back() == '/')
        unc.pop_back();
    const std::string within = std::filesystem::path(path).lexically_relative(share->mountPoint).string();
    if (within != ".")
        unc += "/" + within;
    return unc + "/";
}

std::string TessarayDriveMgr::toUncPath(const std::string& path) const
{
    if (path.size() < 2)
        return {};
    // A path on a share already (two backslashes or "//" first) has no drive to replace.
    if (path[1] != ':')
        return path;
    const std::string unc = getUncPath(path[0]);
    if (unc.empty())
        return path;
    // getUncPath's result ends in a slash, so one leading separator is dropped: with E: at
    // "//nas/media/rec/", "E:\day1\clip" becomes "//nas/media/rec/day1/clip".
    std::string rest = path.substr(2);
    if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/'))
        rest.erase(0, 1);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return unc + rest;
}
