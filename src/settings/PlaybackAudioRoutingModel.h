#pragma once
// The routing of the 16 output audio channels of a channel's video output: for each output
// channel, the source channel it carries or none. A channel owns two: the playout routing,
// whose sources are the loaded clip's audio channels, and the playthrough routing, whose
// sources are the input's. QML sees the 16 items as 8 stereo pairs (roles "leftChannel" and
// "rightChannel") and edits them directly; the playback and capture sides take the routing
// as a list through routingData.
//
// Any change that may alter that list (an item, the number of sources, the input's active audio
// input, or an explicit apply) is announced as settingsChanged. The routing page backs the
// values up before the user edits them and restores them on cancel.
//
// The values are kept only in the legacy project XML, as the 16 numbers of the text form
// "0,1,...,15".

#include "buffers/TessarayAudioRoutingData.h"
#include "settings/StereoPairRows.h"

#include <pugixml.hpp>

#include <QAbstractListModel>

#include <vector>

class InputSettings;
class PlaybackAudioRoutingItem;

class PlaybackAudioRoutingModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int ItemCount = 16;
    enum Roles { LeftChannelRole = stereo_pairs::LeftChannelRole, RightChannelRole = stereo_pairs::RightChannelRole };

    // Starts one to one (output channel i carries source i) with no sources. Without an input
    // (as QML makes it) the input's changes are not followed.
    explicit PlaybackAudioRoutingModel(InputSettings* input = nullptr, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int channelCount() const { return m_channelCount; }
    // The number of source channels there are; values from it upwards are silent.
    void setChannelCount(int count);

    // One entry per output channel: the digital source it carries, or silent when the item is
    // off the routing or its value names no source channel. The channel is the value as a
    // 16-bit number (off, -1, is 65535).
    TessarayAudioRoutingData routingData() const;
    std::vector<int> values() const;
    // Gives the first items the values in order; items past the given values keep theirs and
    // values past the 16th are ignored. Announced as a reset of the model.
    void setValues(const std::vector<int>& values);

    // The element's text is the text form of the values. A missing element, an empty one or one
    // whose text is not a list of numbers leaves the routing as it is.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

public slots:
    // Back to the values of the last backup; without a backup of all 16 values nothing changes.
    void restore();
    // The one-to-one routing.
    void reset();
    void makeBackUp();
    void apply() { emit settingsChanged(); }

signals:
    void settingsChanged();

private:
    std::vector<PlaybackAudioRoutingItem*> m_items;
    std::vector<int> m_backup;
    int m_channelCount = 0;
};
