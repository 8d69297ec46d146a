/*
 * Serves a fixed list of rows and keeps the current index beside it. rowCount is the gate: when
 * the choice is not offered it returns 0, and data, currentBitDepth and setCurrentBitDepth then
 * find no row. Index changes and row refreshes both end in settingsChanged.
 */
#include "settings/AudioFrequencyModel.h"

#include <atomic>
#include <iterator>

namespace {

// One row per bit depth, both at 48 kHz.
constexpr int kBitDepths[] = {24, 16};
constexpr int kRowCount = int(std::size(kBitDepths));

// Shared by all models; changing it emits nothing, so views learn of it through reinit.
std::atomic<bool> choicesOffered{true};

QString frequencyLabel(int index) { return QLatin1String(index > 1 ? "96kHz" : "48kHz"); }

} // namespace

void AudioFrequencyModel::setChoicesOffered(bool offered) { choicesOffered = offered; }

AudioFrequencyModel::AudioFrequencyModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &AudioFrequencyModel::currentChanged, this, &AudioFrequencyModel::settingsChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, &AudioFrequencyModel::settingsChanged);
}

void AudioFrequencyModel::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    emit currentChanged();
}

int AudioFrequencyModel::currentBitDepth() const
{
    return m_current >= 0 && m_current < rowCount() ? kBitDepths[m_current] : 0;
}

void AudioFrequencyModel::setCurrentBitDepth(int bitDepth)
{
    for (int row = 0; row < rowCount(); ++row) {
        if (kBitDepths[row] == bitDepth) {
            setCurrent(row);
            return;
        }
    }
}

int AudioFrequencyModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() || !choicesOffered ? 0 : kRowCount;
}

QVariant AudioFrequencyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    switch (role) {
    case FrequencyRole:
        return frequencyLabel(index.row());
    case BitDepthRole:
        return kBitDepths[index.row()];
    default:
        return {};
    }
}

QHash<int, QByteArray> AudioFrequencyModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{FrequencyRole, "frequency"}, {BitDepthRole, "bitDepth"}};
    return names;
}

QString AudioFrequencyModel::currentFrequency() const { return frequencyLabel(m_current); }

void AudioFrequencyModel::reinit()
{
    // Through the constructor's connection this also emits settingsChanged, even when the index
    // stays.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    // With no rows offered, index 1 falls back to 0, while index 0 stays without a signal.
    if (m_current >= rowCount() && m_current != 0) {
        m_current = 0;
        emit currentChanged();
    }
}
