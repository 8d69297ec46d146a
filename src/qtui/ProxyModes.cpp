/*
 * The setters of all four proxies work alike: storeChanged() is given the member and the new mode,
 * and its result decides whether modeChanged goes out. The member is written before the signal, so
 * a handler that reads the mode or a boolean in answer sees the new value.
 */
#include "qtui/ProxyModes.h"

#include "qtui/ProxyValue.h"
#include "qtui/ui/QmlModule.h"

ProxyTransportMode::ProxyTransportMode(QObject* parent) : QObject(parent) {}

void ProxyTransportMode::setMode(TransportMode mode)
{
    if (storeChanged(m_mode, mode))
        emit modeChanged();
}

void ProxyTransportMode::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyTransportMode>("ProxyTransportMode");
}

ProxyRemoteMode::ProxyRemoteMode(QObject* parent) : QObject(parent) {}

void ProxyRemoteMode::setMode(RemoteMode mode)
{
    if (storeChanged(m_mode, mode))
        emit modeChanged();
}

void ProxyRemoteMode::registerQmlType(const QmlModule& module) { module.creatable<ProxyRemoteMode>("ProxyRemoteMode"); }

ProxySegmentRecordMode::ProxySegmentRecordMode(QObject* parent) : QObject(parent) {}

// Also reached from setConvertMode(), so one comparison serves both spellings of the mode.
void ProxySegmentRecordMode::setMode(SegmentRecordMode mode)
{
    if (storeChanged(m_mode, mode))
        emit modeChanged();
}

void ProxySegmentRecordMode::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxySegmentRecordMode>("ProxySegmentRecordMode");
}

ProxyProcessMode::ProxyProcessMode(QObject* parent) : QObject(parent) {}

void ProxyProcessMode::setMode(ProcessMode mode)
{
    if (storeChanged(m_mode, mode))
        emit modeChanged();
}

void ProxyProcessMode::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyProcessMode>("ProxyProcessMode");
}
