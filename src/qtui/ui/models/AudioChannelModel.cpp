/*
 * Presents the store's channels to QML as rows of two and itself keeps only the size, the two mute
 * flags and the channel types behind the labels. The channel objects are made once, up front, for
 * all 32 channels; setting the size just changes how many pairs are shown. Size and types arrive
 * through separate calls, each resetting the model so that views read everything again.
 */
#include "qtui/ui/models/AudioChannelModel.h"

#include "base/TessarayDbg.h"
#include "filter/TessarayAudioStats.h"
#include "qtui/ui/models/AudioChannel.h"

#include <algorithm>

namespace {

// Until the channel tells its types, each channel is labelled by its own number.
constexpr int32_t kRoutedType = 3;

} // namespace

AudioChannelModel::AudioChannelModel(TessarayAudioStats* stats, QObject* parent)
    : QAbstractListModel(parent), m_stats(stats), m_phonesGain(new PhonesGain(stats, this))
{
    // The size starts at 0, so none of these 32 channels has a row until setSizeModel is called.
    for (int c = 0; c < kChannels; ++c) {
        m_channels.push_back(new AudioChannel(size_t(c), stats, this));
        m_channelTypes.push_back({kRoutedType, uint16_t(c)});
    }
    connect(stats, &TessarayAudioStats::dataChanged, this, &AudioChannelModel::activeGainChanged);
}

bool AudioChannelModel::activeGain() const { return m_stats->gainsActive(); }

void AudioChannelModel::setMuteLeft(bool mute)
{
    if (mute == m_muteLeft)
        return;
    // The flag and its signal come before the store is changed, so a directly connected listener
    // still finds the old channel mutes.
    m_muteLeft = mute;
    emit muteLeftChanged();
    muteEvery(0, mute);
}

void AudioChannelModel::setMuteRight(bool mute)
{
    if (mute == m_muteRight)
        return;
    m_muteRight = mute;
    emit muteRightChanged();
    muteEvery(1, mute);
}

void AudioChannelModel::muteEvery(int first, bool mute)
{
    // Runs over all 32 channels, not just those shown, so a larger size later needs no second
    // pass.
    for (int c = first; c < kChannels; c += 2)
        m_stats->setMuted(size_t(c), mute);
}

void AudioChannelModel::setSizeModel(int size)
{
    beginResetModel();
    if (size != m_size) {
        m_size = size;
        // Types cut off here are lost: after a shrink to 8 and a growth to 16, channels 8 to 15
        // are labelled "S".
        m_channelTypes.resize(size_t(std::max(size, 0)));
        emit sizeChanged();
    }
    endResetModel();
}

void AudioChannelModel::setChannelTypes(const std::vector<ChannelType>& types)
{
    beginResetModel();
    m_channelTypes = types;
    endResetModel();
}

void AudioChannelModel::setRouting(const TessarayAudioRoutingData& routing)
{
    std::vector<ChannelType> types;
    types.reserve(routing.size());
    for (const TessarayAudioRoutingEntry& entry : routing)
        types.push_back({entry.source, uint16_t(entry.value)});
    setChannelTypes(types);
}

// An odd last channel has no row: size 7 gives rows 0 to 2, covering channels 0 to 5.
int AudioChannelModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_size / 2; }

QVariant AudioChannelModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case LeftChannelRole:
        return QVariant::fromValue(leftChannel(index.row()));
    case RightChannelRole:
        return QVariant::fromValue(rightChannel(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> AudioChannelModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{LeftChannelRole, "leftChannel"}, {RightChannelRole, "rightChannel"}};
    return names;
}

AudioChannel* AudioChannelModel::channel(int index) const
{
    return index >= 0 && index < kChannels ? m_channels[size_t(index)] : nullptr;
}

AudioChannel* AudioChannelModel::leftChannel(int pair) const { return channel(2 * pair); }

AudioChannel* AudioChannelModel::rightChannel(int pair) const { return channel(2 * pair + 1); }

QString AudioChannelModel::channelType(int index) const
{
    if (index < 0 || size_t(index) >= m_channelTypes.size()) {
        TSY_LOG("%s: invalid index %d passed", "AudioChannelModel::channelType", index);
        return QStringLiteral("S");
    }
    const ChannelType& type = m_channelTypes[size_t(index)];
    switch (type.type) {
    case 0:
        return QStringLiteral("S");
    case 1:
        return QStringLiteral("T");
    default:
        // A routed channel of 4 reads "5"; the sum is an int, so 65535 gives "65536" instead of
        // wrapping.
        return QString::number(type.routedChannel + 1);
    }
}

void AudioChannelModel::resetGains() { m_stats->clearGains(); }
