#pragma once
// A channel's audio channels for the headphone control and the level meters: one row per
// channel pair (roles "leftChannel" and "rightChannel", each an AudioChannel), the headphone
// gain, the left and right mutes (all even, or all odd, channels) and the label of each
// channel's type. The record and playback managers each own one and tell it the channel's
// number of audio channels; levels, gains and mutes live in the level store (not owned).

#include "buffers/TessarayAudioRoutingData.h"

#include <QAbstractListModel>
#include <QString>

#include <cstdint>
#include <vector>

class AudioChannel;
class PhonesGain;
class TessarayAudioStats;

class AudioChannelModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(PhonesGain* phonesGain READ phonesGain CONSTANT)
    // True while any gain is not unity or any channel is muted.
    Q_PROPERTY(bool activeGain READ activeGain NOTIFY activeGainChanged)
    // The model itself, for pages that reach it through a capture unit.
    Q_PROPERTY(QObject* inputModel READ inputModel CONSTANT)
    Q_PROPERTY(int sizeModel READ sizeModel NOTIFY sizeChanged)
    Q_PROPERTY(bool muteLeft READ muteLeft WRITE setMuteLeft NOTIFY muteLeftChanged)
    Q_PROPERTY(bool muteRight READ muteRight WRITE setMuteRight NOTIFY muteRightChanged)

public:
    enum Role { LeftChannelRole = Qt::UserRole + 40, RightChannelRole = Qt::UserRole + 41 };

    // What a channel carries: 0 and 1 are labelled "S" and "T", any other type by the channel
    // it is routed from, counted from 1.
    struct ChannelType {
        int32_t type = 0;
        uint16_t routedChannel = 0;
    };
    static constexpr int kChannels = 32;

    explicit AudioChannelModel(TessarayAudioStats* stats, QObject* parent = nullptr);

    PhonesGain* phonesGain() const { return m_phonesGain; }
    bool activeGain() const;
    QObject* inputModel() { return this; }
    int sizeModel() const { return m_size; }
    bool muteLeft() const { return m_muteLeft; }
    void setMuteLeft(bool mute);
    bool muteRight() const { return m_muteRight; }
    void setMuteRight(bool mute);

    // The channel's number of audio channels; always resets the model, and signals sizeChanged
    // when the number changed. New channel types are {0, 0}.
    void setSizeModel(int size);
    void setChannelTypes(const std::vector<ChannelType>& types);
    // The channel types of a routing list: each channel's source, and the input channel it takes.
    void setRouting(const TessarayAudioRoutingData& routing);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Null outside 0..31.
    AudioChannel* channel(int index) const;
    AudioChannel* leftChannel(int pair) const;
    AudioChannel* rightChannel(int pair) const;
    QString channelType(int index) const;
    // The headphone gain and every channel gain back to unity.
    void resetGains();

signals:
    void activeGainChanged();
    void sizeChanged();
    void muteLeftChanged();
    void muteRightChanged();

private:
    // Mutes every second channel from `first`.
    void muteEvery(int first, bool mute);

    TessarayAudioStats* m_stats;
    PhonesGain* m_phonesGain;
    int m_size = 0;
    bool m_muteLeft = false;
    bool m_muteRight = false;
    std::vector<AudioChannel*> m_channels;
    std::vector<ChannelType> m_channelTypes;
};
