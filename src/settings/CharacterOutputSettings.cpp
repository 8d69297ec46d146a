#include "settings/CharacterOutputSettings.h"

namespace {

void copyBlock(BaseBlockSettings& to, const BaseBlockSettings& from)
{
    to.setX(from.x());
    to.setY(from.y());
    to.setWidth(from.width());
    to.setHeight(from.height());
    to.setFontSize(from.fontSize());
    to.setTextColor(from.textColor());
    to.setBackColor(from.backColor());
}

void copyMeter(AudioLevelsBlockSettings& to, const AudioLevelsBlockSettings& from)
{
    copyBlock(to, from);
    to.audioLevelsEnabled = from.audioLevelsEnabled;
    to.playbackMode = from.playbackMode;
    to.channelCount = from.channelCount;
    to.channelSources = from.channelSources;
}

} // namespace

CharacterOutputSettings::CharacterOutputSettings()
    : timecode(QPointF(0, 0), 20)
    , remTimecode(QPointF(0, 0), 20)
    , filename(QPointF(0, 0), 20)
    , gps(QPointF(0, 0), 20)
    , userText(QPointF(0, 0), 20)
{
}

CharacterOutputSettings::CharacterOutputSettings(const CharacterOutputSettings& other)
    : CharacterOutputSettings()
{
    copyFrom(other);
}

void CharacterOutputSettings::copyFrom(const CharacterOutputSettings& other)
{
    captureTcSource = other.captureTcSource;
    playbackTcSource = other.playbackTcSource;
    copyBlock(timecode, other.timecode);
    timecode.statusEnabled = other.timecode.statusEnabled;
    timecode.timecodeEnabled = other.timecode.timecodeEnabled;
    timecode.encNameEnabled = other.timecode.encNameEnabled;
    copyBlock(remTimecode, other.remTimecode);
    remTimecode.remTimecodeEnabled = other.remTimecode.remTimecodeEnabled;
    copyBlock(filename, other.filename);
    filename.fileNameEnabled = other.filename.fileNameEnabled;
    copyBlock(gps, other.gps);
    gps.gpsEnabled = other.gps.gpsEnabled;
    copyBlock(userText, other.userText);
    userText.textEnabled = other.userText.textEnabled;
    userText.text = other.userText.text;
    copyMeter(masterAudioLevels, other.masterAudioLevels);
    copyMeter(proxyAudioLevels, other.proxyAudioLevels);
    copyMeter(playbackAudioLevels, other.playbackAudioLevels);
}
