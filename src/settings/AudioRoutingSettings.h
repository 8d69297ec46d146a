#pragma once
// The audio page of one encoder of a channel: which source feeds each recorded track (the
// routing list), and each track's fader level, delay and label. The routing list is kept per
// kind of audio input, so that switching the input and back brings back the routing last set
// for it; only the list of the active input is visible. The channel's settings tell the object
// the active audio input and the encoder's wrapper and codec, which decide how many tracks a
// recording may have.
//
// JSON form (inside the channel's settings), each key read through the property's setter:
//   {"audioRoutingData": [["digital", 0], ...], "audioChannelLevels": [0, -6.5, ...],
//    "audioChannelDelays": [0, 40, ...], "audioLabels": [{"short", "full"}, ...],
//    "audioFrequencyModel": {"currentBitDepth": 24}}
// A file without "audioFrequencyModel" keeps the current choice.

#include "settings/AudioFrequencyModel.h"
#include "settings/AudioLabelsXml.h"
#include "settings/AudioValueJson.h"
#include "settings/JsonAttributes.h"
#include "utils/MediaCodes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

#include <map>

// Whether an encoder writing `wrapper` with `codec` can record `count` audio tracks: QuickTime
// with H.264 at most 8, MP4 at most 2, QuickTime with WAV files at least 1, the delivery MXF 4
// or 16, the stereo-and-5.1 QuickTime exactly 8, stereo OP1a an even count; others any count.
bool isValidNumAudioChannels(TessarayWrapper wrapper, TessarayCodec codec, int count);

class AudioRoutingSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString numAudioChannelsToWrite READ numAudioChannelsToWrite NOTIFY audioRoutingDataChanged)
    Q_PROPERTY(TessarayAudioRoutingData audioRoutingData READ audioRoutingDataCopy WRITE setAudioRoutingData NOTIFY
                   audioRoutingDataChanged)
    Q_PROPERTY(TessarayAudioLevels audioChannelLevels READ audioChannelLevels WRITE setAudioChannelLevels NOTIFY
                   audioChannelLevelsChanged)
    Q_PROPERTY(TessarayAudioDelays audioChannelDelays READ audioChannelDelays WRITE setAudioChannelDelays NOTIFY
                   audioChannelDelaysChanged)
    Q_PROPERTY(bool emptyDelays READ emptyDelays NOTIFY audioChannelDelaysChanged)
    Q_PROPERTY(AudioLabelList audioLabels READ audioLabels WRITE setAudioLabels NOTIFY audioLabelsChanged)
    Q_PROPERTY(AudioFrequencyModel* audioFrequencyModel READ audioFrequencyModel CONSTANT)

public:
    static constexpr int TrackCount = 32;

    // Starts with audio input "off" and no wrapper; the channel's settings pass the real ones.
    explicit AudioRoutingSettings(QObject* parent = nullptr);

    // The active routing list; asking for a list that does not exist yet makes it, empty.
    TessarayAudioRoutingData& audioRoutingData() { return audioRoutingDataFor(m_audioInput); }
    TessarayAudioRoutingData& audioRoutingDataFor(TessarayAudioInput input) { return m_routing[input]; }
    TessarayAudioRoutingData audioRoutingDataCopy() { return audioRoutingData(); }
    // Stores the list for the active input, silencing digital entries the input cannot
    // deliver, and announces it (also when it did not change).
    void setAudioRoutingData(const TessarayAudioRoutingData& routing);
    // "8 ch", or "off" for an empty list.
    QString numAudioChannelsToWrite() { return QString::fromStdString(channelCountToText()); }
    Q_INVOKABLE int numAudioChannelsToWriteInt() { return int(audioRoutingData().size()); }
    // The active list cut or lengthened to `count` tracks, a new track taking the input channel
    // of its own number (silence past the input's channels), and announced; false, with nothing
    // changed, for a count the encoder cannot record.
    Q_INVOKABLE bool setNumAudioChannelsToWrite(int count);

    const TessarayAudioLevels& audioChannelLevels() const { return m_levels; }
    // Kept at 32 entries: extra ones are dropped, missing ones are 0 (unity). Always announced.
    void setAudioChannelLevels(const TessarayAudioLevels& levels);
    const TessarayAudioDelays& audioChannelDelays() const { return m_delays; }
    void setAudioChannelDelays(const TessarayAudioDelays& delays);
    bool emptyDelays() const { return m_delays == TessarayAudioDelays(TrackCount, 0); }
    const AudioLabelList& audioLabels() const { return m_labels; }
    // Any number of labels; always announced. A project file's labels past the 32 tracks are
    // dropped at load.
    void setAudioLabels(const AudioLabelList& labels);

    TessarayAudioInput audioInput() const { return m_audioInput; }
    // The sample-rate and bit-depth choice; not taken by copyFrom.
    AudioFrequencyModel* audioFrequencyModel() const { return m_frequencyModel; }

    // Takes every input's routing list, the levels, delays and labels of `other`.
    void copyFrom(const AudioRoutingSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("audioRoutingData", audioRoutingData());
        v.propertyAttribute("audioChannelLevels", m_levels);
        v.rangedPropertyAttribute("audioChannelDelays", m_delays, 0, kMaxAudioDelayMs);
        v.listPropertyAttribute("audioLabels", m_labels, TrackCount);
        v.attribute("audioFrequencyModel", m_frequencyModel, QJsonObject());
    }

    // The legacy form: the children "routing", "levels", "delays", "audio_labels" and
    // "audio_bit_depth" of the encoder's "audio" element. Each child is read on its own; one
    // that cannot be read whole leaves its value as it was.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element);

public slots:
    // The facts the track count follows; each call fits the active list to them again.
    void setAudioInput(TessarayAudioInput input);
    void setEncoderFormat(TessarayWrapper wrapper, TessarayCodec codec);
    // Makes the active list fit the input and the encoder (Algorithms of the audio page):
    // a new input starts with two digital tracks; a count the encoder cannot record is cut
    // from the end; some wrappers then need fixed tracks added.
    void initAudioRoutingData();
    void initAudioChannelLevels();
    void initAudioChannelDelays();
    void initAudioLabels();

signals:
    void settingsChanged();
    void audioRoutingDataChanged();
    void audioChannelLevelsChanged();
    void audioChannelDelaysChanged();
    void audioLabelsChanged();

private:
    std::string channelCountToText();
    // The encoder's wrapper and codec can record `count` tracks, and the page has that many.
    bool recordable(size_t count) const;

    std::map<TessarayAudioInput, TessarayAudioRoutingData> m_routing;
    TessarayAudioLevels m_levels;
    TessarayAudioDelays m_delays;
    AudioLabelList m_labels;
    AudioFrequencyModel* m_frequencyModel;
    TessarayAudioInput m_audioInput = 0;
    TessarayWrapper m_wrapper = -1;
    TessarayCodec m_codec = -1;
};
