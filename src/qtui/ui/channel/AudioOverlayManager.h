#pragma once
// The switches of a channel's on-screen audio meters: a background behind them, one unit per
// encoder of the project and one for the played file. Units are only ever added, so a page
// that holds one keeps a live object.

#include "qtui/ui/channel/AudioOverlayUnit.h"

#include <QObject>

#include <cstddef>
#include <vector>

struct QmlModule;

class AudioOverlayManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool background READ background WRITE setBackground NOTIFY backgroundChanged)

public:
    explicit AudioOverlayManager(QObject* parent = nullptr);

    bool background() const { return m_background; }
    void setBackground(bool background);

    // The unit of encoder `index`; null at or past the end (and for a negative index).
    Q_INVOKABLE AudioOverlayUnit* encode(int index) const;
    Q_INVOKABLE AudioOverlayUnit* file() const { return m_file; }
    // Appends units until there are at least `count`.
    void ensureEncodeUnits(size_t count);

    static void registerQmlType(const QmlModule& module);

signals:
    void backgroundChanged();

private:
    bool m_background = false;
    std::vector<AudioOverlayUnit*> m_encodeUnits;
    AudioOverlayUnit* m_file;
};
