/*
 * Changes the copy mask: setMode() signals only a new value, toggle() every call.
 */
#include "qtui/ProxyLoadSettingsMode.h"

#include "qtui/ProxyValue.h"
#include "qtui/ui/QmlModule.h"

ProxyLoadSettingsMode::ProxyLoadSettingsMode(QObject* parent) : QObject(parent) {}

void ProxyLoadSettingsMode::setMode(uint mode)
{
    if (storeChanged(m_mode, mode))
        emit modeChanged();
}

// XOR flips one bit: 0xF5 with CharOut (0x08) gives 0xFD, and a second call restores 0xF5.
void ProxyLoadSettingsMode::toggle(Group group)
{
    m_mode ^= group;
    emit modeChanged();
}

void ProxyLoadSettingsMode::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyLoadSettingsMode>("ProxyLoadSettingsMode");
}
