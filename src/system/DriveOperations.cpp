/*
 * Resolves a drive letter to the block device mounted at its folder and runs the system's disk
 * tools on that device. Eject, format and check pass through volumeOf, which picks the device or
 * refuses, and then hand a command to run, which does not wait for the tool. A TSY_OK from them
 * therefore says that the first command was handed over, not that it worked; the callback given to
 * run learns the outcome. A format is a chain of three such runs, each started from the callback
 * of the one before. Flushing uses neither function and returns its result directly.
 */
#include "system/DriveOperations.h"

#include "base/TessarayDbg.h"
#include "system/MountTable.h"
#include "system/SystemCommand.h"
#include "system/TessarayDriveMgr.h"
#include "utils/DriveMap.h"
#include "utils/FileSystemFlush.h"
#include "utils/Prefs.h"

#include <QMetaObject>
#include <QProcess>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// The mount at `folder` exactly (a later mount hides an earlier one), if any.
const MountEntry* mountAt(const std::vector<MountEntry>& mounts, const std::string& folder)
{
    // The returned pointer refers into `mounts`, so it holds only while the caller keeps that
    // vector alive and unchanged. volumeOf copies the strings it needs before its own vector goes.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
        if (it->mountPoint == folder)
            return &*it;
    }
    return nullptr;
}

// The name mkfs is given for a file system the format offers, or "" for any other.
QString mkfsType(const std::string& fileSystem)
{
    // The result becomes the argument after "-t", so no name outside this list reaches mkfs.
    // "NTFS" gives "ntfs"; "ext3" gives an empty string, on which formatDrive refuses.
    static const QStringList offered{"ext4", "xfs", "btrfs", "vfat", "exfat", "ntfs"};
    const QString name = QString::fromStdString(fileSystem).toLower();
    return offered.contains(name) ? name : QString();
}

} // namespace

DriveOperations::DriveOperations(TessarayDriveMgr& drives, std::string mountTable, QObject* parent)
    : QObject(parent), m_drives(drives), m_mountTable(std::move(mountTable))
{
}

std::optional<DriveOperations::Volume> DriveOperations::volumeOf(const std::string& driveText, const char* command)
{
    // Only the first character counts, so "e:" and "E:\clips" both give 'E'. Empty text gives 0,
    // which skips driveFolder and ends in the refusal below. The cast is needed because toupper is
    // undefined for negative char values.
    const char letter = driveText.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(driveText[0])));
    const auto drives = m_drives.drives();
    const auto drive = std::find_if(drives.begin(), drives.end(), [letter](const TYDriveInfo& info) {
        return !info.rootPath.empty() && info.rootPath[0] == letter;
    });
    const auto folder = letter ? driveFolder(letter) : std::nullopt;
    if (drive == drives.end() || !folder) {
        TSY_LOG("%s refused: '%s' is not a listed drive", command, driveText.c_str());
        return std::nullopt;
    }
    std::error_code error;
    // The mount table holds resolved paths, so symbolic links in the folder must be followed
    // before the texts can be compared. A failure sets `error` instead of throwing, and the check
    // below turns it into a refusal.
    const std::string mountPoint = std::filesystem::canonical(*folder, error).string();
    const auto mounts = readMountTable(m_mountTable);
    const auto mount = mountAt(mounts, mountPoint);
    const auto root = mountAt(mounts, "/");
    // Without a mount at exactly this folder, the folder lies inside some other volume, and a
    // format would hit that whole volume. Comparing sources also catches the root device mounted a
    // second time elsewhere: with "/" and the folder both on /dev/sda2, the drive is refused.
    // `mount` is tested before its source is read, so the order of the conditions matters.
    if (letter == 'C' || error || !mount || mountPoint == "/" || (root && root->source == mount->source)) {
        TSY_LOG("%s refused: drive %c: is the system drive or not a volume of its own", command, letter);
        return std::nullopt;
    }
    return Volume{mountPoint, mount->source, drive->label};
}

TessarayResult DriveOperations::flushDrive(char letter)
{
    const auto folder = driveFolder(letter);
    if (folder)
        TSY_LOG("Flushing drive: %s", folder->c_str());
    // A missing folder is mapped to CannotOpen, the one case that prints the letter instead of the
    // folder. The other two cases can therefore dereference `folder`.
    switch (folder ? flushFileSystem(*folder) : FileSystemFlush::CannotOpen) {
    case FileSystemFlush::Done: TSY_LOG("Drive flushed: %s", folder->c_str()); return TSY_OK;
    case FileSystemFlush::CannotOpen:
        TSY_LOG("Unable to open drive for flushing: %c:\\", char(std::toupper(static_cast<unsigned char>(letter))));
        break;
    case FileSystemFlush::Failed: TSY_LOG("Error flushing drive: %s", folder->c_str()); break;
    }
    return TSY_E_FAIL;
}

TessarayResult DriveOperations::flushDrives(int32_t position)
{
    // For all drives the result starts as success, so a list with nothing to flush returns TSY_OK.
    // For a single bay it starts as "not found" and stays so until a drive matches.
    TessarayResult result = position == 0 ? TSY_OK : TSY_E_DRIVE_NOT_FOUND;
    for (const TYDriveInfo& drive : m_drives.drives()) {
        const bool chosen = position == 0 ? !isUnpositioned(drive) && !(drive.flags & kDriveRemote)
                                          : drive.position.position == position;
        if (!chosen || drive.rootPath.empty())
            continue;
        const TessarayResult flushed = flushDrive(drive.rootPath[0]);
        // When all drives are flushed, a success never replaces an earlier failure: if E: fails
        // and F: succeeds, the failure is returned. For a single bay the outcome of the flush
        // replaces "not found" either way.
        if (position != 0 || tsyFailed(flushed))
            result = flushed;
        if (position != 0)
            break;
    }
    return result;
}

TessarayResult DriveOperations::ejectDrive(const std::string& driveText)
{
    const auto volume = volumeOf(driveText, "Eject");
    if (!volume)
        return TSY_E_FAIL;
    // The preference is used whole as the program name and is not split at spaces, so it cannot
    // carry arguments of its own. The device is the one argument passed.
    std::string tool = readPrefsString("hotswap_tool");
    if (tool.empty())
        tool = "eject";
    run(QString::fromStdString(tool), {QString::fromStdString(volume->device)}, [this](bool succeeded) {
        if (succeeded)
            emit m_drives.driveEjected();
        else
            emit m_drives.driveEjectFailed();
    });
    return TSY_OK;
}

TessarayResult DriveOperations::formatDrive(const std::string& driveText, const std::string& fileSystem)
{
    TSY_LOG("Preparing to format drive %s", driveText.c_str());
    const QString type = mkfsType(fileSystem);
    if (type.isEmpty()) {
        TSY_LOG("Format refused: unknown file system '%s'", fileSystem.c_str());
        return TSY_E_FAIL;
    }
    const auto volume = volumeOf(driveText, "Format");
    if (!volume) {
        TSY_LOG("Failed to obtain drive info before formatting");
        return TSY_E_FAIL;
    }
    // The callbacks below run after this function has returned and `volume` is gone, so they
    // capture these copies by value.
    const QString device = QString::fromStdString(volume->device);
    const QString folder = QString::fromStdString(volume->folder);
    QStringList mkfs{"-t", type};
    // A quick format, as the other file systems' tools make by nature.
    if (type == "ntfs")
        mkfs << "-Q";
    // The label option differs by tool. A vfat volume labelled CLIPS on /dev/sdb1 gives "mkfs -t
    // vfat -n CLIPS /dev/sdb1", while ext4 gets -L. An empty label adds no option at all.
    if (!volume->label.empty())
        mkfs << (type == "vfat" ? "-n" : "-L") << QString::fromStdString(volume->label);
    mkfs << device;
    // The volume is mounted again whatever mkfs did, so that the drive comes back either way.
    run("umount", {folder}, [this, mkfs, device, folder](bool unmounted) {
        // A failed umount ends the chain before mkfs, since the volume may still be mounted and in
        // use.
        if (!unmounted) {
            emit m_drives.driveFormatFailed();
            return;
        }
        run("mkfs", mkfs, [this, device, folder](bool formatted) {
            // The mount's own result is dropped, because the signal tells whether mkfs succeeded.
            // The list is rebuilt before the signal, so slots react after that call.
            run("mount", {device, folder}, [this, formatted](bool) {
                m_drives.rebuildDriveList();
                if (formatted)
                    emit m_drives.driveFormatted();
                else
                    emit m_drives.driveFormatFailed();
            });
        });
    });
    return TSY_OK;
}

TessarayResult DriveOperations::checkDrive(const std::string& driveText)
{
    TSY_LOG("Preparing to check drive %s", driveText.c_str());
    const auto volume = volumeOf(driveText, "Check");
    if (!volume)
        return TSY_E_FAIL;
    // The callback is empty because run itself logs the tool's output, which is the whole report.
    run("fsck", {"-n", QString::fromStdString(volume->device)}, [](bool) {});
    return TSY_OK;
}

void DriveOperations::run(const QString& program, const QStringList& arguments, Finished finished)
{
    const QString command = systemCommandText(program, arguments);
    if (isSystemDryRun()) {
        TSY_LOG("Dry run, not started: %s", qPrintable(command));
        // Queued, so that `finished` runs after the caller has returned, much as with a real tool;
        // a direct call would emit the signals before ejectDrive returned its code. A dry format
        // still goes through all its steps, including the rebuild of the drive list.
        QMetaObject::invokeMethod(this, [finished] { finished(true); }, Qt::QueuedConnection);
        return;
    }
    TSY_LOG("Starting command: %s", qPrintable(command));
    // Owned by this object: destroying it while a tool runs also destroys the QProcess, which
    // kills the tool.
    auto* process = new QProcess(this);
    connect(process, &QProcess::errorOccurred, this, [process, command, finished](QProcess::ProcessError error) {
        // A crash is reported here too, but the finished signal follows it, so handling it here
        // would call `finished` twice. After FailedToStart no finished signal comes, so this is
        // the place to report that failure.
        if (error != QProcess::FailedToStart)
            return;
        TSY_LOG("Could not start: %s", qPrintable(command));
        // The process object is the sender of the signal being handled, so it must not be deleted
        // before control is back in the event loop.
        process->deleteLater();
        finished(false);
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [process, program, finished](int exitCode, QProcess::ExitStatus status) {
                TSY_LOG("%s stdout:", qPrintable(program));
                TSY_LOG("%s", process->readAllStandardOutput().constData());
                TSY_LOG("%s stderr:", qPrintable(program));
                TSY_LOG("%s", process->readAllStandardError().constData());
                process->deleteLater();
                // After a crash the exit code means nothing, so the exit status must be normal as
                // well.
                finished(exitCode == 0 && status == QProcess::NormalExit);
            });
    // A tool that asks a question reads the end of its input and gives up rather than waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, arguments, QIODevice::ReadOnly);
}
