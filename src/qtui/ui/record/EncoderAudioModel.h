#pragma once
// Which input audio channels feed one encoder's audio channel pairs, for the meters and monitor
// audio of a recording channel, and the mutes of the left or right sides of those pairs. One
// row per pair (roles "leftChannel" and "rightChannel", an odd last channel a pair of its
// own), each side the input channel it is routed from, or null when it is not routed from a
// digital input channel. The entries are a copy of the encoder's routing list, taken again at
// every rebuild (the channel's routing changed); the mutes are written to the channel's level
// store when they change and are not applied again at a rebuild. A child of the input model;
// GUI thread only.

#include "buffers/TessarayAudioRoutingData.h"

#include <QAbstractListModel>
#include <QString>

#include <cstddef>

class AudioChannel;
class AudioChannelModel;
class CaptureUnitHost;

class EncoderAudioModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* inputModel READ inputModel CONSTANT)
    // The number of the encoder's audio channels (not pairs).
    Q_PROPERTY(int sizeModel READ sizeModel NOTIFY sizeChanged)
    Q_PROPERTY(bool muteLeft READ muteLeft WRITE setMuteLeft NOTIFY muteLeftChanged)
    Q_PROPERTY(bool muteRight READ muteRight WRITE setMuteRight NOTIFY muteRightChanged)

public:
    // `host` (the channel's record side) outlives the model; no entries until the first rebuild.
    EncoderAudioModel(AudioChannelModel* inputModel, const CaptureUnitHost* host, size_t encoderIndex);

    QObject* inputModel() const;
    int sizeModel() const { return int(m_entries.size()); }
    bool muteLeft() const { return m_muteLeft; }
    void setMuteLeft(bool mute);
    bool muteRight() const { return m_muteRight; }
    void setMuteRight(bool mute);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The input channel feeding encoder channel `index` when it is routed from a digital input
    // channel; null otherwise.
    Q_INVOKABLE AudioChannel* channel(int index) const;
    Q_INVOKABLE AudioChannel* leftChannel(int pair) const { return channel(2 * pair); }
    Q_INVOKABLE AudioChannel* rightChannel(int pair) const { return channel(2 * pair + 1); }
    // "S" silent, "T" tone, the input channel counted from 1 for a digital or analog one; empty
    // for any other source and outside the entries.
    Q_INVOKABLE QString channelType(int index) const;

public slots:
    // Copies the encoder's routing list again; an encoder the channel lacks has none.
    void rebuild();

signals:
    void sizeChanged();
    void muteLeftChanged();
    void muteRightChanged();

private:
    // Mutes the input channels of every second entry from `first` that is a digital one.
    void muteEvery(size_t first, bool mute);

    AudioChannelModel* m_inputModel;
    const CaptureUnitHost* m_host;
    size_t m_encoderIndex;
    TessarayAudioRoutingData m_entries;
    bool m_muteLeft = false;
    bool m_muteRight = false;
};
