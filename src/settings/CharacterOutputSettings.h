#pragma once
// The character output of a channel: the blocks burnt into its pictures, in this order: the
// timecode block (with status and encoder name), the remaining timecode, the file name, the
// GPS position, the user's text and three audio level meters (master, proxy, playback). Each
// block has its place, size, font size and colours (BaseBlockSettings) and its own switches.
//
// The timecode block shows one of the frame's timecodes: the capture source while the channel
// records or shows its input, the playback source while it plays a file, as playbackMode says.
//
// This is the part the burn-in engines read; the settings pages and the project file add to
// it. copyFrom and assignFrom both copy the two timecode sources and every block's values from
// another object, but not the playback mode, which follows the state of the channel that owns
// the settings.

#include "buffers/TimecodeSource.h"
#include "settings/BaseBlockSettings.h"
#include "settings/MeterChannelSource.h"

#include <QObject>
#include <QString>

#include <vector>

class TimecodeBlockSettings : public BaseBlockSettings {
public:
    using BaseBlockSettings::BaseBlockSettings;
    bool statusEnabled = false;
    bool timecodeEnabled = true;
    bool encNameEnabled = false;
};

class RemTimecodeBlockSettings : public BaseBlockSettings {
public:
    using BaseBlockSettings::BaseBlockSettings;
    bool remTimecodeEnabled = false;
};

class FilenameBlockSettings : public BaseBlockSettings {
public:
    using BaseBlockSettings::BaseBlockSettings;
    bool fileNameEnabled = false;
};

class GpsBlockSettings : public BaseBlockSettings {
public:
    using BaseBlockSettings::BaseBlockSettings;
    bool gpsEnabled = false;
};

class UserTextBlockSettings : public BaseBlockSettings {
public:
    using BaseBlockSettings::BaseBlockSettings;
    bool textEnabled = false;
    QString text;
};

class AudioLevelsBlockSettings : public BaseBlockSettings {
public:
    enum Kind { Master = 0, Proxy = 1, Playback = 2 };
    explicit AudioLevelsBlockSettings(Kind blockKind)
        : BaseBlockSettings(QPointF(0, 0), 14)
        , kind(blockKind)
    {
    }
    bool audioLevelsEnabled = false;
    Kind kind;
    bool playbackMode = false;
    int channelCount = 0;
    std::vector<MeterChannelSource> channelSources;
};

class CharacterOutputSettings : public QObject {
public:
    CharacterOutputSettings();
    // A copy of every block (the QObject itself is new).
    CharacterOutputSettings(const CharacterOutputSettings& other);
    CharacterOutputSettings& operator=(const CharacterOutputSettings&) = delete;

    void copyFrom(const CharacterOutputSettings& other);
    void assignFrom(const CharacterOutputSettings& other) { copyFrom(other); }

    // The source the timecode block shows now.
    TimecodeSource tcSource() const { return playbackMode ? playbackTcSource : captureTcSource; }

    TimecodeSource captureTcSource = TimecodeSourceSdi;
    TimecodeSource playbackTcSource = TimecodeSourcePlayback;
    bool playbackMode = false;

    TimecodeBlockSettings timecode;
    RemTimecodeBlockSettings remTimecode;
    FilenameBlockSettings filename;
    GpsBlockSettings gps;
    UserTextBlockSettings userText;
    AudioLevelsBlockSettings masterAudioLevels{AudioLevelsBlockSettings::Master};
    AudioLevelsBlockSettings proxyAudioLevels{AudioLevelsBlockSettings::Proxy};
    AudioLevelsBlockSettings playbackAudioLevels{AudioLevelsBlockSettings::Playback};
};
