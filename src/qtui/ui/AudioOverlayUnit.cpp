/*
 * Keeps an on/off flag and signals real changes alone.
 */
#include "qtui/ui/AudioOverlayUnit.h"

void AudioOverlayUnit::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}
