#pragma once
// One audio channel label as a page edits it: its short and full texts, whether both are empty,
// and make() to build a label from two texts that the page then writes into the settings.

#include "utils/AudioLabel.h"

#include <QObject>
#include <QString>

struct QmlModule;

class ProxyAudioLabel : public QObject {
    Q_OBJECT
    Q_PROPERTY(AudioLabel label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QString shortLabel READ shortLabel NOTIFY labelChanged)
    Q_PROPERTY(QString fullLabel READ fullLabel NOTIFY labelChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY labelChanged)

public:
    explicit ProxyAudioLabel(QObject* parent = nullptr);

    AudioLabel label() const { return m_label; }
    void setLabel(const AudioLabel& label);
    QString shortLabel() const { return QString::fromStdString(m_label.shortLabel); }
    QString fullLabel() const { return QString::fromStdString(m_label.fullLabel); }
    bool empty() const { return m_label.shortLabel.empty() && m_label.fullLabel.empty(); }

    Q_INVOKABLE AudioLabel make(const QString& shortLabel, const QString& fullLabel) const;

    static void registerQmlType(const QmlModule& module);

signals:
    void labelChanged();

private:
    AudioLabel m_label;
};
