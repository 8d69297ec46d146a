/*
 * Gathers the snap flag, the capture and playback timecode sources and the text and audio level
 * blocks in one object, and passes the blocks' signals on as a single settingsChanged. The
 * playback mode decides which of the two sources setTcSource changes, and the audio level blocks
 * are told of it too. Copying, reading and writing hand each block its own part, so this class
 * needs no knowledge of the values inside.
 */
#include "settings/CharacterOutputSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

#include <optional>

namespace {

// A source element naming a known source sets it. Any other leaves the source as it is: a
// code without a name could never be saved in the JSON form again.
void readSource(pugi::xml_node element, const char* name, TimecodeSource& source)
{
    if (const std::optional<int32_t> code = timecodeSourceNames.findByName(lowerCaseName(xmlText(xmlChild(element, name)))))
        source = TimecodeSource(*code);
}

} // namespace

// The blocks are QObject children of this object and are deleted with it. copyFrom and readXml
// fill these same blocks rather than replace them, so the connections made here stay in force.
CharacterOutputSettings::CharacterOutputSettings(QObject* parent)
    : QObject(parent), m_timecode(new TimecodeBlockSettings(this)), m_remTimecode(new RemTimecodeBlockSettings(this)),
      m_fileName(new FilenameBlockSettings(this)), m_gps(new GpsBlockSettings(this)),
      m_userText(new UserTextBlockSettings(this)),
      m_audioLevelsMaster(new AudioLevelsBlockSettings(AudioLevelsBlockSettings::Master, this)),
      m_audioLevelsProxy(new AudioLevelsBlockSettings(AudioLevelsBlockSettings::Proxy, this)),
      m_audioLevelsPlayback(new AudioLevelsBlockSettings(AudioLevelsBlockSettings::Playback, this))
{
    // A base value changed in a block travels from baseSettingsChanged to the block's
    // settingsChanged and from there to this object's. A further block needs a connection here as
    // well as its line in copyFrom, readXml and writeXml.
    connect(m_timecode, &TimecodeBlockSettings::settingsChanged, this, &CharacterOutputSettings::settingsChanged);
    connect(m_remTimecode, &RemTimecodeBlockSettings::settingsChanged, this,
            &CharacterOutputSettings::settingsChanged);
    connect(m_fileName, &FilenameBlockSettings::settingsChanged, this, &CharacterOutputSettings::settingsChanged);
    connect(m_gps, &GpsBlockSettings::settingsChanged, this, &CharacterOutputSettings::settingsChanged);
    connect(m_userText, &UserTextBlockSettings::settingsChanged, this, &CharacterOutputSettings::settingsChanged);
    for (AudioLevelsBlockSettings* meter : {m_audioLevelsMaster, m_audioLevelsProxy, m_audioLevelsPlayback})
        connect(meter, &AudioLevelsBlockSettings::settingsChanged, this, &CharacterOutputSettings::settingsChanged);
    connect(this, &CharacterOutputSettings::snapChanged, this, &CharacterOutputSettings::settingsChanged);
    connect(this, &CharacterOutputSettings::tcSourceChanged, this, &CharacterOutputSettings::settingsChanged);
    // A change of mode also changes which source is in use, so it is passed on as tcSourceChanged,
    // and the connection above turns that into settingsChanged. Connecting playbackModeChanged to
    // settingsChanged directly as well would announce one change twice.
    connect(this, &CharacterOutputSettings::playbackModeChanged, this, &CharacterOutputSettings::tcSourceChanged);
}

// A QObject cannot be copied, so the default construction first builds and connects a set of
// blocks of its own, and only values are then taken over. The new object does not get the other's
// parent.
CharacterOutputSettings::CharacterOutputSettings(const CharacterOutputSettings& other) : CharacterOutputSettings()
{
    copyFrom(other);
}

void CharacterOutputSettings::setSnap(bool snap)
{
    storeAndNotify(this, m_snap, snap, &CharacterOutputSettings::snapChanged);
}

void CharacterOutputSettings::setTcSource(TimecodeSource source)
{
    // Setting a source in playback mode leaves the capture source alone, so it is still there when
    // the mode is switched back.
    if (m_playbackMode)
        setPlaybackTcSource(source);
    else
        setCaptureTcSource(source);
}

void CharacterOutputSettings::setCaptureTcSource(TimecodeSource source)
{
    storeAndNotify(this, m_captureTcSource, source, &CharacterOutputSettings::tcSourceChanged);
}

void CharacterOutputSettings::setPlaybackTcSource(TimecodeSource source)
{
    storeAndNotify(this, m_playbackTcSource, source, &CharacterOutputSettings::tcSourceChanged);
}

void CharacterOutputSettings::setPlaybackMode(bool playback)
{
    // The meters get the mode first, so that whoever is called by playbackModeChanged finds them
    // already switched.
    for (AudioLevelsBlockSettings* meter : {m_audioLevelsMaster, m_audioLevelsProxy, m_audioLevelsPlayback})
        meter->setPlaybackMode(playback);
    storeAndNotify(this, m_playbackMode, playback, &CharacterOutputSettings::playbackModeChanged);
}

void CharacterOutputSettings::copyFrom(const CharacterOutputSettings& other)
{
    // Both sources are copied field by field. Going through setTcSource would reach only the one
    // that this object's mode selects.
    m_captureTcSource = other.m_captureTcSource;
    m_playbackTcSource = other.m_playbackTcSource;
    m_timecode->assignFrom(*other.m_timecode);
    m_remTimecode->assignFrom(*other.m_remTimecode);
    m_fileName->assignFrom(*other.m_fileName);
    m_gps->assignFrom(*other.m_gps);
    m_userText->assignFrom(*other.m_userText);
    m_audioLevelsMaster->assignFrom(*other.m_audioLevelsMaster);
    m_audioLevelsProxy->assignFrom(*other.m_audioLevelsProxy);
    m_audioLevelsPlayback->assignFrom(*other.m_audioLevelsPlayback);
}

void CharacterOutputSettings::copyFrom(CharacterOutputSettings* other)
{
    // A null pointer leaves this object unchanged.
    if (other)
        copyFrom(*other);
}

CharacterOutputSettings& CharacterOutputSettings::assignFrom(const CharacterOutputSettings& other)
{
    copyFrom(other);
    return *this;
}

void CharacterOutputSettings::readXml(pugi::xml_node element)
{
    setSnap(xmlEnabledAttribute(xmlChild(element, "snap")));
    // Each element fills its own field, whichever mode is on at the time of reading.
    readSource(element, "tc_source", m_captureTcSource);
    readSource(element, "playback_tc_source", m_playbackTcSource);
    m_timecode->readXml(xmlChild(element, "timecode"));
    m_remTimecode->readXml(xmlChild(element, "rem_timecode"));
    m_fileName->readXml(xmlChild(element, "file_name"));
    m_gps->readXml(xmlChild(element, "gps"));
    m_userText->readXml(xmlChild(element, "user_text"));
    m_audioLevelsMaster->readXml(xmlChild(element, "audio_levels_master"));
    m_audioLevelsProxy->readXml(xmlChild(element, "audio_levels_proxy"));
    m_audioLevelsPlayback->readXml(xmlChild(element, "audio_levels_playback"));
}

void CharacterOutputSettings::writeXml(pugi::xml_node element) const
{
    xmlAddEnabledAttribute(xmlAddChild(element, "snap"), m_snap);
    xmlAddTextChild(element, "tc_source", enumToName(m_captureTcSource, timecodeSourceNames));
    xmlAddTextChild(element, "playback_tc_source", enumToName(m_playbackTcSource, timecodeSourceNames));
    // Each block writes into an element of its own because inner names repeat outer ones: the
    // switch of the remaining timecode is a "rem_timecode" child inside the "rem_timecode"
    // element. The names used here must stay the same as those in readXml.
    m_timecode->writeXml(xmlAddChild(element, "timecode"));
    m_remTimecode->writeXml(xmlAddChild(element, "rem_timecode"));
    m_fileName->writeXml(xmlAddChild(element, "file_name"));
    m_gps->writeXml(xmlAddChild(element, "gps"));
    m_userText->writeXml(xmlAddChild(element, "user_text"));
    m_audioLevelsMaster->writeXml(xmlAddChild(element, "audio_levels_master"));
    m_audioLevelsProxy->writeXml(xmlAddChild(element, "audio_levels_proxy"));
    m_audioLevelsPlayback->writeXml(xmlAddChild(element, "audio_levels_playback"));
}
