#pragma once
// One of the 32 input audio channels of the audio routing page: its fader (the model's level
// offset at its index), what the recorded channel of the same index is routed from, and the
// levels of the input channel it is bound to, so that it is also a source for AudioMeter. The
// routing model makes, owns and binds it; the `linked` flag of a pair's left channel makes the
// pair's faders move together.

#include <QObject>
#include <QPointer>

class AudioChannel;
class AudioRoutingModel;

class AudioRoutingChannel : public QObject {
    Q_OBJECT
    // The recorded channel of this index exists.
    Q_PROPERTY(bool enabled READ enabled NOTIFY valueChanged)
    // Its source (AudioRoutingModel::Source), Off when there is no such channel.
    Q_PROPERTY(int type READ type NOTIFY valueChanged)
    // The input channel or tone frequency it takes; 0 when there is no such channel.
    Q_PROPERTY(int value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool linked READ linked WRITE setLinked NOTIFY linkedChanged)
    Q_PROPERTY(float peak READ peak NOTIFY dataChanged)
    Q_PROPERTY(float rms READ rms NOTIFY dataChanged)
    Q_PROPERTY(float heldPeak READ heldPeak NOTIFY dataChanged)
    Q_PROPERTY(float gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(unsigned channelsUsed READ channelsUsed NOTIFY dataChanged)

public:
    AudioRoutingChannel(int index, AudioRoutingModel* model);

    int index() const { return m_index; }
    bool enabled() const;
    int type() const;
    int value() const;
    bool linked() const { return m_linked; }
    void setLinked(bool linked);
    // 0 while no input channel is bound.
    float peak() const;
    float rms() const;
    float heldPeak() const;
    unsigned channelsUsed() const;
    float gain() const;
    // Goes through the model's level rule.
    void setGain(float gain);

    // Follows that input channel's levels from now on; it must not be null.
    void bind(AudioChannel* input);

signals:
    void valueChanged();
    void linkedChanged();
    void dataChanged();
    void gainChanged();

private:
    int m_index;
    AudioRoutingModel* m_model;
    QPointer<AudioChannel> m_input;
    bool m_linked = false;
};
