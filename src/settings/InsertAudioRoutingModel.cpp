/*
 * Keeps a fixed set of per-channel routing items, shown to the view as stereo pairs, and converts
 * them to and from the routing list and the armed-track flags. setChannelCounts decides how many
 * items are exported and resets them all when a count changes, so it belongs before setRoutingData
 * and setArmedTracks, which leave the count alone. Item setters signal only real changes.
 */
#include "settings/InsertAudioRoutingModel.h"

#include <algorithm>

namespace {

// Stores `value` and announces it only when it differs.
template <typename T, typename Signal>
void store(InsertAudioRoutingItem& item, T& field, T value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    emit(item.*changed)();
}

} // namespace

InsertAudioRoutingItem::InsertAudioRoutingItem(uint32_t index, QObject* parent)
    : QObject(parent), m_index(index), m_channel(index), m_type(InesertAudioRoutingModel::Digital)
{
}

void InsertAudioRoutingItem::setEnabled(bool enabled)
{
    store(*this, m_enabled, enabled, &InsertAudioRoutingItem::enabledChanged);
}

void InsertAudioRoutingItem::setSelected(bool selected)
{
    store(*this, m_selected, selected, &InsertAudioRoutingItem::selectedChanged);
}

void InsertAudioRoutingItem::setChannel(uint32_t channel)
{
    store(*this, m_channel, channel, &InsertAudioRoutingItem::channelChanged);
}

void InsertAudioRoutingItem::setType(int type) { store(*this, m_type, type, &InsertAudioRoutingItem::typeChanged); }

// The items are created once and have the model as QObject parent, which deletes them.
InesertAudioRoutingModel::InesertAudioRoutingModel(QObject* parent) : QAbstractListModel(parent)
{
    m_items.reserve(ItemCount);
    for (uint32_t i = 0; i < ItemCount; ++i)
        m_items.push_back(new InsertAudioRoutingItem(i, this));
}

// Two neighbouring items share a row, so 16 items would make 8 rows.
int InesertAudioRoutingModel::rowCount(const QModelIndex& parent) const
{
    // A list: its rows have no rows below them.
    return parent.isValid() ? 0 : int(m_items.size() / 2);
}

QVariant InesertAudioRoutingModel::data(const QModelIndex& index, int role) const
{
    return stereo_pairs::data(m_items, index.row(), role);
}

QHash<int, QByteArray> InesertAudioRoutingModel::roleNames() const { return stereo_pairs::roleNames(); }

void InesertAudioRoutingModel::setActive(InsertAudioRoutingItem& item, int type)
{
    item.setChannel(item.index());
    item.setSelected(true);
    item.setEnabled(true);
    item.setType(type);
}

// An unused item returns to its own channel and Digital but stays selected; only the enabled flag
// marks it as off.
void InesertAudioRoutingModel::setOff(InsertAudioRoutingItem& item)
{
    item.setChannel(item.index());
    item.setSelected(true);
    item.setEnabled(false);
    item.setType(Digital);
}

// Equal counts return early, which keeps routing edits that the loop would reset.
void InesertAudioRoutingModel::setChannelCounts(uint32_t fileChannels, int inputChannels)
{
    if (fileChannels == m_channelCount && inputChannels == m_inputChannelCount)
        return;
    m_inputChannelCount = inputChannels;
    // The clamp keeps later loops up to m_channelCount inside m_items.
    m_channelCount = std::min(fileChannels, ItemCount);
    // With 8 file and 2 input channels, items 0 and 1 become Digital, 2 to 7 Silent and the rest
    // off. The 64-bit comparison makes a negative input count give Silent throughout, where an
    // unsigned one would wrap.
    for (InsertAudioRoutingItem* item : m_items) {
        if (item->index() >= m_channelCount)
            setOff(*item);
        else
            setActive(*item, int64_t(item->index()) < inputChannels ? Digital : Silent);
    }
}

TessarayAudioRoutingData InesertAudioRoutingModel::routingData() const
{
    TessarayAudioRoutingData routing;
    routing.reserve(m_channelCount);
    for (uint32_t i = 0; i < m_channelCount; ++i) {
        const InsertAudioRoutingItem& item = *m_items[i];
        // An unselected item is exported as File whatever its type. The channel is cut to 16 bits:
        // 65537 becomes 1.
        routing.push_back({item.selected() ? item.type() : int32_t(File), int32_t(uint16_t(item.channel()))});
    }
    return routing;
}

void InesertAudioRoutingModel::setRoutingData(const TessarayAudioRoutingData& routing)
{
    const size_t count = std::min<size_t>(routing.size(), ItemCount);
    for (size_t j = 0; j < ItemCount; ++j) {
        InsertAudioRoutingItem& item = *m_items[j];
        if (j >= count) {
            setOff(item);
            continue;
        }
        const TessarayAudioRoutingEntry& entry = routing[j];
        item.setEnabled(true);
        // File only clears the selection. The item's earlier type remains and is exported again
        // once it is re-selected.
        if (entry.source == File) {
            item.setSelected(false);
        } else {
            item.setSelected(true);
            item.setType(entry.source);
        }
        item.setChannel(uint32_t(entry.value));
    }
}

std::vector<bool> InesertAudioRoutingModel::armedTracks() const
{
    std::vector<bool> flags;
    flags.reserve(m_channelCount);
    for (uint32_t i = 0; i < m_channelCount; ++i)
        flags.push_back(m_items[i]->selected());
    return flags;
}

// Items without a flag are deselected, also those past m_channelCount; the size test comes first
// to keep the index in range.
void InesertAudioRoutingModel::setArmedTracks(const std::vector<bool>& flags)
{
    for (size_t j = 0; j < ItemCount; ++j)
        m_items[j]->setSelected(j < flags.size() && flags[j]);
}
