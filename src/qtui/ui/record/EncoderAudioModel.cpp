/*
 * Presents one encoder's audio routing as rows of two neighbouring entries and resolves each side
 * to a channel object of the input model. rebuild() takes the routing from the host, and the row
 * count, channel() and channelType() read just that copy. The mute setters reach the channels
 * through channel() too, so a mute acts on the input channel object itself and not on a state
 * private to this encoder.
 */
#include "qtui/ui/record/EncoderAudioModel.h"

#include "filter/TessarayAudioRoutingHelper.h"
#include "qtui/ui/models/AudioChannel.h"
#include "qtui/ui/models/AudioChannelModel.h"
#include "qtui/ui/record/CaptureUnitHost.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/ChannelSpecificSettings.h"

EncoderAudioModel::EncoderAudioModel(AudioChannelModel* inputModel, const CaptureUnitHost* host, size_t encoderIndex)
    : QAbstractListModel(inputModel), m_inputModel(inputModel), m_host(host), m_encoderIndex(encoderIndex)
{
}

QObject* EncoderAudioModel::inputModel() const { return m_inputModel; }

void EncoderAudioModel::setMuteLeft(bool mute)
{
    if (mute == m_muteLeft)
        return;
    m_muteLeft = mute;
    emit muteLeftChanged();
    muteEvery(0, mute);
}

void EncoderAudioModel::setMuteRight(bool mute)
{
    if (mute == m_muteRight)
        return;
    m_muteRight = mute;
    emit muteRightChanged();
    muteEvery(1, mute);
}

void EncoderAudioModel::muteEvery(size_t first, bool mute)
{
    // Left sides sit at even positions and right sides at odd ones. With 5 entries, first = 0
    // visits 0, 2 and 4, and first = 1 visits 1 and 3.
    for (size_t i = first; i < m_entries.size(); i += 2) {
        if (AudioChannel* input = channel(int(i)))
            input->setMuted(mute);
    }
}

void EncoderAudioModel::rebuild()
{
    beginResetModel();
    ChannelSpecificSettings* channel = m_host->channelSettings();
    AudioRoutingSettings* routing = channel ? channel->audioRouting(m_encoderIndex) : nullptr;
    m_entries = routing ? routing->audioRoutingData() : TessarayAudioRoutingData();
    // Emitted after the copy is replaced, so a listener that reads sizeModel already gets the new
    // count.
    emit sizeChanged();
    endResetModel();
}

int EncoderAudioModel::rowCount(const QModelIndex& parent) const
{
    // Rounds up so that an odd last channel keeps a row: 5 entries give (5 + 1) / 2 = 3 rows, and
    // the right side of row 2 asks for entry 5, which channel() answers with null.
    return parent.isValid() ? 0 : int((m_entries.size() + 1) / 2);
}

QVariant EncoderAudioModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case AudioChannelModel::LeftChannelRole:
        return QVariant::fromValue(leftChannel(index.row()));
    case AudioChannelModel::RightChannelRole:
        return QVariant::fromValue(rightChannel(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> EncoderAudioModel::roleNames() const { return m_inputModel->roleNames(); }

AudioChannel* EncoderAudioModel::channel(int index) const
{
    if (index < 0 || size_t(index) >= m_entries.size())
        return nullptr;
    const TessarayAudioRoutingEntry& entry = m_entries[size_t(index)];
    return entry.source == AudioRoutingSource::Digital ? m_inputModel->channel(entry.value) : nullptr;
}

QString EncoderAudioModel::channelType(int index) const
{
    if (index < 0 || size_t(index) >= m_entries.size())
        return {};
    const TessarayAudioRoutingEntry& entry = m_entries[size_t(index)];
    switch (entry.source) {
    case AudioRoutingSource::Silent:
        return QStringLiteral("S");
    case AudioRoutingSource::ToneGenerator:
        return QStringLiteral("T");
    case AudioRoutingSource::Digital:
    case AudioRoutingSource::Analog:
        // The cast comes before the addition, which is then done as int: value 0 shows "1", and
        // 65535 shows "65536" instead of wrapping to 0.
        return QString::number(uint16_t(entry.value) + 1);
    default:
        return {};
    }
}
