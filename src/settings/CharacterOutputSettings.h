#pragma once
// The character output of a channel: the blocks burnt into its pictures, in this order: the
// timecode block (with status and encoder name), the remaining timecode, the file name, the
// GPS position, the user's text and three audio level meters (master, proxy, playback). Each
// block has its place, size, font size and colours (BaseBlockSettings) and its own switches.
//
// This is the part the burn-in engines read; the settings pages and the project file add to
// it. copyFrom and assignFrom both copy every block's values from another object.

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

    TimecodeBlockSettings timecode;
    RemTimecodeBlockSettings remTimecode;
    FilenameBlockSettings filename;
    GpsBlockSettings gps;
    UserTextBlockSettings userText;
    AudioLevelsBlockSettings masterAudioLevels{AudioLevelsBlockSettings::Master};
    AudioLevelsBlockSettings proxyAudioLevels{AudioLevelsBlockSettings::Proxy};
    AudioLevelsBlockSettings playbackAudioLevels{AudioLevelsBlockSettings::Playback};
};
