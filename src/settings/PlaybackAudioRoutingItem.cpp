/*
 * Chains enabledChanged into valueChanged, so the routing model can connect to one signal per item
 * and still hear of a flag that flips.
 */
#include "settings/PlaybackAudioRoutingItem.h"

#include "settings/StoreAndNotify.h"

PlaybackAudioRoutingItem::PlaybackAudioRoutingItem(QObject* parent)
    : QObject(parent)
{
    connect(this, &PlaybackAudioRoutingItem::enabledChanged, this, &PlaybackAudioRoutingItem::valueChanged);
}

void PlaybackAudioRoutingItem::setEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &PlaybackAudioRoutingItem::enabledChanged);
}

void PlaybackAudioRoutingItem::setValue(int value)
{
    storeAndNotify(this, m_value, value, &PlaybackAudioRoutingItem::valueChanged);
}
