#include "settings/DriveAssignmentSettings.h"

#include "settings/ChoiceListModel.h"
#include "settings/DriveList.h"
#include "settings/HardwareModel.h"
#include "settings/StoreAndNotify.h"

#include "utils/MediaCodeTexts.h"
#include "utils/Syscfg.h"

#include <algorithm>

namespace {

constexpr int32_t kSingle = 0;
constexpr int32_t kRedundant = 1;
constexpr int32_t kRollover = 2;

bool holdsPositionCode(const std::vector<DrivePosition>& drives, int32_t code)
{
    return std::any_of(drives.begin(), drives.end(), [code](const DrivePosition& drive) {
        return drive.position == code;
    });
}

} // namespace

bool toJsonValue(QJsonValue& out, const DriveBayCode& bay, QStringList&)
{
    out = QString::fromStdString(enumToName(bay.code, driveBayNames));
    return true;
}

bool fromJsonValue(const QJsonValue& in, DriveBayCode& bay, QStringList& errors)
{
    return jsonToEnum(in, bay.code, driveBayNames, errors);
}

DriveAssignmentSettings::DriveAssignmentSettings(QObject* parent, DriveList* drives)
    : QObject(parent), m_drives(drives)
{
    m_writeModes = makeChoiceListModel(this, m_supportedWriteModes, &DriveAssignmentSettings::m_activeWriteMode,
                                       &DriveAssignmentSettings::setActiveWriteMode,
                                       [](int32_t mode) { return driveModeToString(mode); });
    m_primaryDrives = new HardwareModel(this, drives, false);
    m_secondaryDrives = new HardwareModel(this, drives, true);
    if (m_drives) {
        m_primaryDriveStatus = m_drives->createDriveStatus(m_activePrimaryDrive, this);
        m_secondaryDriveStatus = m_drives->createDriveStatus(m_activeSecondaryDrive, this);
        connect(m_drives, &DriveList::drivesChanged, this, &DriveAssignmentSettings::initPrimaryDrives);
    }

    // Slots on one signal run in connection order: the status object first, then the
    // secondary list that leaves the new primary drive out.
    connect(this, &DriveAssignmentSettings::activePrimaryDriveChanged, this,
            &DriveAssignmentSettings::updatePrimaryDriveInfo);
    connect(this, &DriveAssignmentSettings::activeSecondaryDriveChanged, this,
            &DriveAssignmentSettings::updateSecondaryDriveInfo);
    connect(this, &DriveAssignmentSettings::primaryPathChanged, this, &DriveAssignmentSettings::updatePrimaryDrive);
    connect(this, &DriveAssignmentSettings::secondaryPathChanged, this,
            &DriveAssignmentSettings::updateSecondaryDrive);
    connect(this, &DriveAssignmentSettings::supportedPrimaryDrivesChanged, this,
            &DriveAssignmentSettings::initSecondaryDrives);
    connect(this, &DriveAssignmentSettings::activePrimaryDriveChanged, this,
            &DriveAssignmentSettings::initSecondaryDrives);

    m_writeModes->follow(this, &DriveAssignmentSettings::supportedWriteModesChanged,
                         &DriveAssignmentSettings::activeWriteModeChanged);
    for (auto [model, listChanged, activeChanged] :
         {std::tuple{m_primaryDrives, &DriveAssignmentSettings::supportedPrimaryDrivesChanged,
                     &DriveAssignmentSettings::activePrimaryDriveChanged},
          std::tuple{m_secondaryDrives, &DriveAssignmentSettings::supportedSecondaryDrivesChanged,
                     &DriveAssignmentSettings::activeSecondaryDriveChanged}}) {
        connect(this, listChanged, model, &HardwareModel::update);
        connect(this, activeChanged, model, &HardwareModel::onDataUpdated);
    }

    initWriteModes();
    initPrimaryDrives();

    // Connected last, so building the lists above asks for no save.
    for (auto signal : {&DriveAssignmentSettings::activeWriteModeChanged,
                        &DriveAssignmentSettings::activePrimaryDriveChanged,
                        &DriveAssignmentSettings::activeSecondaryDriveChanged,
                        &DriveAssignmentSettings::primaryPathChanged, &DriveAssignmentSettings::secondaryPathChanged})
        connect(this, signal, this, &DriveAssignmentSettings::settingsChanged);
}

DriveAssignmentSettings::~DriveAssignmentSettings() = default;

QObject* DriveAssignmentSettings::writeModes() const
{
    return m_writeModes;
}

QObject* DriveAssignmentSettings::primaryDrives() const
{
    return m_primaryDrives;
}

QObject* DriveAssignmentSettings::secondaryDrives() const
{
    return m_secondaryDrives;
}

bool DriveAssignmentSettings::isWriteModeSupported(int32_t mode) const
{
    return std::find(m_supportedWriteModes.begin(), m_supportedWriteModes.end(), mode) != m_supportedWriteModes.end();
}

void DriveAssignmentSettings::setActiveWriteMode(int32_t mode)
{
    if (isWriteModeSupported(mode))
        storeAndNotify(this, m_activeWriteMode, mode, &DriveAssignmentSettings::activeWriteModeChanged);
}

void DriveAssignmentSettings::initWriteModes()
{
    m_supportedWriteModes = {kSingle};
    // The single-encoder H.264 machine cannot write a second set of files.
    if (!isSyscfg4i1oH264()) {
        m_supportedWriteModes.push_back(kRedundant);
        m_supportedWriteModes.push_back(kRollover);
    }
    if (!isWriteModeSupported(m_activeWriteMode))
        storeAndNotify(this, m_activeWriteMode, kSingle, &DriveAssignmentSettings::activeWriteModeChanged);
    emit supportedWriteModesChanged();
}

void DriveAssignmentSettings::initPrimaryDrives()
{
    // The active drive stays chosen while it is absent, so it is the active one again when
    // it comes back at the same position.
    m_supportedPrimaryDrives = m_drives ? m_drives->drivePositions() : std::vector<DrivePosition>();
    emit supportedPrimaryDrivesChanged();
}

void DriveAssignmentSettings::initSecondaryDrives()
{
    m_supportedSecondaryDrives.clear();
    std::copy_if(m_supportedPrimaryDrives.begin(), m_supportedPrimaryDrives.end(),
                 std::back_inserter(m_supportedSecondaryDrives),
                 [this](const DrivePosition& drive) { return !(drive == m_activePrimaryDrive); });
    emit supportedSecondaryDrivesChanged();
}

bool DriveAssignmentSettings::isPrimaryDriveSupported(DrivePosition position) const
{
    return position.position != 0 && holdsPositionCode(m_supportedPrimaryDrives, position.position);
}

bool DriveAssignmentSettings::isSecondaryDriveSupported(DrivePosition position) const
{
    if (position.position == 0)
        return false;
    if (position.position == m_activePrimaryDrive.position && m_overrideSecondaryPath)
        return true;
    return holdsPositionCode(m_supportedSecondaryDrives, position.position);
}

void DriveAssignmentSettings::storeDrive(DrivePosition& active, char& letter,
                                         void (DriveAssignmentSettings::*changed)(), DrivePosition position)
{
    // The letter is compared too: a call with letter 0 for the active position refreshes it.
    if (position == active)
        return;
    const int32_t found = m_drives ? m_drives->driveLetterAt(position) : 0;
    active = {position.position, found};
    letter = char(found);
    emit(this->*changed)();
}

void DriveAssignmentSettings::setActivePrimaryDrive(DrivePosition position)
{
    if (isPrimaryDriveSupported(position))
        storeDrive(m_activePrimaryDrive, m_primaryDriveLetter, &DriveAssignmentSettings::activePrimaryDriveChanged,
                   position);
}

void DriveAssignmentSettings::setActiveSecondaryDrive(DrivePosition position)
{
    if (isSecondaryDriveSupported(position))
        storeDrive(m_activeSecondaryDrive, m_secondaryDriveLetter,
                   &DriveAssignmentSettings::activeSecondaryDriveChanged, position);
}

void DriveAssignmentSettings::setActivePrimaryDriveFromPath(const std::string& path)
{
    setActivePrimaryDrive(m_drives ? m_drives->drivePositionForPath(path) : DrivePosition());
}

void DriveAssignmentSettings::setActiveSecondaryDriveFromPath(const std::string& path)
{
    setActiveSecondaryDrive(m_drives ? m_drives->drivePositionForPath(path) : DrivePosition());
}

void DriveAssignmentSettings::setOverridePrimaryPath(bool override)
{
    storeAndNotify(this, m_overridePrimaryPath, override, &DriveAssignmentSettings::primaryPathChanged);
}

void DriveAssignmentSettings::setPrimaryPath(const std::string& path)
{
    storeAndNotify(this, m_primaryPath, path, &DriveAssignmentSettings::primaryPathChanged);
}

void DriveAssignmentSettings::setOverrideSecondaryPath(bool override)
{
    storeAndNotify(this, m_overrideSecondaryPath, override, &DriveAssignmentSettings::secondaryPathChanged);
}

void DriveAssignmentSettings::setSecondaryPath(const std::string& path)
{
    storeAndNotify(this, m_secondaryPath, path, &DriveAssignmentSettings::secondaryPathChanged);
}

// The path goes in before the flag: turning the flag on first would select the drive of the
// folder chosen before, and a new folder without a letter (a network share) would keep it.
void DriveAssignmentSettings::setPrimaryPathAndOverride(const QString& path)
{
    setPrimaryPath(path.toStdString());
    setOverridePrimaryPath(true);
}

void DriveAssignmentSettings::setSecondaryPathAndOverride(const QString& path)
{
    setSecondaryPath(path.toStdString());
    setOverrideSecondaryPath(true);
}

void DriveAssignmentSettings::updatePrimaryDrive()
{
    if (m_overridePrimaryPath)
        setActivePrimaryDriveFromPath(m_primaryPath);
}

void DriveAssignmentSettings::updateSecondaryDrive()
{
    if (m_overrideSecondaryPath)
        setActiveSecondaryDriveFromPath(m_secondaryPath);
}

void DriveAssignmentSettings::updatePrimaryDriveInfo()
{
    if (m_drives)
        m_drives->showDriveStatus(m_primaryDriveStatus, m_activePrimaryDrive);
    emit primaryDriveInfoChanged();
}

void DriveAssignmentSettings::updateSecondaryDriveInfo()
{
    if (m_drives)
        m_drives->showDriveStatus(m_secondaryDriveStatus, m_activeSecondaryDrive);
    emit secondaryDriveInfoChanged();
}

void DriveAssignmentSettings::copyFrom(const DriveAssignmentSettings& other)
{
    setActiveWriteMode(other.m_activeWriteMode);
    setActivePrimaryDrive(other.m_activePrimaryDrive);
    setActiveSecondaryDrive(other.m_activeSecondaryDrive);
    setOverridePrimaryPath(other.m_overridePrimaryPath);
    setPrimaryPath(other.m_primaryPath);
    setOverrideSecondaryPath(other.m_overrideSecondaryPath);
    setSecondaryPath(other.m_secondaryPath);
}
