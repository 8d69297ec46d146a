#pragma once
// Where one encoder of a channel writes its files: the write mode (single, redundant or
// rollover), the primary and the secondary drive (bay position and the letter the drive list
// gave when the position was set), and for each an optional override folder that replaces
// the directory part of the encoder's name templates. The drive lists follow the drive list's
// drivesChanged for the whole life of the object; an override folder on a lettered drive
// selects that drive.
//
// JSON form {"activeWriteMode", "overridePrimaryPath", "primaryPath", "activePrimaryDrivePos",
// "overrideSecondaryPath", "secondaryPath", "activeSecondaryDrivePos"}: modes and positions by
// name, letters not stored. Every value read goes through the setters, so a mode or a drive
// that is not offered here leaves the current one. A position without a stored name (a card
// reader) is written as the empty name, so saving never fails on it; it reads back as no drive
// and keeps the current one.

#include "settings/EnumNameTables.h"
#include "settings/JsonAttributes.h"
#include "settings/JsonCodeSetter.h"

#include "utils/DrivePosition.h"

#include <QObject>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class ChoiceListModel;
class DriveList;
class HardwareModel;

// A drive position code stored by its name in the drive bay table; the empty name when the
// code has none.
struct DriveBayCode {
    int32_t code = 0;
};
bool toJsonValue(QJsonValue& out, const DriveBayCode& bay, QStringList& errors);
bool fromJsonValue(const QJsonValue& in, DriveBayCode& bay, QStringList& errors);

class DriveAssignmentSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* writeModes READ writeModes CONSTANT)
    Q_PROPERTY(QObject* primaryDrives READ primaryDrives CONSTANT)
    Q_PROPERTY(QObject* secondaryDrives READ secondaryDrives CONSTANT)
    Q_PROPERTY(bool singleDiskMode READ singleDiskMode NOTIFY activeWriteModeChanged)
    Q_PROPERTY(bool redundantDiskMode READ redundantDiskMode NOTIFY activeWriteModeChanged)
    Q_PROPERTY(bool rolloverDiskMode READ rolloverDiskMode NOTIFY activeWriteModeChanged)
    Q_PROPERTY(QObject* primaryDrive READ primaryDrive NOTIFY primaryDriveInfoChanged)
    Q_PROPERTY(QObject* secondaryDrive READ secondaryDrive NOTIFY secondaryDriveInfoChanged)
    Q_PROPERTY(bool overridePrimaryPath READ overridePrimaryPath WRITE setOverridePrimaryPath NOTIFY
                   primaryPathChanged)
    Q_PROPERTY(QString primaryPath READ primaryPath NOTIFY primaryPathChanged)
    Q_PROPERTY(bool overrideSecondaryPath READ overrideSecondaryPath WRITE setOverrideSecondaryPath NOTIFY
                   secondaryPathChanged)
    Q_PROPERTY(QString secondaryPath READ secondaryPath NOTIFY secondaryPathChanged)

public:
    // `drives` (not owned) may be none, as for an object QML creates: then no drive is offered.
    explicit DriveAssignmentSettings(QObject* parent = nullptr, DriveList* drives = nullptr);
    ~DriveAssignmentSettings() override;

    QObject* writeModes() const;
    QObject* primaryDrives() const;
    QObject* secondaryDrives() const;

    const std::vector<int32_t>& supportedWriteModes() const { return m_supportedWriteModes; }
    int32_t activeWriteMode() const { return m_activeWriteMode; }
    bool singleDiskMode() const { return m_activeWriteMode == 0; }
    bool redundantDiskMode() const { return m_activeWriteMode == 1; }
    bool rolloverDiskMode() const { return m_activeWriteMode == 2; }
    // A mode not offered, or the active one, changes nothing.
    void setActiveWriteMode(int32_t mode);
    bool isWriteModeSupported(int32_t mode) const;

    const std::vector<DrivePosition>& supportedPrimaryDrives() const { return m_supportedPrimaryDrives; }
    DrivePosition activePrimaryDrive() const { return m_activePrimaryDrive; }
    int32_t activePrimaryDrivePos() const { return m_activePrimaryDrive.position; }
    char primaryDriveLetter() const { return m_primaryDriveLetter; }
    QObject* primaryDrive() const { return m_primaryDriveStatus; }
    // Ignores position 0, a position code not offered, and a pair equal to the active one;
    // otherwise stores the position with the letter the drive list gives for it now.
    void setActivePrimaryDrive(DrivePosition position);
    void setActivePrimaryDrivePos(int32_t position) { setActivePrimaryDrive({position, 0}); }
    void setActivePrimaryDriveFromPath(const std::string& path);
    bool isPrimaryDriveSupported(DrivePosition position) const;

    const std::vector<DrivePosition>& supportedSecondaryDrives() const { return m_supportedSecondaryDrives; }
    DrivePosition activeSecondaryDrive() const { return m_activeSecondaryDrive; }
    int32_t activeSecondaryDrivePos() const { return m_activeSecondaryDrive.position; }
    char secondaryDriveLetter() const { return m_secondaryDriveLetter; }
    QObject* secondaryDrive() const { return m_secondaryDriveStatus; }
    void setActiveSecondaryDrive(DrivePosition position);
    void setActiveSecondaryDrivePos(int32_t position) { setActiveSecondaryDrive({position, 0}); }
    void setActiveSecondaryDriveFromPath(const std::string& path);
    // As for the primary, and the primary's own drive is accepted while an override folder is
    // set for the secondary files.
    bool isSecondaryDriveSupported(DrivePosition position) const;

    bool overridePrimaryPath() const { return m_overridePrimaryPath; }
    void setOverridePrimaryPath(bool override);
    QString primaryPath() const { return QString::fromStdString(m_primaryPath); }
    void setPrimaryPath(const std::string& path);
    bool overrideSecondaryPath() const { return m_overrideSecondaryPath; }
    void setOverrideSecondaryPath(bool override);
    QString secondaryPath() const { return QString::fromStdString(m_secondaryPath); }
    void setSecondaryPath(const std::string& path);

    // Takes another channel's choice, each value through this object's own rules.
    void copyFrom(const DriveAssignmentSettings& other);

    // The legacy XML form inside the owner's element; reading reports nothing.
    void writeXml(pugi::xml_node element) const;
    void readXml(pugi::xml_node element);

    template <class V>
    void visitAttributes(V& v)
    {
        const auto accessor = [&v, this](const char* key, auto member, auto set, auto fallback) {
            v.accessorAttribute(
                key, [this, member] { return this->*member; }, [this, set](auto value) { (this->*set)(value); },
                fallback);
        };
        const auto position = [&v, this](const char* key, DrivePosition DriveAssignmentSettings::*member,
                                         void (DriveAssignmentSettings::*set)(int32_t)) {
            v.accessorAttribute(
                key, [this, member] { return DriveBayCode{(this->*member).position}; },
                [this, set](DriveBayCode bay) { (this->*set)(bay.code); }, DriveBayCode{(this->*member).position});
        };
        v.optionalAttribute("activeWriteMode",
                            codeThroughSetter([this] { return m_activeWriteMode; },
                                              [this](int32_t mode) { setActiveWriteMode(mode); }, writeModeNames));
        accessor("overridePrimaryPath", &DriveAssignmentSettings::m_overridePrimaryPath,
                 &DriveAssignmentSettings::setOverridePrimaryPath, false);
        accessor("primaryPath", &DriveAssignmentSettings::m_primaryPath, &DriveAssignmentSettings::setPrimaryPath,
                 std::string());
        position("activePrimaryDrivePos", &DriveAssignmentSettings::m_activePrimaryDrive,
                 &DriveAssignmentSettings::setActivePrimaryDrivePos);
        accessor("overrideSecondaryPath", &DriveAssignmentSettings::m_overrideSecondaryPath,
                 &DriveAssignmentSettings::setOverrideSecondaryPath, false);
        accessor("secondaryPath", &DriveAssignmentSettings::m_secondaryPath,
                 &DriveAssignmentSettings::setSecondaryPath, std::string());
        position("activeSecondaryDrivePos", &DriveAssignmentSettings::m_activeSecondaryDrive,
                 &DriveAssignmentSettings::setActiveSecondaryDrivePos);
    }

public slots:
    // The folder the operator picked: stores the path and sets the override flag.
    void setPrimaryPathAndOverride(const QString& path);
    void setSecondaryPathAndOverride(const QString& path);

signals:
    void settingsChanged();
    void supportedWriteModesChanged();
    void activeWriteModeChanged();
    void supportedPrimaryDrivesChanged();
    void activePrimaryDriveChanged();
    void primaryDriveInfoChanged();
    void supportedSecondaryDrivesChanged();
    void activeSecondaryDriveChanged();
    void secondaryDriveInfoChanged();
    void primaryPathChanged();
    void secondaryPathChanged();

private slots:
    void initWriteModes();
    void initPrimaryDrives();
    void initSecondaryDrives();
    void updatePrimaryDrive();
    void updateSecondaryDrive();
    void updatePrimaryDriveInfo();
    void updateSecondaryDriveInfo();

private:
    // Stores `position` in a choice with the letter the drive list gives for it now.
    void storeDrive(DrivePosition& active, char& letter, void (DriveAssignmentSettings::*changed)(),
                    DrivePosition position);

    DriveList* m_drives;
    int32_t m_activeWriteMode = -1;
    DrivePosition m_activePrimaryDrive;
    char m_primaryDriveLetter = 0;
    DrivePosition m_activeSecondaryDrive;
    char m_secondaryDriveLetter = 0;
    bool m_overridePrimaryPath = false;
    std::string m_primaryPath;
    bool m_overrideSecondaryPath = false;
    std::string m_secondaryPath;
    std::vector<int32_t> m_supportedWriteModes;
    std::vector<DrivePosition> m_supportedPrimaryDrives;
    std::vector<DrivePosition> m_supportedSecondaryDrives;
    ChoiceListModel* m_writeModes;
    HardwareModel* m_primaryDrives;
    HardwareModel* m_secondaryDrives;
    QObject* m_primaryDriveStatus = nullptr;
    QObject* m_secondaryDriveStatus = nullptr;
};
