/*
 * Shows the positions of a drive choice as rows and passes clicks back to it. The controller
 * supplies the positions and the current choice for either the primary or the secondary side, and
 * the drive list says what sits at a position. Because no row is stored, the signals sent here
 * carry no data: they just make views call data again.
 */
#include "settings/HardwareModel.h"

#include "settings/DriveAssignmentSettings.h"
#include "settings/DriveList.h"
#include "settings/EnumNameTables.h"

bool isFat32(const std::string& fileSystem)
{
    const QString name = QString::fromStdString(fileSystem);
    return name.compare(QLatin1String("FAT32"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("vfat"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("msdos"), Qt::CaseInsensitive) == 0;
}

QString freeSpaceText(uint64_t freeBytes)
{
    // The shift rounds down: 1.5 * 2^30 bytes shows as 1 and anything below 2^30 as 0. The width
    // pads but does not cut, so 1024 keeps its four digits.
    return QStringLiteral("%1 GB").arg(qulonglong(freeBytes >> 30), 3);
}

HardwareModel::HardwareModel(DriveAssignmentSettings* settings, const DriveList* drives, bool secondary)
    : QAbstractListModel(settings), m_drives(drives)
{
    if (secondary)
        m_controller = std::make_unique<SecondaryDriveController>(settings);
    else
        m_controller = std::make_unique<PrimaryDriveController>(settings);
}

HardwareModel::~HardwareModel() = default;

int HardwareModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_controller->drives().size());
}

QVariant HardwareModel::data(const QModelIndex& index, int role) const
{
    const std::vector<DrivePosition>& drives = m_controller->drives();
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= drives.size())
        return {};
    const DrivePosition position = drives[size_t(index.row())];
    // The current mark and the bay name need just the position, so they work for an empty bay too.
    if (role == CurrentRole)
        return position == m_controller->currentDrive();
    if (role == BayRole)
        return QString::fromStdString(enumToName(position.position, driveBayNames));
    // This relies on the roles from IconRole to SpaceRole being consecutive; with the others
    // turned away, the default case below means SpaceRole.
    if (role < IconRole || role > SpaceRole)
        return {};

    const std::optional<DriveRecord> drive = m_drives ? m_drives->driveAt(position) : std::nullopt;
    switch (role) {
    case IconRole:
        return drive ? QString::fromStdString(drive->icon) : QString();
    case DisabledRole:
        return !drive || isFat32(drive->fileSystem);
    case LabelRole:
        return drive ? QString::fromStdString(drive->label) : QString();
    case DiskPathRole:
        return drive ? QString::fromStdString(drive->rootPath) : QString();
    default:
        return drive ? freeSpaceText(drive->totalFreeBytes) : QString();
    }
}

QHash<int, QByteArray> HardwareModel::roleNames() const
{
    return {{IconRole, "icon"},     {DisabledRole, "disabled"}, {LabelRole, "label"},
            {DiskPathRole, "diskPath"}, {SpaceRole, "space"},       {CurrentRole, "current"}, {BayRole, "bay"}};
}

void HardwareModel::handleClickByIndex(int index)
{
    const std::vector<DrivePosition>& drives = m_controller->drives();
    if (index < 0 || size_t(index) >= drives.size())
        return;
    m_controller->selectDrive(drives[size_t(index)]);
}

void HardwareModel::update()
{
    beginResetModel();
    endResetModel();
}

void HardwareModel::onDataUpdated()
{
    const int rows = rowCount();
    // A new choice affects two rows, the old one and the new, so the mark is refreshed on the
    // whole list; an empty list has no valid index to name.
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {CurrentRole});
}
