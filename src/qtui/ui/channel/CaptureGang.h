#pragma once
// The record gang (QML: ui.captureGang): one record, stop, pause, resume or segment-break press
// acts on every member channel, and an edit point set on one member is set on every member that
// shows its input. Members are kept in ascending channel number; the gang holds them without
// owning them, and a member's capture manager knows its gang (CaptureManager::setGang, which
// also keeps the membership in prefs.ini).
//
// Normally a command reaches the members at once, in member order. Staggered, the record-side
// commands reach them one after another, staggerDuration seconds apart, through a StaggeredRun:
// the channel pressed first, then the higher channels, then the lower ones; a staggered record
// first puts every loaded member into record-wait at once. The preparation before a take, the
// edit points and apply are never staggered. GUI thread only.

#include "qtui/ui/channel/GangMembers.h"
#include "qtui/ui/channel/StaggerTimer.h"
#include "qtui/ui/record/RecordGang.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CaptureManager;
class ChannelUIManager;

struct QmlModule;

class CaptureGang : public QObject, public RecordGang {
    Q_OBJECT
    // Stored in prefs.ini as "staggered_gang" (0 or 1) and "staggered_gang_duration".
    Q_PROPERTY(bool staggered READ staggered WRITE setStaggered NOTIFY staggeredChanged)
    // Seconds between two staggered commands, 1 to 99; other values are ignored.
    Q_PROPERTY(int staggerDuration READ staggerDuration WRITE setStaggerDuration NOTIFY staggerDurationChanged)

public:
    static constexpr int kDefaultStaggerDuration = 5;

    // Reads the staggered switch and its duration from prefs.ini (a stored duration outside
    // 1 to 99 reads as the default).
    explicit CaptureGang(QObject* parent = nullptr);

    bool staggered() const { return m_staggered; }
    void setStaggered(bool staggered);
    int staggerDuration() const { return m_staggerDuration; }
    void setStaggerDuration(int seconds);
    const std::vector<ChannelUIManager*>& members() const { return m_members.list(); }
    // The timers the staggered runs step on; by default makeStaggerTimer.
    void setTimerMaker(StaggerTimerMaker maker) { m_makeTimer = std::move(maker); }

    // RecordGang: a member's capture manager hands its own presses over, `current` being itself.
    void record(CaptureManager* current) override;
    void stopRecord(CaptureManager* current) override;
    void pauseRecord(CaptureManager* current) override;
    void resumeRecord(CaptureManager* current) override;
    void segmentBreak(CaptureManager* current) override;
    // The member whose capture manager this is leaves the gang.
    void removeChannel(CaptureManager* channel) override;

    static void registerQmlType(const QmlModule& module);

public slots:
    // prepareToRecord, then, when every member agreed, record.
    bool startRecord(ChannelUIManager* current);
    void stopRecord(ChannelUIManager* current);
    // Pause and segment break act on members that are recording.
    void pauseRecord(ChannelUIManager* current);
    void resumeRecord(ChannelUIManager* current);
    void segmentBreak(ChannelUIManager* current);
    // Every member in the capture view prepares its take, all of them even after a refusal;
    // true when every one agreed (also without such members).
    bool prepareToRecord() override;
    // Members in the capture view record; staggered, every loaded member waits for its turn.
    void record(ChannelUIManager* current);
    bool containsChannel(ChannelUIManager* manager) const { return m_members.contains(manager); }
    // Null, a member, and a channel whose capture manager is missing or may not join
    // (CaptureManager::canBeGanged) are ignored.
    void addChannel(ChannelUIManager* manager);
    void removeChannel(ChannelUIManager* manager);

    // On every member in the capture view, with the member's gang ignored.
    void setInPoint(uint32_t frames) override;
    void setOutPoint(uint32_t frames) override;
    void setInsertInPoint(uint32_t frames) override;
    void setInsertOutPoint(uint32_t frames) override;
    void clearInPoint() override;
    void clearOutPoint() override;
    void clearInsertInPoint() override;
    void clearInsertOutPoint() override;
    void apply() override;
    void setTcFromFile(bool fromFile) override;

signals:
    void staggeredChanged();
    void staggerDurationChanged();

private:
    // One command on one member: true lets a staggered run go on.
    using MemberCommand = std::function<bool(ChannelUIManager&)>;

    // The command on every member; staggered, from the member numbered `currentNumber` (or the
    // next higher one) round to the one before it.
    void forEachChannel(int currentNumber, const MemberCommand& command);
    void recordFrom(int currentNumber);
    void forEachInCaptureView(const std::function<void(ChannelUIManager&)>& action) const;

    GangMembers m_members;
    bool m_staggered;
    int m_staggerDuration;
    StaggerTimerMaker m_makeTimer = makeStaggerTimer;
};
