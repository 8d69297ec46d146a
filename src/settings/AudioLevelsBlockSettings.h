#pragma once
// The block of one audio level meter of a channel's character output: the meter of the first
// encoder's audio (Master), of the second encoder's (Proxy) or of the played audio
// (Playback), fixed at construction. Besides the base values it holds the user's switch, the
// number of metered channels and their routing entries, which the channel keeps equal to its
// audio routing, and whether the owner shows playback.
//
// audioLevelsEnabled reads the switch as it takes effect: on only for the blocks of the mode
// the owner is in (the playback block in playback mode, the master and proxy blocks
// otherwise). The switch itself is what is copied and saved, so a save or a copy made while
// the channel plays does not turn the capture meters off.
//
// JSON form: the base keys, then "enabled" (false when absent). Legacy XML form: the base
// children and the attribute "enabled" on the block's own element. The channel count, the
// routing and the mode are not saved.

#include "buffers/TessarayAudioRoutingData.h"
#include "settings/BaseBlockSettings.h"

class AudioLevelsBlockSettings : public BaseBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool audioLevelsEnabled READ audioLevelsEnabled WRITE setEnabled NOTIFY settingsChanged)

public:
    enum Kind { Master = 0, Proxy = 1, Playback = 2 };

    AudioLevelsBlockSettings(Kind kind, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    // The user's switch, whatever the mode.
    bool switchedOn() const { return m_enabled; }
    bool audioLevelsEnabled() const;
    void setEnabled(bool enabled);
    int channelCount() const { return m_channelCount; }
    void setChannelCount(int count);
    const TessarayAudioRoutingData& routingData() const { return m_routingData; }
    // Always announced: the meters relabel their channels from it.
    void setRoutingData(const TessarayAudioRoutingData& routing);
    bool playbackMode() const { return m_playbackMode; }
    void setPlaybackMode(bool playback);

    // The base values, the switch, the channel count, the routing and the mode; not the kind.
    void assignFrom(const AudioLevelsBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        v.accessorAttribute("enabled", [this] { return m_enabled; }, [this](bool on) { setEnabled(on); }, false);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

signals:
    void settingsChanged();

private:
    Kind m_kind;
    bool m_enabled = true;
    int m_channelCount = 0;
    TessarayAudioRoutingData m_routingData;
    bool m_playbackMode = false;
};
