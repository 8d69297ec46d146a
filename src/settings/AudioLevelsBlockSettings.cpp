/*
 * Holds one meter block's values and reports changes through settingsChanged, which the
 * constructor also ties to the base class's signal. assignFrom and readXml handle the base part
 * first and then go through the same setters an edit uses. Whether the meter is on is worked out
 * at each reading from switch, mode and kind.
 */
#include "settings/AudioLevelsBlockSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

namespace {

constexpr uint kMeterFont = 10;

QPointF startPosition(AudioLevelsBlockSettings::Kind kind)
{
    return kind == AudioLevelsBlockSettings::Proxy ? QPointF(0.0, 0.5) : QPointF(0.0, 0.1);
}

} // namespace

AudioLevelsBlockSettings::AudioLevelsBlockSettings(Kind kind, QObject* parent)
    : BaseBlockSettings(startPosition(kind), kMeterFont, parent), m_kind(kind)
{
    connect(this, &BaseBlockSettings::baseSettingsChanged, this, &AudioLevelsBlockSettings::settingsChanged);
}

bool AudioLevelsBlockSettings::audioLevelsEnabled() const
{
    // Both sides must agree: in playback mode a Proxy block compares true with false and is off,
    // while a Playback block is on if switched on.
    return m_enabled && m_playbackMode == (m_kind == Playback);
}

void AudioLevelsBlockSettings::setEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &AudioLevelsBlockSettings::settingsChanged);
}

void AudioLevelsBlockSettings::setChannelCount(int count)
{
    storeAndNotify(this, m_channelCount, count, &AudioLevelsBlockSettings::settingsChanged);
}

void AudioLevelsBlockSettings::setRoutingData(const TessarayAudioRoutingData& routing)
{
    m_routingData = routing;
    emit settingsChanged();
}

void AudioLevelsBlockSettings::setPlaybackMode(bool playback)
{
    storeAndNotify(this, m_playbackMode, playback, &AudioLevelsBlockSettings::settingsChanged);
}

void AudioLevelsBlockSettings::assignFrom(const AudioLevelsBlockSettings& other)
{
    // There is no combined signal: the setters announce separately, so one copy can emit
    // settingsChanged several times.
    BaseBlockSettings::assignFrom(other);
    setEnabled(other.m_enabled);
    setChannelCount(other.m_channelCount);
    setRoutingData(other.m_routingData);
    setPlaybackMode(other.m_playbackMode);
}

void AudioLevelsBlockSettings::readXml(pugi::xml_node element)
{
    BaseBlockSettings::readXml(element);
    setEnabled(xmlEnabledAttribute(element));
}

void AudioLevelsBlockSettings::writeXml(pugi::xml_node element) const
{
    BaseBlockSettings::writeXml(element);
    xmlAddEnabledAttribute(element, m_enabled);
}
