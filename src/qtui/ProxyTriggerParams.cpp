/*
 * Lets QML edit the parameter records of the record triggers one field at a time. Each proxy holds
 * one record, and its setters build a complete new record and hand it to setParams, the one place
 * that stores it and emits paramsChanged. For the two records that have a file, the helpers below
 * carry the untouched field over. Since the properties share that one signal, a change to one
 * field makes QML read the others again.
 */
#include "qtui/ProxyTriggerParams.h"

#include "qtui/ProxyValue.h"
#include "qtui/ui/QmlModule.h"

#include <QFileInfo>

namespace {

// Rebuilds the record through its constructor with the path carried over, so the result can be
// compared as a whole with the stored one. It works for any record that has a filepath and a
// constructor taking path and source.
template <class Params>
Params withSource(const Params& params, TimecodeSource source)
{
    return Params(params.filepath, source);
}

// The counterpart of withSource: the source is carried over and the path replaced. The text goes
// into the record as UTF-8, which is what the filepath getters read back.
template <class Params>
Params withPath(const Params& params, const QString& path)
{
    return Params(path.toStdString(), params.source);
}

// Works on the text alone, so the file need not exist: "/a/b.edl" gives "b.edl", and a path that
// ends in a slash gives an empty name.
QString fileNameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

} // namespace

ProxyManualTriggerParams::ProxyManualTriggerParams(QObject* parent) : QObject(parent) {}

void ProxyManualTriggerParams::setParams(const ManualTriggerParams& params)
{
    // An equal record stops here without a signal, so a page that writes back what it has just
    // read starts no further round of updates.
    if (storeChanged(m_params, params))
        emit paramsChanged();
}

void ProxyManualTriggerParams::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyManualTriggerParams>("ProxyManualTriggerParams");
}

ProxyDeviceTriggerParams::ProxyDeviceTriggerParams(QObject* parent) : QObject(parent) {}

void ProxyDeviceTriggerParams::setParams(const DeviceTriggerParams& params)
{
    if (storeChanged(m_params, params))
        emit paramsChanged();
}

void ProxyDeviceTriggerParams::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyDeviceTriggerParams>("ProxyDeviceTriggerParams");
}

ProxyRS422TriggerParams::ProxyRS422TriggerParams(QObject* parent) : QObject(parent) {}

void ProxyRS422TriggerParams::setParams(const RS422TriggerParams& params)
{
    if (storeChanged(m_params, params))
        emit paramsChanged();
}

void ProxyRS422TriggerParams::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyRS422TriggerParams>("ProxyRS422TriggerParams");
}

ProxyEDLTriggerParams::ProxyEDLTriggerParams(QObject* parent) : QObject(parent) {}

void ProxyEDLTriggerParams::setParams(const EDLTriggerParams& params)
{
    if (storeChanged(m_params, params))
        emit paramsChanged();
}

// Choosing the source already held builds an equal record, which setParams drops silently.
void ProxyEDLTriggerParams::setSource(TimecodeSource source) { setParams(withSource(m_params, source)); }

QString ProxyEDLTriggerParams::filepath() const { return QString::fromStdString(m_params.filepath); }

void ProxyEDLTriggerParams::setFilepath(const QString& path) { setParams(withPath(m_params, path)); }

QString ProxyEDLTriggerParams::filename() const { return fileNameOf(m_params.filepath); }

void ProxyEDLTriggerParams::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyEDLTriggerParams>("ProxyEDLTriggerParams");
}

ProxyScheduleTriggerParams::ProxyScheduleTriggerParams(QObject* parent) : QObject(parent) {}

void ProxyScheduleTriggerParams::setParams(const ScheduleTriggerParams& params)
{
    if (storeChanged(m_params, params))
        emit paramsChanged();
}

void ProxyScheduleTriggerParams::setSource(TimecodeSource source) { setParams(withSource(m_params, source)); }

QString ProxyScheduleTriggerParams::filepath() const { return QString::fromStdString(m_params.filepath); }

void ProxyScheduleTriggerParams::setFilepath(const QString& path) { setParams(withPath(m_params, path)); }

QString ProxyScheduleTriggerParams::filename() const { return fileNameOf(m_params.filepath); }

void ProxyScheduleTriggerParams::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyScheduleTriggerParams>("ProxyScheduleTriggerParams");
}

ProxyInputRecRunTriggerParams::ProxyInputRecRunTriggerParams(QObject* parent) : QObject(parent) {}

void ProxyInputRecRunTriggerParams::setParams(const InputRecRunTriggerParams& params)
{
    // The inline setFrames ends here too, so a frame count that leads to the record already stored
    // emits nothing.
    if (storeChanged(m_params, params))
        emit paramsChanged();
}

void ProxyInputRecRunTriggerParams::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyInputRecRunTriggerParams>("ProxyInputRecRunTriggerParams");
}
