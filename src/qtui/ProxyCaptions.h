/*
 * Lets QML bind to a settings enum and show it as text. Writing the value property runs the
 * setter, which emits the class's single change signal when the value differs. Every property of a
 * class names that signal as its NOTIFY, so bindings on the title and the booleans are read again
 * together. None of the derived values is cached: each is worked out from the one stored enum on
 * every read. The objects share no state, and the captions come from the tables in
 * ProxyCaptions.cpp.
 */
#pragma once
// The enum proxies that give a settings value its caption, and a few booleans a page compares
// it with: the device family of the device trigger, the generated timecode's type and source,
// and the master clock's device and generator modes. Each holds its value by copy.

#include "settings/AutomationTypes.h"

#include <QObject>
#include <QString>

struct QmlModule;

class ProxyDeviceSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(DeviceSource source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString title READ title NOTIFY sourceChanged)

public:
    explicit ProxyDeviceSource(QObject* parent = nullptr);

    DeviceSource source() const { return m_source; }
    void setSource(DeviceSource source);
    QString title() const;

    static void registerQmlType(const QmlModule& module);

signals:
    void sourceChanged();

private:
    // The starting value has a row in the caption table, so a new object has a title before any
    // write.
    DeviceSource m_source = DeviceSourceSony;
};

// Free run has no boolean of its own: it shows as all four tests being false, which a value
// outside the named types would give too. The title tells them apart, being empty for the unknown
// value.
class ProxyGenTimecodeType : public QObject {
    Q_OBJECT
    Q_PROPERTY(GenTimecodeType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(bool recRun READ recRun NOTIFY typeChanged)
    Q_PROPERTY(bool perTake READ perTake NOTIFY typeChanged)
    Q_PROPERTY(bool telecine READ telecine NOTIFY typeChanged)
    Q_PROPERTY(bool avid READ avid NOTIFY typeChanged)
    Q_PROPERTY(QString title READ title NOTIFY typeChanged)

public:
    explicit ProxyGenTimecodeType(QObject* parent = nullptr);

    GenTimecodeType type() const { return m_type; }
    void setType(GenTimecodeType type);
    bool recRun() const { return m_type == GenTimecodeRecRun; }
    bool perTake() const { return m_type == GenTimecodePerTake; }
    bool telecine() const { return m_type == GenTimecodeTelecine; }
    bool avid() const { return m_type == GenTimecodeAvid; }
    QString title() const;

    static void registerQmlType(const QmlModule& module);

signals:
    void typeChanged();

private:
    GenTimecodeType m_type = GenTimecodeFreeRun;
};

class ProxyGenTimecodeSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(GenTimecodeSource source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString title READ title NOTIFY sourceChanged)
    Q_PROPERTY(bool isPreset READ isPreset NOTIFY sourceChanged)

public:
    explicit ProxyGenTimecodeSource(QObject* parent = nullptr);

    GenTimecodeSource source() const { return m_source; }
    void setSource(GenTimecodeSource source);
    QString title() const;
    // Compares the value and not the caption, so the answer does not depend on the language.
    bool isPreset() const { return m_source == GenTimecodeSourcePreset; }

    static void registerQmlType(const QmlModule& module);

signals:
    void sourceChanged();

private:
    GenTimecodeSource m_source = GenTimecodeSourceLocal;
};

// The board's modes are device names, shown as they are in every language.
class ProxyMasterClockDeviceMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(MasterClockDeviceMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(QString shortTitle READ shortTitle NOTIFY modeChanged)
    Q_PROPERTY(bool isLtcGenerator READ isLtcGenerator NOTIFY modeChanged)

public:
    explicit ProxyMasterClockDeviceMode(QObject* parent = nullptr);

    MasterClockDeviceMode mode() const { return m_mode; }
    void setMode(MasterClockDeviceMode mode);
    QString title() const;
    QString shortTitle() const;
    bool isLtcGenerator() const { return m_mode == MasterClockLtcGenerator; }

    static void registerQmlType(const QmlModule& module);

signals:
    void modeChanged();

private:
    // A new object already counts as the LTC generator: isLtcGenerator() is true before any write,
    // and writing that same mode first emits no signal.
    MasterClockDeviceMode m_mode = MasterClockLtcGenerator;
};

class ProxyMasterClockGenMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(MasterClockGenMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)

public:
    explicit ProxyMasterClockGenMode(QObject* parent = nullptr);

    MasterClockGenMode mode() const { return m_mode; }
    void setMode(MasterClockGenMode mode);
    QString title() const;

    static void registerQmlType(const QmlModule& module);

signals:
    void modeChanged();

private:
    // title() gives "ext jam sync" until another mode is written.
    MasterClockGenMode m_mode = MasterClockExtJamSync;
};
