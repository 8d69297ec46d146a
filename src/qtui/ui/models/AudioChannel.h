#pragma once
// One audio channel of a channel's level store as the meters and faders see it, and the
// headphone gain, which is the store's master gain. Both only read and write the store they
// were made for (not owned) and redraw on its dataChanged.

#include <QObject>

#include <cstddef>

class TessarayAudioStats;
struct QmlModule;

class AudioChannel : public QObject {
    Q_OBJECT
    // 0 while the channel is muted.
    Q_PROPERTY(float peak READ peak NOTIFY dataChanged)
    Q_PROPERTY(float rms READ rms NOTIFY dataChanged)
    Q_PROPERTY(float heldPeak READ heldPeak NOTIFY dataChanged)
    Q_PROPERTY(float gain READ gain WRITE setGain NOTIFY dataChanged)
    // How many channels the latest audio had.
    Q_PROPERTY(size_t channelsUsed READ channelsUsed NOTIFY dataChanged)
    Q_PROPERTY(size_t index READ index CONSTANT)

public:
    AudioChannel(size_t index, TessarayAudioStats* stats, QObject* parent = nullptr);

    float peak() const;
    float rms() const;
    float heldPeak() const;
    float gain() const;
    // A gain whose magnitude is below 0.03 is stored as 0.
    void setGain(float gain);
    size_t channelsUsed() const;
    size_t index() const { return m_index; }
    // A muted channel reads and plays as silence.
    void setMuted(bool muted);

    static void registerQmlType(const QmlModule& module);

signals:
    void dataChanged();

private:
    size_t m_index;
    TessarayAudioStats* m_stats;
};

class PhonesGain : public QObject {
    Q_OBJECT
    Q_PROPERTY(float gain READ gain WRITE setGain NOTIFY dataChanged)

public:
    explicit PhonesGain(TessarayAudioStats* stats, QObject* parent = nullptr);

    float gain() const;
    // A gain whose magnitude is below 0.03 is stored as 0.
    void setGain(float gain);

    static void registerQmlType(const QmlModule& module);

signals:
    void dataChanged();

private:
    TessarayAudioStats* m_stats;
};
