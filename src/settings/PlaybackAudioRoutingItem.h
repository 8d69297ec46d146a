#pragma once
// One output audio channel of a channel's playout or playthrough routing: the source channel it
// carries (from 0; -1 is off) and whether it takes part in the routing at all. QML edits the
// value directly; a change of either is announced as a change of the value.

#include <QObject>

class PlaybackAudioRoutingItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)

public:
    // Off the routing, carrying source channel 0, until the routing sets it up.
    explicit PlaybackAudioRoutingItem(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    // For the routing that owns the item; QML only reads the flag.
    void setEnabled(bool enabled);
    int value() const { return m_value; }
    void setValue(int value);

signals:
    void enabledChanged();
    void valueChanged();

private:
    bool m_enabled = false;
    int m_value = 0;
};
