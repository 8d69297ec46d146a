#pragma once
// What a capture unit needs of the channel's record side: the settings it reads, the names and
// numbers its file names carry, the present drives, and the channel object QML reaches through
// the unit. The channel's capture manager provides it and outlives its units.

#include "buffers/TessarayAudioRoutingData.h"

#include <cstdint>
#include <optional>
#include <string>

class ChannelSpecificSettings;
class DriveList;
class ProjectSettings;
class QObject;
class WildcardSettings;

class CaptureUnitHost {
public:
    virtual ~CaptureUnitHost() = default;

    virtual ProjectSettings* projectSettings() const = 0;
    // The channel's entry of the project's per-channel settings; it relays its drives' low-space
    // notices.
    virtual ChannelSpecificSettings* channelSettings() const = 0;
    // The installation's global wildcards; may be none.
    virtual const WildcardSettings* globalWildcards() const = 0;
    // The project's name as the clip database knows it by the channel's project id; empty when
    // it has no row for it.
    virtual std::string projectName() const = 0;
    virtual int64_t projectId() const = 0;
    virtual int channelIndex() const = 0;
    virtual int userTakeNum() const = 0;
    virtual int rollNum() const = 0;
    // An insert or a seek-in-file recording writes into existing files: one drive, no segments.
    virtual bool insertOrSeekInFile() const = 0;
    // The insert's audio routing, while an insert is recorded.
    virtual std::optional<TessarayAudioRoutingData> insertRouting() const = 0;
    // The mode of the automation's timecode device (3: the device's own clock).
    virtual int32_t timecodeDeviceMode() const = 0;
    virtual DriveList* driveList() const = 0;
    // The channel as QML sees it.
    virtual QObject* channelObject() const = 0;
};
