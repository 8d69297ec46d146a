#pragma once
// The character output of a channel: the eight blocks drawn over the pictures it sends to its
// video output, made with the object and never replaced, in this order: the timecode block
// (with status, captions and encoder name), the remaining timecode, the file name, the GPS
// position, the user's text and three audio level meters (master, proxy, playback); whether
// the set-up view snaps dragged blocks to a grid; and the timecode source the timecode block
// shows, one while the channel records or shows its input and one while it plays a file, as
// playbackMode says.
//
// Every change of a block or of the object's own values is announced as settingsChanged; a
// change of mode also as tcSourceChanged, since it changes the source shown.
//
// copyFrom and assignFrom copy the two timecode sources (silently) and every block's values
// from another object, but neither snap nor the playback mode, which follows the state of the
// channel that owns the settings. A copy is a new object filled with copyFrom.
//
// JSON form {"snap", "captureTcSource", "playbackTcSource", then one object per block under
// "timecode", "remTimecode", "fileName", "gps", "userText", "audioLevelsMaster",
// "audioLevelsProxy"}; every block object must be present. The playback meter is not in it.
// The legacy XML form is the channel's "character_output" element, which holds all eight.

#include "settings/AudioLevelsBlockSettings.h"
#include "settings/CharacterOutputBlocks.h"
#include "settings/EnumNameTables.h"
#include "settings/JsonAttributes.h"
#include "settings/JsonCodeSetter.h"
#include "settings/TimecodeSourceMetaType.h"

#include <pugixml.hpp>

#include <QObject>

class CharacterOutputSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool snap READ snap WRITE setSnap NOTIFY snapChanged)
    Q_PROPERTY(TimecodeSource tcSource READ tcSource WRITE setTcSource NOTIFY tcSourceChanged)

public:
    explicit CharacterOutputSettings(QObject* parent = nullptr);
    // A new object (in capture mode, without a parent) holding copyFrom(other).
    CharacterOutputSettings(const CharacterOutputSettings& other);
    CharacterOutputSettings& operator=(const CharacterOutputSettings&) = delete;

    bool snap() const { return m_snap; }
    void setSnap(bool snap);
    // The source the timecode block shows now; writing it changes that one only.
    TimecodeSource tcSource() const { return m_playbackMode ? m_playbackTcSource : m_captureTcSource; }
    void setTcSource(TimecodeSource source);
    // Both announced as tcSourceChanged, also while the other one is shown.
    TimecodeSource captureTcSource() const { return m_captureTcSource; }
    void setCaptureTcSource(TimecodeSource source);
    TimecodeSource playbackTcSource() const { return m_playbackTcSource; }
    void setPlaybackTcSource(TimecodeSource source);
    bool playbackMode() const { return m_playbackMode; }
    // Tells the three meters first, then stores and announces the mode.
    void setPlaybackMode(bool playback);

    void copyFrom(const CharacterOutputSettings& other);
    CharacterOutputSettings& assignFrom(const CharacterOutputSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        v.accessorAttribute("snap", [this] { return m_snap; }, [this](bool on) { setSnap(on); }, false);
        v.optionalAttribute("captureTcSource",
                            codeThroughSetter([this] { return m_captureTcSource; },
                                              [this](int32_t code) { setCaptureTcSource(TimecodeSource(code)); },
                                              timecodeSourceNames));
        v.optionalAttribute("playbackTcSource",
                            codeThroughSetter([this] { return m_playbackTcSource; },
                                              [this](int32_t code) { setPlaybackTcSource(TimecodeSource(code)); },
                                              timecodeSourceNames));
        v.attribute("timecode", m_timecode, QJsonValue());
        v.attribute("remTimecode", m_remTimecode, QJsonValue());
        v.attribute("fileName", m_fileName, QJsonValue());
        v.attribute("gps", m_gps, QJsonValue());
        v.attribute("userText", m_userText, QJsonValue());
        v.attribute("audioLevelsMaster", m_audioLevelsMaster, QJsonValue());
        v.attribute("audioLevelsProxy", m_audioLevelsProxy, QJsonValue());
    }

    // A missing child element, or a source name that is not known, leaves a source as it is;
    // a missing block element resets the block to its construction values with its switches off.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

public slots:
    void copyFrom(CharacterOutputSettings* other);
    TimecodeBlockSettings* timecode() const { return m_timecode; }
    RemTimecodeBlockSettings* remTimecode() const { return m_remTimecode; }
    FilenameBlockSettings* fileName() const { return m_fileName; }
    GpsBlockSettings* gps() const { return m_gps; }
    UserTextBlockSettings* userText() const { return m_userText; }
    AudioLevelsBlockSettings* audioLevelsMaster() const { return m_audioLevelsMaster; }
    AudioLevelsBlockSettings* audioLevelsProxy() const { return m_audioLevelsProxy; }
    AudioLevelsBlockSettings* audioLevelsPlayback() const { return m_audioLevelsPlayback; }

signals:
    void settingsChanged();
    void snapChanged();
    void tcSourceChanged();
    void playbackModeChanged();

private:
    // Children of this object, in the order they are made.
    TimecodeBlockSettings* m_timecode;
    RemTimecodeBlockSettings* m_remTimecode;
    FilenameBlockSettings* m_fileName;
    GpsBlockSettings* m_gps;
    UserTextBlockSettings* m_userText;
    AudioLevelsBlockSettings* m_audioLevelsMaster;
    AudioLevelsBlockSettings* m_audioLevelsProxy;
    AudioLevelsBlockSettings* m_audioLevelsPlayback;
    bool m_snap = false;
    TimecodeSource m_captureTcSource = TimecodeSourceSdi;
    TimecodeSource m_playbackTcSource = TimecodeSourcePlayback;
    bool m_playbackMode = false;
};
