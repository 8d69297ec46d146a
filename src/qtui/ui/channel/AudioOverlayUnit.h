#pragma once
// One switch of the on-screen audio meters of a channel's pages: whether the meters of one
// encoder, or of the played file, are shown.

#include <QObject>

struct QmlModule;

class AudioOverlayUnit : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit AudioOverlayUnit(QObject* parent = nullptr) : QObject(parent) {}

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    static void registerQmlType(const QmlModule& module);

signals:
    void enabledChanged();

private:
    bool m_enabled = false;
};
