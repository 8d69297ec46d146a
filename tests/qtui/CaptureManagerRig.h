#pragma once
// A channel for the capture manager's tests: its project of two encoders, drives E: and F:
// whose roots are folders of a temporary folder and whose free space the test sets, a log that
// keeps its texts, the queue of units asked for a file name, and a record gang that counts the
// calls it gets.

#include "qtui/ui/models/ILogger.h"
#include "qtui/ui/models/LogEntry.h"
#include "qtui/ui/record/CaptureChannel.h"
#include "qtui/ui/record/RecordGang.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureRemote.h"

#include "capture/CaptureMgrImpl.h"
#include "capture/TessarayCaptureMgr.h"
#include "filter/TessarayAudioStats.h"
#include "input/GeneratorClock.h"
#include "settings/DriveList.h"
#include "settings/EncoderLayouts.h"
#include "settings/InsertModeSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SeekModeSettings.h"
#include "settings/WildcardSettings.h"

#include "../support/TempFolder.h"

#include <QStringList>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace capturemanagertest {

// E: at position 3 and F: at 4, each 100 GiB free unless a test says otherwise.
class FolderDrives : public DriveList {
public:
    FolderDrives()
    {
        for (const DrivePosition& p : drivePositions()) {
            const std::string root = m_folder / std::string(1, char(p.letter));
            std::filesystem::create_directories(root);
            DriveRecord record;
            record.rootPath = root;
            record.label = std::string("Media") + char(p.letter);
            record.totalFreeBytes = 100ull << 30;
            m_records[p.position] = record;
        }
    }
    std::vector<DrivePosition> drivePositions() const override { return {{3, 'E'}, {4, 'F'}}; }
    std::optional<DriveRecord> driveAt(DrivePosition position) const override
    {
        const auto found = m_records.find(position.position);
        if (found == m_records.end() || m_absent.count(position.position))
            return std::nullopt;
        return found->second;
    }
    int32_t driveLetterAt(DrivePosition position) const override
    {
        for (const DrivePosition& p : drivePositions())
            if (p.position == position.position)
                return p.letter;
        return 0;
    }
    DrivePosition drivePositionForPath(const std::string&) const override { return {}; }
    QObject* createDriveStatus(DrivePosition, QObject*) override { return nullptr; }
    void showDriveStatus(QObject*, DrivePosition) override {}

    void setFreeBytes(int32_t position, uint64_t bytes) { m_records[position].totalFreeBytes = bytes; }
    std::string root(int32_t position) const { return m_records.at(position).rootPath; }
    void setPresent(int32_t position, bool present)
    {
        if (present)
            m_absent.erase(position);
        else
            m_absent.insert(position);
    }

private:
    TempFolder m_folder;
    std::map<int32_t, DriveRecord> m_records;
    std::set<int32_t> m_absent;
};

class TextLog : public ILogger {
public:
    void log(const LogEntryPtr& entry) override { texts << entry->message(); }
    QStringList texts;
};

class TestChannel : public CaptureChannel {
public:
    TestChannel() : project("News", nullptr, genericEncoderLayout(2), 2, &drives) {}

    ProjectSettings* projectSettings() const override { return const_cast<ProjectSettings*>(&project); }
    ChannelSpecificSettings* channelSettings() const override { return project.channel(0); }
    InsertModeSettings* insertModeSettings() const override { return const_cast<InsertModeSettings*>(&insert); }
    SeekModeSettings* seekModeSettings() const override { return const_cast<SeekModeSettings*>(&seek); }
    const WildcardSettings* globalWildcards() const override { return &global; }
    std::string projectName() const override { return "News"; }
    int64_t projectId() const override { return 1; }
    DriveList* driveList() const override { return const_cast<FolderDrives*>(&drives); }
    ILogger* logger() const override { return const_cast<TextLog*>(&log); }
    QObject* channelObject() const override { return nullptr; }
    void askForFileName(CaptureUnit* unit) override { asked.push_back(unit); }
    CaptureRemote* remote() const override { return remoteControl; }
    std::string clipStartTimecode() const override { return clipStart; }
    TessarayAudioStats* audioStats() const override { return &stats; }

    FolderDrives drives;
    ProjectSettings project;
    InsertModeSettings insert;
    SeekModeSettings seek;
    WildcardSettings global;
    TextLog log;
    std::vector<CaptureUnit*> asked;
    CaptureRemote* remoteControl = nullptr;
    std::string clipStart;
    mutable TessarayAudioStats stats;
};

// A remote deck control that notes its calls: "insert", "insert preview", "range", "list N"
// (cued with N ranges) and "clear".
class NotingRemote : public CaptureRemote {
public:
    bool startInsert(bool previewOnly) override
    {
        calls.push_back(previewOnly ? "insert preview" : "insert");
        return true;
    }
    bool hasDeckControlMaster() const override { return true; }
    void inOutRecord(const TessarayEditList& list) override { calls.push_back("list " + std::to_string(list.size())); }
    void recordRange() override { calls.push_back("range"); }
    bool hasPendingEditList() const override { return true; }
    void clearPendingEditList() override { calls.push_back("clear"); }

    std::vector<std::string> calls;
};

class CountingGang : public RecordGang {
public:
    void setInsertInPoint(uint32_t) override {}
    void setInsertOutPoint(uint32_t) override {}
    void clearInsertInPoint() override {}
    void clearInsertOutPoint() override {}
    void setInPoint(uint32_t) override {}
    void setOutPoint(uint32_t) override {}
    void clearInPoint() override {}
    void clearOutPoint() override {}
    void setTcFromFile(bool) override {}

    bool prepareToRecord() override
    {
        note("prepareToRecord");
        return agrees;
    }
    void record(CaptureManager*) override { note("record"); }
    void stopRecord(CaptureManager*) override { note("stopRecord"); }
    void pauseRecord(CaptureManager*) override { note("pauseRecord"); }
    void resumeRecord(CaptureManager*) override { note("resumeRecord"); }
    void segmentBreak(CaptureManager*) override { note("segmentBreak"); }
    void apply() override { note("apply"); }
    void removeChannel(CaptureManager*) override { note("removeChannel"); }

    bool agrees = true;
    std::vector<std::string> calls;

private:
    void note(const char* call) { calls.emplace_back(call); }
};

// Whether the whole path has taken what the input gave it, so that the manual clock may let the
// next frame come: the generator waits for a time still ahead (it has handed over every frame
// that fell due), the channel's frame jobs have run, and the record thread and the encoders
// (the two a channel's units use here) have coded and written those frames. A clock that ran
// ahead of a slow (sanitized, loaded) machine would let frames pile up in front of the encoder
// and come to it in a burst that overflows its queue: the take would drop frames, and a dropped
// frame ends it. Read from the input on, so that a frame passing on is never missed.
inline bool pathTookEveryFrame(const CaptureManager& manager, const ManualGeneratorClock& clock)
{
    if (!clock.isAwaited())
        return false;
    auto& engine = static_cast<Capture::MgrImpl&>(*manager.engine());
    if (!engine.frameJobsDone())
        return false;
    size_t behind = engine.pendingRecordJobs();
    for (size_t index = 0; index < 2; ++index)
        behind += engine.getNumQueuedEnc(index) + engine.getNumQueuedWrite(index);
    return behind < 2;
}

// The frames of the running take, as the engine counts its elapsed time.
inline uint32_t elapsedFrames(const CaptureManager& manager)
{
    TessarayTimecode elapsed;
    manager.engine()->getElapsedTimecode(elapsed);
    return elapsed.toFrames();
}

} // namespace capturemanagertest
