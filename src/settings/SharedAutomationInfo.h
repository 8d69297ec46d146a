#pragma once
// The machine's master clock as the automation pages show it: the modes the LTC board offers
// (installed by the interface when a board is present, empty otherwise), the chosen device and
// generator modes, which belong to the machine and live in prefs.ini ("master_clock_mode",
// "master_clock_gen_mode"), and a preset timecode that is kept only while the program runs.
// GUI thread only; prefs.ini is written at once by each mode setter.

#include "settings/AutomationTypes.h"
#include "settings/PresetTimecode.h"

#include <QObject>
#include <QString>

struct SystemTime;

class SharedAutomationInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(MasterClockDeviceModeList masterClockDeviceModes READ masterClockDeviceModes NOTIFY
                   masterClockDeviceModesChanged)
    Q_PROPERTY(MasterClockDeviceMode masterClockDeviceMode READ masterClockDeviceMode WRITE setMasterClockDeviceMode
                   NOTIFY masterClockDeviceModeChanged)
    Q_PROPERTY(MasterClockGenModeList masterClockGenModes READ masterClockGenModes NOTIFY masterClockGenModesChanged)
    Q_PROPERTY(MasterClockGenMode masterClockGenMode READ masterClockGenMode WRITE setMasterClockGenMode NOTIFY
                   masterClockGenModeChanged)
    Q_PROPERTY(bool masterClockPresetEnabled READ masterClockPresetEnabled WRITE setMasterClockPresetEnabled NOTIFY
                   masterClockPresetChanged)
    Q_PROPERTY(QString masterClockPreset READ masterClockPreset WRITE setMasterClockPresetText NOTIFY
                   masterClockPresetChanged)

public:
    // Reads both modes from prefs.ini (0 when absent); the lists start empty.
    explicit SharedAutomationInfo(QObject* parent = nullptr);

    MasterClockDeviceModeList masterClockDeviceModes() const { return m_deviceModes; }
    // Nothing when the list equals the held one.
    void setMasterClockDeviceModes(const MasterClockDeviceModeList& modes);
    MasterClockDeviceMode masterClockDeviceMode() const { return m_deviceMode; }
    void setMasterClockDeviceMode(MasterClockDeviceMode mode);
    MasterClockGenModeList masterClockGenModes() const { return m_genModes; }
    void setMasterClockGenModes(const MasterClockGenModeList& modes);
    MasterClockGenMode masterClockGenMode() const { return m_genMode; }
    void setMasterClockGenMode(MasterClockGenMode mode);
    bool masterClockPresetEnabled() const { return m_presetEnabled; }
    void setMasterClockPresetEnabled(bool enabled);
    QString masterClockPreset() const { return m_preset.text(); }
    void setMasterClockPresetText(const QString& text);

    // The preset from the wall-clock time `time` at the frame-rate code `fps`; the drop flag
    // holds only at timecode bases 30 and 60.
    void setMasterClockPresetFromTime(const SystemTime& time, bool drop, int fps, bool interlaced);

    Q_INVOKABLE void setMasterClockPresetFromUTC(bool drop, int fps, bool interlaced);
    Q_INVOKABLE void setMasterClockPresetFromLocal(bool drop, int fps, bool interlaced);

signals:
    void masterClockDeviceModesChanged();
    void masterClockDeviceModeChanged();
    void masterClockGenModesChanged();
    void masterClockGenModeChanged();
    void masterClockPresetChanged();

private slots:
    // A mode the board no longer offers becomes its first mode, or 0 without any.
    void onAvailableDeviceModesChanged();
    void onAvailableGenModesChanged();

private:
    void takePreset(const TessarayTimecode& value);

    MasterClockDeviceModeList m_deviceModes;
    MasterClockDeviceMode m_deviceMode;
    MasterClockGenModeList m_genModes;
    MasterClockGenMode m_genMode;
    bool m_presetEnabled = false;
    PresetTimecode m_preset;
};
