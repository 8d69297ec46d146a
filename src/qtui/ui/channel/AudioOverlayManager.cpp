/*
 * Keeps one meter switch per encoder in a list that grows on demand, beside one for the played
 * file; the manager is their parent and frees them with itself.
 */
#include "qtui/ui/channel/AudioOverlayManager.h"

#include "qtui/ui/QmlModule.h"

AudioOverlayManager::AudioOverlayManager(QObject* parent)
    : QObject(parent)
    , m_file(new AudioOverlayUnit(this))
{
}

void AudioOverlayManager::setBackground(bool background)
{
    if (background == m_background)
        return;
    m_background = background;
    emit backgroundChanged();
}

AudioOverlayUnit* AudioOverlayManager::encode(int index) const
{
    return index >= 0 && size_t(index) < m_encodeUnits.size() ? m_encodeUnits[size_t(index)] : nullptr;
}

void AudioOverlayManager::ensureEncodeUnits(size_t count)
{
    // With 2 units present a count of 4 appends two, and a count of 1 changes nothing.
    while (m_encodeUnits.size() < count)
        m_encodeUnits.push_back(new AudioOverlayUnit(this));
}

void AudioOverlayManager::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AudioOverlayManager>("AudioOverlayManager");
}
