/*
 * Lets a QML page follow and change a mode through plain properties. Every write, be it to a
 * property or through a slot such as setJog(), ends in that class's setMode(), which stores m_mode
 * and emits modeChanged. All properties of a class name that signal, so the booleans, worked out
 * from m_mode on each read, are read again together after a change. The proxies do not know of
 * each other and do not pass a mode on: whoever holds one has to listen to modeChanged or read the
 * mode.
 */
#pragma once
// The enum proxies of the channel's modes: the transport mode and the deck-control mode, which a
// page both reads as booleans and sets through one slot per value, the segment-record mode in
// its two spellings, and the media task that is running. Each holds its value by copy and
// signals only a real change.

#include "qtui/ui/clips/ClipManager.h"
#include "settings/RemoteCtrlSettings.h"
#include "settings/SegmentRecordMode.h"
#include "settings/TransportMode.h"

#include <QObject>

struct QmlModule;

class ProxyTransportMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(TransportMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool normal READ normal NOTIFY modeChanged)
    Q_PROPERTY(bool jog READ jog NOTIFY modeChanged)
    Q_PROPERTY(bool shuttle READ shuttle NOTIFY modeChanged)
    Q_PROPERTY(bool variable READ variable NOTIFY modeChanged)

public:
    explicit ProxyTransportMode(QObject* parent = nullptr);

    TransportMode mode() const { return m_mode; }
    void setMode(TransportMode mode);
    bool normal() const { return m_mode == TransportModeNormal; }
    bool jog() const { return m_mode == TransportModeJog; }
    bool shuttle() const { return m_mode == TransportModeShuttle; }
    bool variable() const { return m_mode == TransportModeVariable; }

    static void registerQmlType(const QmlModule& module);

public slots:
    // On a new object setJog() takes m_mode from normal to jog and emits modeChanged once, after
    // which normal() is false and jog() true. A second setJog() stays silent.
    void setNormal() { setMode(TransportModeNormal); }
    void setJog() { setMode(TransportModeJog); }
    void setShuttle() { setMode(TransportModeShuttle); }
    void setVariable() { setMode(TransportModeVariable); }

signals:
    void modeChanged();

private:
    TransportMode m_mode = TransportModeNormal;
};

class ProxyRemoteMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(RemoteCtrlSettings::RemoteMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool off READ off NOTIFY modeChanged)
    Q_PROPERTY(bool master READ master NOTIFY modeChanged)
    Q_PROPERTY(bool slave READ slave NOTIFY modeChanged)
    Q_PROPERTY(bool vdcpSlave READ vdcpSlave NOTIFY modeChanged)

public:
    using RemoteMode = RemoteCtrlSettings::RemoteMode;

    explicit ProxyRemoteMode(QObject* parent = nullptr);

    RemoteMode mode() const { return m_mode; }
    void setMode(RemoteMode mode);
    bool off() const { return m_mode == RemoteCtrlSettings::Off; }
    bool master() const { return m_mode == RemoteCtrlSettings::Master; }
    // The comparison is exact and leaves out the VDCP slave mode, so code that wants either kind
    // of slave has to test both slave() and vdcpSlave().
    bool slave() const { return m_mode == RemoteCtrlSettings::Slave; }
    bool vdcpSlave() const { return m_mode == RemoteCtrlSettings::SlaveVdcp; }

    static void registerQmlType(const QmlModule& module);

public slots:
    void setOff() { setMode(RemoteCtrlSettings::Off); }
    void setMaster() { setMode(RemoteCtrlSettings::Master); }
    void setSlave() { setMode(RemoteCtrlSettings::Slave); }
    void setVdcpSlave() { setMode(RemoteCtrlSettings::SlaveVdcp); }

signals:
    void modeChanged();

private:
    RemoteMode m_mode = RemoteCtrlSettings::Off;
};

// `mode` and `convertMode` are two views of one stored value; QML names the values through
// ConvertSegmentRecordMode.
class ProxySegmentRecordMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(SegmentRecordMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(ConvertSegmentRecordMode convertMode READ convertMode WRITE setConvertMode NOTIFY modeChanged)

public:
    // Each name takes its number from a SegmentRecordMode constant, so converting between the two
    // enums keeps the value whatever the numbers are. A new record mode needs an entry here before
    // QML can name it.
    enum ConvertSegmentRecordMode {
        No = SegmentRecordNo,
        Incremental = SegmentRecordIncrement,
        Manual = SegmentRecordManual,
        TCBreak = SegmentRecordTcBreak,
    };
    // Puts the names into the meta-object, which is where QML finds them.
    Q_ENUM(ConvertSegmentRecordMode)

    explicit ProxySegmentRecordMode(QObject* parent = nullptr);

    SegmentRecordMode mode() const { return m_mode; }
    void setMode(SegmentRecordMode mode);
    // A cast and no lookup: a stored mode without a name in the enum above would come out as its
    // bare number.
    ConvertSegmentRecordMode convertMode() const { return ConvertSegmentRecordMode(m_mode); }
    // Goes through setMode() so that a write in either spelling is compared with the same stored
    // value, and one signal covers both properties.
    void setConvertMode(ConvertSegmentRecordMode mode) { setMode(SegmentRecordMode(mode)); }

    static void registerQmlType(const QmlModule& module);

signals:
    void modeChanged();

private:
    SegmentRecordMode m_mode = SegmentRecordNo;
};

// Has no slot per value, unlike the transport and remote proxies; the mode is written as a whole
// through the property or setMode().
class ProxyProcessMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(ClipManager::ProcessMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool noProcess READ noProcess NOTIFY modeChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY modeChanged)
    Q_PROPERTY(bool recovering READ recovering NOTIFY modeChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY modeChanged)
    Q_PROPERTY(bool erasing READ erasing NOTIFY modeChanged)
    Q_PROPERTY(bool copying READ copying NOTIFY modeChanged)

public:
    using ProcessMode = ClipManager::ProcessMode;

    explicit ProxyProcessMode(QObject* parent = nullptr);

    ProcessMode mode() const { return m_mode; }
    void setMode(ProcessMode mode);
    // Idle is a value of its own and not the absence of the others: a mode that none of the six
    // tests names would leave them all false, this one included.
    bool noProcess() const { return m_mode == ClipManager::noProcess; }
    bool scanning() const { return m_mode == ClipManager::scanning; }
    bool recovering() const { return m_mode == ClipManager::recovering; }
    bool deleting() const { return m_mode == ClipManager::deleting; }
    bool erasing() const { return m_mode == ClipManager::erasing; }
    bool copying() const { return m_mode == ClipManager::copying; }

    static void registerQmlType(const QmlModule& module);

signals:
    void modeChanged();

private:
    ProcessMode m_mode = ClipManager::noProcess;
};
