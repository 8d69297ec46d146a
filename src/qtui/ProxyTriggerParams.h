#pragma once
// The parameter records of the record triggers as a page edits them: the page binds `params`
// from the automation settings, changes one field through the proxy and writes `params` back.
// Each holds its record by copy and signals only a real change.

#include "settings/AutomationTypes.h"

#include <QObject>
#include <QString>

struct QmlModule;

// In the one-field records `params` and `source` are two views of one stored value.
class ProxyManualTriggerParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(ManualTriggerParams params READ params WRITE setParams NOTIFY paramsChanged)
    Q_PROPERTY(TimecodeSource source READ source WRITE setSource NOTIFY paramsChanged)

public:
    explicit ProxyManualTriggerParams(QObject* parent = nullptr);

    ManualTriggerParams params() const { return m_params; }
    void setParams(const ManualTriggerParams& params);
    TimecodeSource source() const { return m_params.source; }
    void setSource(TimecodeSource source) { setParams(ManualTriggerParams{source}); }

    static void registerQmlType(const QmlModule& module);

signals:
    void paramsChanged();

private:
    ManualTriggerParams m_params;
};

class ProxyDeviceTriggerParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(DeviceTriggerParams params READ params WRITE setParams NOTIFY paramsChanged)
    Q_PROPERTY(DeviceSource source READ source WRITE setSource NOTIFY paramsChanged)

public:
    explicit ProxyDeviceTriggerParams(QObject* parent = nullptr);

    DeviceTriggerParams params() const { return m_params; }
    void setParams(const DeviceTriggerParams& params);
    DeviceSource source() const { return m_params.source; }
    void setSource(DeviceSource source) { setParams(DeviceTriggerParams{source}); }

    static void registerQmlType(const QmlModule& module);

signals:
    void paramsChanged();

private:
    DeviceTriggerParams m_params;
};

class ProxyRS422TriggerParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(RS422TriggerParams params READ params WRITE setParams NOTIFY paramsChanged)
    Q_PROPERTY(TimecodeSource source READ source WRITE setSource NOTIFY paramsChanged)

public:
    explicit ProxyRS422TriggerParams(QObject* parent = nullptr);

    RS422TriggerParams params() const { return m_params; }
    void setParams(const RS422TriggerParams& params);
    TimecodeSource source() const { return m_params.source; }
    void setSource(TimecodeSource source) { setParams(RS422TriggerParams{source}); }

    static void registerQmlType(const QmlModule& module);

signals:
    void paramsChanged();

private:
    RS422TriggerParams m_params;
};

// The edit-list and schedule records: an absolute file (an empty one is the kind's default file,
// a relative one resolves against the working folder at the time of the write) and the
// timecode its times refer to.
class ProxyEDLTriggerParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(EDLTriggerParams params READ params WRITE setParams NOTIFY paramsChanged)
    Q_PROPERTY(TimecodeSource source READ source WRITE setSource NOTIFY paramsChanged)
    Q_PROPERTY(QString filepath READ filepath WRITE setFilepath NOTIFY paramsChanged)
    // The last component of the path.
    Q_PROPERTY(QString filename READ filename NOTIFY paramsChanged)

public:
    explicit ProxyEDLTriggerParams(QObject* parent = nullptr);

    EDLTriggerParams params() const { return m_params; }
    void setParams(const EDLTriggerParams& params);
    TimecodeSource source() const { return m_params.source; }
    void setSource(TimecodeSource source);
    QString filepath() const;
    void setFilepath(const QString& path);
    QString filename() const;

    static void registerQmlType(const QmlModule& module);

signals:
    void paramsChanged();

private:
    EDLTriggerParams m_params;
};

class ProxyScheduleTriggerParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(ScheduleTriggerParams params READ params WRITE setParams NOTIFY paramsChanged)
    Q_PROPERTY(TimecodeSource source READ source WRITE setSource NOTIFY paramsChanged)
    Q_PROPERTY(QString filepath READ filepath WRITE setFilepath NOTIFY paramsChanged)
    Q_PROPERTY(QString filename READ filename NOTIFY paramsChanged)

public:
    explicit ProxyScheduleTriggerParams(QObject* parent = nullptr);

    ScheduleTriggerParams params() const { return m_params; }
    void setParams(const ScheduleTriggerParams& params);
    TimecodeSource source() const { return m_params.source; }
    void setSource(TimecodeSource source);
    QString filepath() const;
    void setFilepath(const QString& path);
    QString filename() const;

    static void registerQmlType(const QmlModule& module);

signals:
    void paramsChanged();

private:
    ScheduleTriggerParams m_params;
};

// `params` is stored as given; `frames` is clamped to minFrames..maxFrames (unsigned, so a
// negative number from QML becomes maxFrames).
class ProxyInputRecRunTriggerParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(InputRecRunTriggerParams params READ params WRITE setParams NOTIFY paramsChanged)
    Q_PROPERTY(uint frames READ frames WRITE setFrames NOTIFY paramsChanged)
    Q_PROPERTY(uint minFrames READ minFrames CONSTANT)
    Q_PROPERTY(uint maxFrames READ maxFrames CONSTANT)

public:
    explicit ProxyInputRecRunTriggerParams(QObject* parent = nullptr);

    InputRecRunTriggerParams params() const { return m_params; }
    void setParams(const InputRecRunTriggerParams& params);
    uint frames() const { return m_params.frames; }
    void setFrames(uint frames) { setParams(InputRecRunTriggerParams(frames)); }
    uint minFrames() const { return InputRecRunTriggerParams::minFrames; }
    uint maxFrames() const { return InputRecRunTriggerParams::maxFrames; }

    static void registerQmlType(const QmlModule& module);

signals:
    void paramsChanged();

private:
    InputRecRunTriggerParams m_params;
};
