#pragma once
// The editing model of the audio routing page of one encoder: the encoder's routed channels
// (one entry per recorded channel, each fed by an input channel, a test tone or silence) and
// the 32 fader level offsets (0.0 unity down to -0.5), with the channel's 32 input audio
// channels shown as 16 stereo pairs of AudioRoutingChannel objects (roles "leftChannel" and
// "rightChannel"). It stores nothing itself: the page copies the encoder's stored routing and
// levels in when it opens and back when it saves. While `encodeSettings` is set, no routing
// the encoder's wrapper cannot record is kept: extra channels are dropped from the end.
// GUI thread only.

#include "buffers/TessarayAudioRoutingData.h"
#include "settings/AudioValueJson.h"
#include "settings/EncodeSettings.h"

#include <QAbstractListModel>
#include <QPointer>

#include <memory>
#include <vector>

class AudioChannelModel;
class AudioRoutingChannel;

struct QmlModule;

class AudioRoutingModel : public QAbstractListModel {
    Q_OBJECT
    // The number of input channels shown; the rows are its pairs.
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)
    // The number of routed channels.
    Q_PROPERTY(int outSize READ outSize NOTIFY channelsChanged)
    // The pair whose faders move, unless all are linked.
    Q_PROPERTY(int activePair READ activePair WRITE setActivePair NOTIFY activePairChanged)
    Q_PROPERTY(bool linkedAll READ linkedAll WRITE setLinkedAll NOTIFY linkedAllChanged)
    // The channel's AudioChannelModel; any other object counts as none.
    Q_PROPERTY(QObject* audioModel READ audioModel WRITE setAudioModel NOTIFY audioModelChanged)
    Q_PROPERTY(EncodeSettings* encodeSettings READ encodeSettings WRITE setEncodeSettings NOTIFY
                   encodeSettingsChanged)
    Q_PROPERTY(TessarayAudioRoutingData channels READ channels WRITE setChannels NOTIFY channelsChanged)
    Q_PROPERTY(TessarayAudioLevels levels READ levels WRITE setLevels NOTIFY levelsChanged)

public:
    enum Source { Off = -1, Silent = 0, ToneGenerator = 1, Digital = 3, Analog = 4 };
    Q_ENUM(Source)

    static constexpr int kChannels = 32;
    // The lowest level a fader reaches; 0.0 is unity.
    static constexpr float kLowestLevel = -0.5f;

    explicit AudioRoutingModel(QObject* parent = nullptr);
    ~AudioRoutingModel() override;

    int size() const { return m_size; }
    void setSize(int size);
    int outSize() const { return int(m_channels.size()); }
    int activePair() const { return m_activePair; }
    void setActivePair(int pair);
    bool linkedAll() const { return m_linkedAll; }
    void setLinkedAll(bool linked);
    QObject* audioModel() const;
    void setAudioModel(QObject* model);
    EncodeSettings* encodeSettings() const { return m_encodeSettings; }
    void setEncodeSettings(EncodeSettings* settings);
    TessarayAudioRoutingData channels() const { return m_channels; }
    const TessarayAudioRoutingData& routing() const { return m_channels; }
    void setChannels(const TessarayAudioRoutingData& channels);
    TessarayAudioLevels levels() const { return m_levels; }
    void setLevels(const TessarayAudioLevels& levels);

    // 0.0 outside 0..31.
    float level(int channelIndex) const;
    // A fader move of channel `channelIndex` to `value`: only the active pair's faders move
    // unless all are linked; linked faders (the pair, or all) move by the same step, held so that
    // none leaves 0.0 .. -0.5.
    void setLevel(int channelIndex, float value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Channel object `row` (0 to 31); null outside them and before `audioModel` is set.
    Q_INVOKABLE QObject* get(int row) const;

    static void registerQmlType(const QmlModule& module);

public slots:
    // Routes channel `channelIndex` from `type` (`value`: its input channel or tone frequency).
    // Off removes only the last routed channel; the index one past the last appends one when
    // the wrapper accepts one more; other indexes change nothing.
    void setValueToChannel(int channelIndex, Source type, int value);
    // `size` channels, the first `audioChannelsCount` from the input channels of the same
    // number, the rest silent.
    void applyDefault(int size, int audioChannelsCount);
    void applyNone();
    // Back to unity, for a channel of the active pair only.
    void resetLevel(int channelIndex);
    void unityLevels();

signals:
    void sizeChanged();
    void activePairChanged();
    void linkedAllChanged();
    void audioModelChanged();
    void encodeSettingsChanged();
    void channelsChanged();
    void levelsChanged();

private:
    bool acceptsChannelCount(size_t count) const;
    // Makes the channel objects on first need and binds each to its input channel.
    void rebindChannels();

    TessarayAudioRoutingData m_channels;
    TessarayAudioLevels m_levels;
    std::vector<std::unique_ptr<AudioRoutingChannel>> m_channelObjects;
    QPointer<AudioChannelModel> m_audioModel;
    QPointer<EncodeSettings> m_encodeSettings;
    int m_size = 0;
    int m_activePair = 0;
    bool m_linkedAll = false;
};
