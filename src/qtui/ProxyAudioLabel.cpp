/*
 * Wraps one label for QML; labelChanged serves every property, as the texts and the empty flag all
 * derive from m_label.
 */
#include "qtui/ProxyAudioLabel.h"

#include "qtui/ProxyValue.h"
#include "qtui/ui/QmlModule.h"

ProxyAudioLabel::ProxyAudioLabel(QObject* parent) : QObject(parent) {}

void ProxyAudioLabel::setLabel(const AudioLabel& label)
{
    if (storeChanged(m_label, label))
        emit labelChanged();
}

// Leaves m_label alone, so building a label announces nothing.
AudioLabel ProxyAudioLabel::make(const QString& shortLabel, const QString& fullLabel) const
{
    return AudioLabel{shortLabel.toStdString(), fullLabel.toStdString()};
}

void ProxyAudioLabel::registerQmlType(const QmlModule& module) { module.creatable<ProxyAudioLabel>("ProxyAudioLabel"); }
