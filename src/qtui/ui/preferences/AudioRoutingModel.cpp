/*
 * Keeps two separate tables, the routed channels and the fader levels, and puts channel objects in
 * front of them that read both back through the model. An edit changes one table and emits
 * channelsChanged or levelsChanged, which the channel objects relay to QML. The rows come from
 * setSize, but the objects behind them are made only once an audio model is set.
 */
#include "qtui/ui/preferences/AudioRoutingModel.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/AudioChannelModel.h"
#include "qtui/ui/preferences/AudioRoutingChannel.h"

#include <algorithm>

AudioRoutingModel::AudioRoutingModel(QObject* parent) : QAbstractListModel(parent), m_levels(kChannels, 0.0f) {}

// Defined here because destroying the unique_ptrs needs the complete AudioRoutingChannel type. The
// vector goes before the QObject base does, so each channel object leaves its parent's child list
// first and is not deleted twice.
AudioRoutingModel::~AudioRoutingModel() = default;

void AudioRoutingModel::setSize(int size)
{
    if (size == m_size)
        return;
    beginResetModel();
    // A smaller size could leave the active pair beyond the last row, so shrinking goes back to
    // pair 0 even when the old pair would still fit.
    if (size < m_size && m_activePair != 0) {
        m_activePair = 0;
        emit activePairChanged();
    }
    m_size = size;
    endResetModel();
    emit channelsChanged();
    emit sizeChanged();
}

void AudioRoutingModel::setActivePair(int pair)
{
    if (pair == m_activePair)
        return;
    m_activePair = pair;
    emit activePairChanged();
}

void AudioRoutingModel::setLinkedAll(bool linked)
{
    if (linked == m_linkedAll)
        return;
    m_linkedAll = linked;
    emit linkedAllChanged();
}

QObject* AudioRoutingModel::audioModel() const { return m_audioModel; }

void AudioRoutingModel::setAudioModel(QObject* model)
{
    auto* audioModel = qobject_cast<AudioChannelModel*>(model);
    if (audioModel == m_audioModel)
        return;
    m_audioModel = audioModel;
    rebindChannels();
    emit audioModelChanged();
}

void AudioRoutingModel::rebindChannels()
{
    beginResetModel();
    if (m_audioModel) {
        // Starts at the number of objects already made, so later calls only bind again and the
        // pointers QML holds stay valid.
        for (int c = int(m_channelObjects.size()); c < kChannels; ++c)
            m_channelObjects.push_back(std::make_unique<AudioRoutingChannel>(c, this));
        for (int c = 0; c < kChannels; ++c)
            m_channelObjects[size_t(c)]->bind(m_audioModel->channel(c));
    }
    endResetModel();
}

void AudioRoutingModel::setEncodeSettings(EncodeSettings* settings)
{
    if (settings == m_encodeSettings)
        return;
    m_encodeSettings = settings;
    if (m_encodeSettings && !m_encodeSettings->isValidNumAudioChannels(outSize()))
        rebindChannels();
    emit encodeSettingsChanged();
}

bool AudioRoutingModel::acceptsChannelCount(size_t count) const
{
    return !m_encodeSettings || m_encodeSettings->isValidNumAudioChannels(int(count));
}

void AudioRoutingModel::setChannels(const TessarayAudioRoutingData& channels)
{
    m_channels = channels;
    // Drops one entry at a time: with settings that accept 8 channels but not 9 or 10, a routing
    // of ten ends with its first eight. An empty routing ends the loop whatever the settings say.
    while (!m_channels.empty() && !acceptsChannelCount(m_channels.size()))
        m_channels.pop_back();
    emit channelsChanged();
}

void AudioRoutingModel::setLevels(const TessarayAudioLevels& levels)
{
    m_levels = levels;
    emit levelsChanged();
}

float AudioRoutingModel::level(int channelIndex) const
{
    return channelIndex >= 0 && size_t(channelIndex) < m_levels.size() ? m_levels[size_t(channelIndex)] : 0.0f;
}

void AudioRoutingModel::setLevel(int channelIndex, float value)
{
    if (channelIndex < 0 || size_t(channelIndex) >= m_levels.size())
        return;
    if (channelIndex / 2 != m_activePair && !m_linkedAll)
        return;
    // Clearing the lowest bit gives the pair's left channel, 4 for both 4 and 5; only that
    // channel's linked flag counts.
    const int left = channelIndex & ~1;
    const bool pairLinked = size_t(left) < m_channelObjects.size() && m_channelObjects[size_t(left)]->linked();
    if (!m_linkedAll && !pairLinked) {
        m_levels[size_t(channelIndex)] = value;
    } else {
        const auto first = m_linkedAll ? m_levels.begin() : m_levels.begin() + left;
        const auto last = m_linkedAll ? m_levels.end() : std::min(m_levels.begin() + left + 2, m_levels.end());
        const auto [lowest, highest] = std::minmax_element(first, last);
        float step = value - m_levels[size_t(channelIndex)];
        // Limits the step by the fader nearest to the end it moves towards, which keeps the
        // differences between the faders. With a linked pair at -0.3 and -0.1, moving the first to
        // 0.0 asks for +0.3 but gets +0.1, giving -0.2 and 0.0. The step must be complete before
        // the loop writes, as lowest and highest are iterators into the same levels.
        step = step > 0 ? std::min(step, -*highest) : std::max(step, kLowestLevel - *lowest);
        for (auto level = first; level != last; ++level)
            *level += step;
    }
    emit levelsChanged();
}

// An odd size leaves its last channel without a row: 5 gives 2 rows.
int AudioRoutingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_size / 2; }

QVariant AudioRoutingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    int channel = 0;
    switch (role) {
    case AudioChannelModel::LeftChannelRole:
        channel = 2 * index.row();
        break;
    case AudioChannelModel::RightChannelRole:
        channel = 2 * index.row() + 1;
        break;
    default:
        return {};
    }
    // Null until an audio model has been set, in which case the row exists but its role yields an
    // invalid value.
    QObject* object = get(channel);
    return object ? QVariant::fromValue(object) : QVariant();
}

QHash<int, QByteArray> AudioRoutingModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{AudioChannelModel::LeftChannelRole, "leftChannel"},
                                              {AudioChannelModel::RightChannelRole, "rightChannel"}};
    return names;
}

QObject* AudioRoutingModel::get(int row) const
{
    return row >= 0 && size_t(row) < m_channelObjects.size() ? m_channelObjects[size_t(row)].get() : nullptr;
}

// Keeps the routed channels free of gaps. With four routed, Off works on index 3, indexes 0 to 3
// can be replaced, 4 appends and 5 is ignored.
void AudioRoutingModel::setValueToChannel(int channelIndex, Source type, int value)
{
    const int count = outSize();
    if (type == Off) {
        if (channelIndex != count - 1)
            return;
        m_channels.pop_back();
    } else if (channelIndex == count) {
        if (!acceptsChannelCount(size_t(count) + 1))
            return;
        // The cast keeps the low 16 bits, so the stored value lies in 0 to 65535; 65537 would
        // become 1.
        m_channels.push_back({type, int32_t(uint16_t(value))});
    } else if (channelIndex >= 0 && channelIndex < count) {
        m_channels[size_t(channelIndex)] = {type, int32_t(uint16_t(value))};
    } else {
        return;
    }
    emit channelsChanged();
}

void AudioRoutingModel::applyDefault(int size, int audioChannelsCount)
{
    TessarayAudioRoutingData routing;
    // The clamp has to come before the cast, since a size of -1 would otherwise turn into 65535.
    makeDefaultAudioRouting(routing, uint16_t(std::clamp(size, 0, kChannels)), audioChannelsCount);
    setChannels(routing);
}

void AudioRoutingModel::applyNone() { setChannels({}); }

// Ignores linking, unlike setLevel: the other fader of a linked pair keeps its level. The test for
// a negative index is needed because -1 / 2 is 0 and would pass as pair 0.
void AudioRoutingModel::resetLevel(int channelIndex)
{
    if (channelIndex / 2 != m_activePair || channelIndex < 0 || size_t(channelIndex) >= m_levels.size())
        return;
    m_levels[size_t(channelIndex)] = 0.0f;
    emit levelsChanged();
}

void AudioRoutingModel::unityLevels()
{
    m_levels.assign(kChannels, 0.0f);
    emit levelsChanged();
}

void AudioRoutingModel::registerQmlType(const QmlModule& module)
{
    module.creatable<AudioRoutingModel>("AudioRoutingModel");
}
