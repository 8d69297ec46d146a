#pragma once
// One audio channel's level as a vertical bar of lit segments (QML: AudioMeter): the held peak
// as a marker, the RMS level and the peak level, green, then yellow above -12 dBFS and orange
// above -6 dBFS. The source is any object with the properties "channelsUsed", "peak", "rms" and
// "heldPeak" (linear amplitude, 1.0 = full scale) and the signal dataChanged(), such as a
// channel's AudioChannel; the meter reads it on every dataChanged() and keeps no ballistics of
// its own. A source destroyed while set leaves the meter without one.

#include <QPointer>
#include <QQuickItem>

struct QmlModule;

class AudioMeter : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QObject* audioChannel READ audioChannel WRITE setAudioChannel NOTIFY audioChannelChanged)
    // The gap between two segments, in item units.
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    // The number of segments.
    Q_PROPERTY(unsigned count READ count WRITE setCount NOTIFY countChanged)

public:
    explicit AudioMeter(QQuickItem* parent = nullptr);

    QObject* audioChannel() const { return m_source; }
    void setAudioChannel(QObject* source);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    unsigned count() const { return m_count; }
    void setCount(unsigned count);

    static void registerQmlType(const QmlModule& module);

public slots:
    // Reads the source's levels; a source with no channels in use reads as silence.
    void updateData();

signals:
    void audioChannelChanged();
    void spacingChanged();
    void countChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    QPointer<QObject> m_source;
    double m_spacing = 1.0;
    unsigned m_count = 60;
    float m_peak = 0.0f;
    float m_rms = 0.0f;
    float m_heldPeak = 0.0f;
};
