#pragma once
// What a channel's capture manager needs of its channel: the settings it records with, the
// present drives, the channel's log, the channel object QML reaches through the units, and
// the file-name entry queue that asks the operator for a name when an encoder's template has
// none, its remote deck control and the level store its output fills. The channel implements it and outlives its capture
// manager.

#include <cstdint>
#include <string>

class CaptureRemote;
class CaptureUnit;
class ChannelSpecificSettings;
class DriveList;
class ILogger;
class InsertModeSettings;
class ProjectSettings;
class QObject;
class SeekModeSettings;
class TessarayAudioStats;
class WildcardSettings;

class CaptureChannel {
public:
    virtual ~CaptureChannel() = default;

    virtual ProjectSettings* projectSettings() const = 0;
    virtual ChannelSpecificSettings* channelSettings() const = 0;
    // The channel's insert-edit and seek-in-file points; either may be none.
    virtual InsertModeSettings* insertModeSettings() const = 0;
    virtual SeekModeSettings* seekModeSettings() const = 0;
    // The installation's global wildcards; may be none.
    virtual const WildcardSettings* globalWildcards() const = 0;
    // The project's name as the clip database knows it; empty when it has none.
    virtual std::string projectName() const = 0;
    virtual int64_t projectId() const = 0;
    virtual DriveList* driveList() const = 0;
    // May be none.
    virtual ILogger* logger() const = 0;
    // The channel as QML sees it.
    virtual QObject* channelObject() const = 0;
    // Queues `unit` for the operator to type a file name; the first queued unit opens the dialog.
    virtual void askForFileName(CaptureUnit* unit) = 0;
    // The channel's remote deck control; may be none.
    virtual CaptureRemote* remote() const = 0;
    // The start timecode, as text, of the clip the channel's playback holds; empty without one.
    virtual std::string clipStartTimecode() const = 0;
    // The audio levels of the channel's output; never none.
    virtual TessarayAudioStats* audioStats() const = 0;
};
