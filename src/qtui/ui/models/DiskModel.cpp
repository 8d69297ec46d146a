/*
 * Lists drive roots as rows and looks up what each row shows in the drive manager. updateModel
 * takes the roots from listDisks, which reads either the manager's bays or the drive map, and then
 * finds the row of the given folder's drive. The rows hold nothing but root texts, so data goes
 * back to the manager by drive letter on each request.
 */
#include "qtui/ui/models/DiskModel.h"

#include "qtui/ui/models/ListRoles.h"
#include "settings/HardwareModel.h"
#include "system/TessarayDriveMgr.h"
#include "utils/DriveMap.h"

#include <QRegularExpression>

namespace {

// Both sources of listDisks build their rows here, and updateModel builds its search text in the
// same "E:/" shape.
QString rootOf(char letter)
{
    return QString(QChar(letter).toUpper()) + QStringLiteral(":/");
}

} // namespace

DiskModel::DiskModel(TessarayDriveMgr& drives, DriveBayImage bayImage, QObject* parent)
    : QAbstractListModel(parent), m_drives(drives), m_bayImage(std::move(bayImage))
{
}

void DiskModel::setCurrentIndex(int index)
{
    m_currentIndex = index;
    emit currentDriveChanged();
}

QString DiskModel::currentDisk() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_disks.size() ? m_disks[m_currentIndex] : QString();
}

QStringList DiskModel::listDisks() const
{
    QStringList disks;
    if (m_showDrivesFromDB) {
        for (const DrivePosition& position : m_drives.getPositionList()) {
            // The cast through uint32_t keeps a negative position from being sign-extended: -1
            // becomes 0xFFFFFFFF, not sixty-four set bits.
            TYDriveInfo drive;
            // A drive that went between the listing and the lookup has no row.
            if (m_drives.getDriveInfoByPosition(uint64_t(uint32_t(position.position)), drive) == TSY_OK && drive.letter)
                disks.append(rootOf(drive.letter));
        }
        return disks;
    }
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (driveFolder(letter))
            disks.append(rootOf(letter));
    }
    return disks;
}

void DiskModel::updateModel(QDir dir)
{
    // The stored form's first section is the drive: "E:\clips" gives "E:/".
    const QString stored = QString::fromStdString(storedPath(dir.absolutePath().toStdString()));
    const QString root = stored.section(QRegularExpression(QStringLiteral("[\\\\/]")), 0, 0) + QStringLiteral("/");
    beginResetModel();
    m_disks = listDisks();
    endResetModel();
    // The whole text must match, in either letter case. A folder whose drive is not listed gives
    // -1, so no row is current.
    m_currentIndex = int(m_disks.indexOf(QRegularExpression(QRegularExpression::escape(root),
                                                            QRegularExpression::CaseInsensitiveOption)));
    emit currentDriveChanged();
}

void DiskModel::handleClickByIndex(int index)
{
    emit layoutAboutToBeChanged();
    setCurrentIndex(index);
    emit layoutChanged();
}

int DiskModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_disks.size());
}

QVariant DiskModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& disk = m_disks[index.row()];
    TYDriveInfo drive;
    // When the lookup fails, the texts below stay empty instead of showing the fields of a default
    // drive.
    const bool known = m_drives.getDriveInfo(disk[0].toLatin1(), drive) == TSY_OK;
    switch (role) {
    case ListRole::Icon:
        // A letter the manager does not know shows the picture of an empty bay.
        return m_bayImage ? m_bayImage(drive.position) : QString();
    case ListRole::Disabled:
        return false;
    case ListRole::Label:
        return known ? QString::fromStdString(drive.label) : QString();
    case ListRole::DiskPath:
        // "E:/" is shown as "E:".
        return disk.left(2);
    case ListRole::Space: {
        if (!known)
            return QString();
        DiskSpace space;
        // A fresh reading of the free space replaces the one in the drive's record; without a root
        // path, or when the query fails, the recorded figure is shown.
        if (!drive.rootPath.empty() && m_drives.getDriveFreeSpace(drive.rootPath, space) == TSY_OK)
            drive.totalFreeBytes = space.totalFreeBytes;
        return freeSpaceText(drive.totalFreeBytes);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DiskModel::roleNames() const
{
    return driveColumnRoleNames();
}
