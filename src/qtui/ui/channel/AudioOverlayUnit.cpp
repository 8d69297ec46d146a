/*
 * Holds a single on/off flag and signals only when it really changes, so bindings are not
 * re-evaluated for nothing.
 */
#include "qtui/ui/channel/AudioOverlayUnit.h"

#include "qtui/ui/QmlModule.h"

void AudioOverlayUnit::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

void AudioOverlayUnit::registerQmlType(const QmlModule& module)
{
    module.creatable<AudioOverlayUnit>("AudioOverlayUnit");
}
