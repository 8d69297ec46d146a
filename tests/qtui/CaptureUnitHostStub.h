#pragma once
// A capture unit's surroundings for the interface tests: three lettered drives and a host with
// a two-encoder project "News" on them, and the card and engine a unit is built over.

#include "qtui/ui/record/CaptureUnitHost.h"

#include "capture/TessarayCaptureMgr.h"
#include "output/NullOutputMgr.h"
#include "settings/DriveList.h"
#include "settings/ProjectSettings.h"
#include "settings/WildcardSettings.h"
#include "../settings/SdiCard.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Drives E: at position 3, F: at 4 and D: at 5.
class LetteredDrives : public DriveList {
public:
    std::vector<DrivePosition> drivePositions() const override { return {{3, 'E'}, {4, 'F'}, {5, 'D'}}; }
    std::optional<DriveRecord> driveAt(DrivePosition position) const override
    {
        const int32_t letter = driveLetterAt(position);
        if (!letter)
            return std::nullopt;
        DriveRecord record;
        record.rootPath = std::string(1, char(letter)) + ":\\";
        return record;
    }
    int32_t driveLetterAt(DrivePosition position) const override
    {
        for (const DrivePosition& p : drivePositions())
            if (p.position == position.position)
                return p.letter;
        return 0;
    }
    DrivePosition drivePositionForPath(const std::string& path) const override
    {
        for (const DrivePosition& p : drivePositions())
            if (path.size() > 2 && path[1] == ':' && path[0] == char(p.letter))
                return p;
        return {};
    }
    QObject* createDriveStatus(DrivePosition, QObject*) override { return nullptr; }
    void showDriveStatus(QObject*, DrivePosition) override {}
};

class Host : public CaptureUnitHost {
public:
    explicit Host(DriveList* drives) : project("News", nullptr, genericEncoderLayout(2), 2, drives), m_drives(drives)
    {
    }
    ProjectSettings* projectSettings() const override { return const_cast<ProjectSettings*>(&project); }
    ChannelSpecificSettings* channelSettings() const override { return project.channel(0); }
    const WildcardSettings* globalWildcards() const override { return &global; }
    std::string projectName() const override { return name; }
    int64_t projectId() const override { return 12; }
    int channelIndex() const override { return 0; }
    int userTakeNum() const override { return 4; }
    int rollNum() const override { return 1; }
    bool insertOrSeekInFile() const override { return insertMode; }
    std::optional<TessarayAudioRoutingData> insertRouting() const override { return std::nullopt; }
    int32_t timecodeDeviceMode() const override { return 0; }
    DriveList* driveList() const override { return m_drives; }
    QObject* channelObject() const override { return nullptr; }

    ProjectSettings project;
    WildcardSettings global;
    std::string name = "News";
    bool insertMode = false;

private:
    DriveList* m_drives;
};

// Everything a capture unit is built over: a card, the lettered drives, the host and a capture
// engine playing into no output.
struct CaptureUnitSurroundings {
    SdiCard card;
    LetteredDrives drives;
    Host host{&drives};
    NullOutputMgr output{0};
    std::shared_ptr<TessarayCaptureMgr> engine = createCaptureMgr(0, &output);
};
