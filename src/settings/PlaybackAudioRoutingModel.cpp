/*
 * Builds a fixed set of items and turns them into the routing list that routingData hands out.
 * Edits from QML, setValues, restore and reset all end in the items' setValue, whose signal is
 * passed on as settingsChanged. The number of source channels is kept apart from the values, so a
 * value that is silent now sounds again once enough sources exist.
 */
#include "settings/PlaybackAudioRoutingModel.h"

#include "settings/InputSettings.h"
#include "settings/NumberListText.h"
#include "settings/PlaybackAudioRoutingItem.h"
#include "settings/XmlNodes.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kSilent = 0;
constexpr int32_t kDigital = 3;

} // namespace

PlaybackAudioRoutingModel::PlaybackAudioRoutingModel(InputSettings* input, QObject* parent)
    : QAbstractListModel(parent)
{
    m_items.reserve(ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
        auto* item = new PlaybackAudioRoutingItem(this);
        item->setEnabled(true);
        item->setValue(i);
        m_items.push_back(item);
        // Connected after the item has its starting state, so building the routing emits no
        // settingsChanged.
        connect(item, &PlaybackAudioRoutingItem::valueChanged, this, &PlaybackAudioRoutingModel::settingsChanged);
    }
    if (input)
        connect(input, &InputSettings::activeAudioInputChanged, this, &PlaybackAudioRoutingModel::settingsChanged);
}

int PlaybackAudioRoutingModel::rowCount(const QModelIndex& parent) const
{
    // A list: its rows have no rows below them.
    return parent.isValid() ? 0 : int(m_items.size() / 2);
}

QVariant PlaybackAudioRoutingModel::data(const QModelIndex& index, int role) const
{
    return stereo_pairs::data(m_items, index.row(), role);
}

QHash<int, QByteArray> PlaybackAudioRoutingModel::roleNames() const { return stereo_pairs::roleNames(); }

void PlaybackAudioRoutingModel::setChannelCount(int count)
{
    if (m_channelCount == count)
        return;
    m_channelCount = count;
    emit settingsChanged();
}

TessarayAudioRoutingData PlaybackAudioRoutingModel::routingData() const
{
    TessarayAudioRoutingData routing;
    routing.reserve(m_items.size());
    for (const PlaybackAudioRoutingItem* item : m_items) {
        const int value = item->value();
        const bool carries = item->enabled() && value >= 0 && value < m_channelCount;
        // With 4 source channels, value 3 gives {3, 3} and value 5 gives {0, 5}: a silent entry
        // still takes its place, so entry i stays output channel i.
        routing.push_back({carries ? kDigital : kSilent, int32_t(uint16_t(value))});
    }
    return routing;
}

std::vector<int> PlaybackAudioRoutingModel::values() const
{
    std::vector<int> values;
    values.reserve(m_items.size());
    for (const PlaybackAudioRoutingItem* item : m_items)
        values.push_back(item->value());
    return values;
}

void PlaybackAudioRoutingModel::setValues(const std::vector<int>& values)
{
    beginResetModel();
    const size_t count = std::min(values.size(), m_items.size());
    // The items announce their changes one by one, so settingsChanged can come several times
    // within one reset.
    for (size_t i = 0; i < count; ++i)
        m_items[i]->setValue(values[i]);
    endResetModel();
}

void PlaybackAudioRoutingModel::restore()
{
    // The routing page backs up only the channels it shows but restores every channel that has
    // a clip loaded: a channel it never backed up keeps its values.
    if (m_backup.size() != m_items.size())
        return;
    // Unlike setValues this does no model reset: the rows and their items stay the same and just
    // the values move.
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setValue(m_backup[i]);
}

void PlaybackAudioRoutingModel::reset()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setValue(int(i));
}

void PlaybackAudioRoutingModel::makeBackUp()
{
    m_backup = values();
}

void PlaybackAudioRoutingModel::readXml(pugi::xml_node element)
{
    std::vector<int> numbers;
    // The numbers are applied only after the whole text has been read, so bad text cannot change
    // half of the routing.
    if (intVectorFromString(xmlTrimmedText(element), numbers))
        setValues(numbers);
}

void PlaybackAudioRoutingModel::writeXml(pugi::xml_node element) const
{
    element.text().set(intVectorToString(values()).c_str());
}
