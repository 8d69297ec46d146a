#pragma once
// The audio mapping of an insert edit into an existing recording: for each of the up to 32
// audio channels of the file being edited, whether the insert overwrites it and from which
// source (an input channel, a test tone or silence). Each file channel is one item that QML edits
// through its properties; the model shows the items as 16 stereo pairs (roles "leftChannel" and
// "rightChannel"). Its rows never change, so it sends no item-model notifications: QML follows
// the items' own change signals.
//
// The model's own dataChanged() (no arguments, apart from the item model's signal of that name)
// means the mapping was changed and accepted; QML emits it through apply(), the insert-mode
// settings after they load a routing list or track flags. Nothing else here emits it.
// The type keeps the name "InesertAudioRoutingModel" that the pages and the settings use.
// GUI thread only.

#include "buffers/TessarayAudioRoutingData.h"
#include "settings/StereoPairRows.h"

#include <QAbstractListModel>
#include <QObject>

#include <cstdint>
#include <vector>

class InsertAudioRoutingItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(uint channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(uint index READ index CONSTANT)
    Q_PROPERTY(int type READ type WRITE setType NOTIFY typeChanged)

public:
    // Carries input channel `index`, selected, not enabled (the file has no such channel yet).
    InsertAudioRoutingItem(uint32_t index, QObject* parent);

    // The file has this channel.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The insert overwrites this file channel; false keeps the file's own audio.
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // The input channel (from 0) for a digital source, the frequency in hertz for a tone, 0 for silence.
    uint32_t channel() const { return m_channel; }
    void setChannel(uint32_t channel);
    uint32_t index() const { return m_index; }
    // A value of InesertAudioRoutingModel::Source other than File.
    int type() const { return m_type; }
    void setType(int type);

signals:
    void enabledChanged();
    void selectedChanged();
    void channelChanged();
    void typeChanged();

private:
    const uint32_t m_index;
    bool m_enabled = false;
    bool m_selected = true;
    uint32_t m_channel;
    int m_type;
};

class InesertAudioRoutingModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The source numbers of an audio routing entry; File marks a file channel the insert keeps
    // and is never an item's type.
    enum Source { Digital = 3, File = 2, Silent = 0, ToneGenerator = 1 };
    Q_ENUM(Source)
    enum Roles { LeftChannelRole = stereo_pairs::LeftChannelRole, RightChannelRole = stereo_pairs::RightChannelRole };
    static constexpr uint32_t ItemCount = 32;

    explicit InesertAudioRoutingModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    InsertAudioRoutingItem* item(uint32_t index) const { return m_items[index]; }
    // Sizes the mapping for a new clip: each file channel is overwritten by the input channel of
    // the same number, silence past the input's channels; the channels the file lacks are off.
    // Nothing happens when both counts are the ones already given.
    void setChannelCounts(uint32_t fileChannels, int inputChannels);
    // One entry per file channel: its source when selected, else File, with the item's channel.
    TessarayAudioRoutingData routingData() const;
    // Loads up to 32 entries into the first items (a File entry deselects its channel and keeps
    // its type); the rest are off. The channel counts stay.
    void setRoutingData(const TessarayAudioRoutingData& routing);
    // Whether each file channel is overwritten, in channel order.
    std::vector<bool> armedTracks() const;
    // Selects the first channels by the flags (at most 32) and deselects all the others.
    void setArmedTracks(const std::vector<bool>& flags);

public slots:
    int channelCount() const { return int(m_channelCount); }
    void apply() { emit dataChanged(); }
    int size() const { return int(ItemCount); }

signals:
    void dataChanged();

private:
    void setActive(InsertAudioRoutingItem& item, int type);
    void setOff(InsertAudioRoutingItem& item);

    std::vector<InsertAudioRoutingItem*> m_items;
    uint32_t m_channelCount = 0;
    int m_inputChannelCount = 0;
};
