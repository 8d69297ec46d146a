/*
 * Turns a source's levels into a bar in two steps. The setters and the source's signals only store
 * values and ask for a repaint with update(); the scene graph later calls updatePaintNode(), which
 * passes the stored levels to the node. A new size, count or spacing costs a new node, while new
 * levels only recolour the one at hand.
 */
#include "qtui/ui/preferences/items/AudioMeter.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/preferences/items/AudioMeterNode.h"

#include <QVariant>

AudioMeter::AudioMeter(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void AudioMeter::setAudioChannel(QObject* source)
{
    if (source == m_source)
        return;
    // Drops the old source's dataChanged() and destroyed() connections together; otherwise it
    // would go on triggering updates here.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, SIGNAL(dataChanged()), this, SLOT(updateData()));
        // By then the source reads as null.
        connect(m_source, &QObject::destroyed, this, [this] {
            emit audioChannelChanged();
            updateData();
        });
    }
    emit audioChannelChanged();
    updateData();
}

void AudioMeter::setSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    update();
    emit spacingChanged();
}

void AudioMeter::setCount(unsigned count)
{
    if (count == m_count)
        return;
    m_count = count;
    update();
    emit countChanged();
}

void AudioMeter::updateData()
{
    const bool inUse = m_source && m_source->property("channelsUsed").toUInt() != 0;
    m_peak = inUse ? m_source->property("peak").toFloat() : 0.0f;
    m_rms = inUse ? m_source->property("rms").toFloat() : 0.0f;
    m_heldPeak = inUse ? m_source->property("heldPeak").toFloat() : 0.0f;
    update();
}

QSGNode* AudioMeter::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<AudioMeterNode*>(old);
    if (width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (node && !node->fits(m_count, m_spacing, width(), height())) {
        delete node;
        node = nullptr;
    }
    // The last segment has no gap below it, hence one spacing is added before the division: 60
    // segments with spacing 1 in a height of 299 give (299 + 1) / 60 - 1 = 4 each.
    if (!node)
        node = new AudioMeterNode(m_spacing, width(), (height() + m_spacing) / m_count - m_spacing, m_count);
    node->setLevels(m_peak, m_rms, m_heldPeak);
    return node;
}

void AudioMeter::registerQmlType(const QmlModule& module) { module.creatable<AudioMeter>("AudioMeter"); }
