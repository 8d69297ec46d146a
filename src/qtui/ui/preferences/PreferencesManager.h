#pragma once
// The machine-wide behaviour switches of the preference page. Nothing is cached here: every
// read opens prefs.ini, so a getter returns what the file holds at that moment. QML sees it as
// ui.preferences.

#include <QObject>

class TessarayDriveMgr;

struct QmlModule;

class PreferencesManager : public QObject {
    Q_OBJECT
    // The pages disable deleting clips, folders and playlists, erasing and formatting disks.
    Q_PROPERTY(bool safeMode READ safeMode WRITE setSafeMode NOTIFY safeModeChanged)
    Q_PROPERTY(bool _3gbps READ threeGbps WRITE setThreeGbps NOTIFY _3gbpsChanged)
    Q_PROPERTY(bool _444out READ out444 WRITE setOut444 NOTIFY _444outChanged)
    // A tap on stop stops the recording; when off, stopping takes a press and hold.
    Q_PROPERTY(bool shortStopPress READ shortStopPress WRITE setShortStopPress NOTIFY shortStopPressChanged)
    // While recording, the record button becomes the stop button.
    Q_PROPERTY(bool recStop READ recStop WRITE setRecStop NOTIFY recStopChanged)
    Q_PROPERTY(bool useOnscreenKeyboard READ useOnscreenKeyboard WRITE setUseOnscreenKeyboard NOTIFY
                   useOnscreenKeyboardChanged)
    Q_PROPERTY(bool oldVjDriveMapping READ oldVjDriveMapping WRITE setOldVjDriveMapping NOTIFY
                   oldVjDriveMappingChanged)
    // 0 stop the recording, 1 replace lost frames with blank ones, 2 repeat the last good frame.
    Q_PROPERTY(int signalLossBehavior READ signalLossBehavior WRITE setSignalLossBehavior NOTIFY
                   signalLossBehaviorChanged)
    Q_PROPERTY(bool useWindowsDriveMapping READ useWindowsDriveMapping WRITE setUseWindowsDriveMapping NOTIFY
                   useWindowsDriveMappingChanged)
    Q_PROPERTY(bool liveMode READ liveMode WRITE setLiveMode NOTIFY liveModeChanged)

public:
    // Hands the stored Windows drive-mapping switch on through useWindowsDriveMappingChanged and
    // writes it back, so that the key exists in the file. `driveMgr` is not owned.
    PreferencesManager(TessarayDriveMgr* driveMgr, QObject* parent);

    // The setters of the plain switches store the key and announce it even when unchanged.
    bool safeMode() const;
    void setSafeMode(bool on);
    bool threeGbps() const;
    void setThreeGbps(bool on);
    bool out444() const;
    void setOut444(bool on);
    bool shortStopPress() const;
    void setShortStopPress(bool on);
    bool recStop() const;
    void setRecStop(bool on);
    bool useOnscreenKeyboard() const;
    void setUseOnscreenKeyboard(bool on);
    bool useWindowsDriveMapping() const;
    void setUseWindowsDriveMapping(bool on);
    // Stored as an integer; any value but 0 is on.
    bool liveMode() const;
    void setLiveMode(bool on);

    // The drive manager stores this switch and announces it.
    bool oldVjDriveMapping() const;
    void setOldVjDriveMapping(bool on);

    // The value the input sources read too: a change applies to the running inputs at once. A
    // change is stored and announced, then inputsNeedUpdate() follows; an equal value does
    // nothing, and a value outside 0 to 2 is refused with a log line.
    int signalLossBehavior() const;
    void setSignalLossBehavior(int behavior);

    static void registerQmlType(const QmlModule& module);

public slots:
    // Empties prefs.ini, every group included, and announces the switches the pages show; the
    // page then restarts the program, so that what is held elsewhere takes its default too.
    void resetAllToDefaults();

signals:
    void safeModeChanged();
    void _3gbpsChanged();
    void _444outChanged();
    void shortStopPressChanged();
    void recStopChanged();
    void useOnscreenKeyboardChanged();
    void oldVjDriveMappingChanged();
    void signalLossBehaviorChanged();
    void useWindowsDriveMappingChanged(bool on);
    void liveModeChanged();
    void inputsNeedUpdate();
    void allSettingsChanged();

private:
    // Writes a switch of the group "prefs" and announces it.
    void store(const char* key, bool on, void (PreferencesManager::*changed)());

    TessarayDriveMgr* const m_driveMgr;
};
