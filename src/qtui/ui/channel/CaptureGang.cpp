/*
 * Fans one press or edit out to the member channels along two paths. Record, stop, pause, resume
 * and segment break go through forEachChannel, which runs them in a plain loop or, when staggered,
 * queues them in a StaggeredRun that works on after the call has returned. Edit points, apply and
 * the preparation of a take go through forEachInCaptureView, which acts at once on the members
 * showing their input. The command functions test a member's state when its turn comes, not when
 * the key is pressed.
 */
#include "qtui/ui/channel/CaptureGang.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/StaggeredRun.h"
#include "qtui/ui/record/CaptureManager.h"
#include "settings/InsertModeSettings.h"
#include "settings/SeekModeSettings.h"
#include "utils/Prefs.h"

#include <QPointer>

namespace {

constexpr const char* kStaggeredKey = "staggered_gang";
constexpr const char* kStaggerDurationKey = "staggered_gang_duration";

bool validDuration(int seconds) { return seconds >= 1 && seconds <= 99; }

int storedDuration()
{
    const int stored = readPrefsInt(kStaggerDurationKey, CaptureGang::kDefaultStaggerDuration);
    // A stored 0 or 100 fails the range check, so the run waits 5 seconds instead.
    return validDuration(stored) ? stored : CaptureGang::kDefaultStaggerDuration;
}

// Both overloads must speak of the same numbering, since either result is looked up in the member
// list. Without a pressed channel the number is 0, from which the lookup takes the next higher
// member.
int numberOf(const CaptureManager* current) { return current ? current->channelIndex() : 0; }
int numberOf(const ChannelUIManager* current) { return current ? current->number() : 0; }

// The member's capture manager while its engine is loaded (and, when asked, recording).
CaptureManager* loadedCapture(ChannelUIManager& member, bool recording = false)
{
    CaptureManager* capture = member.captureManager();
    // Stop and resume accept any loaded member, while pause and segment break pass `recording` and
    // so also need a running take.
    if (!capture || !capture->isLoaded() || (recording && !capture->isRecording()))
        return nullptr;
    return capture;
}

// The commands a record-side press sends each member. None refuses, so that a staggered run
// always reaches every member.
bool recordOn(ChannelUIManager& member)
{
    // The view is checked at the member's own turn: one that has left the capture view while a
    // staggered run was waiting is passed over, and the run still goes on.
    if (member.state() == ChannelUIManager::CaptureState && member.captureManager())
        member.captureManager()->record(true);
    return true;
}

bool stopOn(ChannelUIManager& member)
{
    if (CaptureManager* capture = loadedCapture(member))
        capture->stopRecord(true);
    return true;
}

bool resumeOn(ChannelUIManager& member)
{
    if (CaptureManager* capture = loadedCapture(member))
        capture->resumeRecord(true);
    return true;
}

bool pauseOn(ChannelUIManager& member)
{
    if (CaptureManager* capture = loadedCapture(member, true))
        capture->pauseRecord(true);
    return true;
}

bool segmentBreakOn(ChannelUIManager& member)
{
    if (CaptureManager* capture = loadedCapture(member, true))
        capture->segmentBreak(true);
    return true;
}

} // namespace

CaptureGang::CaptureGang(QObject* parent)
    : QObject(parent), m_staggered(readPrefsInt(kStaggeredKey, 0) != 0), m_staggerDuration(storedDuration())
{
}

void CaptureGang::registerQmlType(const QmlModule& module) { module.uncreatable<CaptureGang>("CaptureGang"); }

void CaptureGang::setStaggered(bool staggered)
{
    if (staggered == m_staggered)
        return;
    // The switch is read when a press arrives, so changing it does not touch a run that is already
    // queued.
    m_staggered = staggered;
    writePrefsInt(kStaggeredKey, staggered ? 1 : 0);
    emit staggeredChanged();
}

void CaptureGang::setStaggerDuration(int seconds)
{
    // An unchanged or out-of-range value ends here without a write or a signal; 0 and 100 leave
    // the present duration standing.
    if (seconds == m_staggerDuration || !validDuration(seconds))
        return;
    m_staggerDuration = seconds;
    writePrefsInt(kStaggerDurationKey, seconds);
    emit staggerDurationChanged();
}

void CaptureGang::forEachChannel(int currentNumber, const MemberCommand& command)
{
    // A copy: a command may change the membership.
    const std::vector<ChannelUIManager*> members = m_members.list();
    if (!m_staggered) {
        // The result is ignored here: a false from one member does not keep the command from the
        // others.
        for (ChannelUIManager* member : members)
            command(*member);
        return;
    }
    // Where the round starts, as a place in the list and not a channel number. With members 1, 3
    // and 5 and channel 3 pressed, `first` is 1, and i = 0, 1, 2 picks places 1, 2, 0: channels 3,
    // 5, 1.
    const size_t first = m_members.position(currentNumber);
    std::vector<StaggeredRun::Command> queue;
    for (size_t i = 0; i < members.size(); ++i) {
        // A channel that is gone by its turn is passed by.
        QPointer<ChannelUIManager> member = members[(first + i) % members.size()];
        // The command is captured by value because the run calls it long after this method has
        // returned. A vanished member answers true, which lets the run go on to the next one.
        queue.push_back([member, command] { return !member || command(*member); });
    }
    // An empty gang leaves before a timer and a run are made.
    if (queue.empty())
        return;
    auto* run = new StaggeredRun(std::move(queue), m_makeTimer(), this);
    // Connected before start, so that even a run that finishes inside start is deleted. The
    // deletion is deferred because the signal comes from the run itself.
    connect(run, &StaggeredRun::finished, run, &QObject::deleteLater);
    run->start(m_staggerDuration);
}

bool CaptureGang::startRecord(ChannelUIManager* current)
{
    // One refusal ends the press here, before any member has been told to record.
    if (!prepareToRecord())
        return false;
    record(current);
    return true;
}

bool CaptureGang::prepareToRecord()
{
    bool agreed = true;
    // The call stands to the left of && on purpose: the other way round, the first refusal would
    // short-circuit and the remaining members would never prepare. With no member in the capture
    // view `agreed` stays true.
    forEachInCaptureView([&](ChannelUIManager& m) { agreed = m.captureManager()->prepareToRecord(true) && agreed; });
    return agreed;
}

void CaptureGang::record(ChannelUIManager* current) { recordFrom(numberOf(current)); }
void CaptureGang::record(CaptureManager* current) { recordFrom(numberOf(current)); }

void CaptureGang::recordFrom(int currentNumber)
{
    // Has to come before forEachChannel, so that the later members are already waiting while the
    // earlier ones start.
    if (m_staggered)
        for (ChannelUIManager* member : m_members.list())
            if (CaptureManager* capture = loadedCapture(*member))
                capture->waitForRecord();
    forEachChannel(currentNumber, recordOn);
}

void CaptureGang::stopRecord(ChannelUIManager* current) { forEachChannel(numberOf(current), stopOn); }
void CaptureGang::stopRecord(CaptureManager* current) { forEachChannel(numberOf(current), stopOn); }
void CaptureGang::pauseRecord(ChannelUIManager* current) { forEachChannel(numberOf(current), pauseOn); }
void CaptureGang::pauseRecord(CaptureManager* current) { forEachChannel(numberOf(current), pauseOn); }
void CaptureGang::resumeRecord(ChannelUIManager* current) { forEachChannel(numberOf(current), resumeOn); }
void CaptureGang::resumeRecord(CaptureManager* current) { forEachChannel(numberOf(current), resumeOn); }
void CaptureGang::segmentBreak(ChannelUIManager* current) { forEachChannel(numberOf(current), segmentBreakOn); }
void CaptureGang::segmentBreak(CaptureManager* current) { forEachChannel(numberOf(current), segmentBreakOn); }

void CaptureGang::addChannel(ChannelUIManager* manager)
{
    CaptureManager* capture = manager ? manager->captureManager() : nullptr;
    // The insertion is tried last, so that a channel that may not join never enters the list. Its
    // false for a channel already in the gang also avoids a second setGang.
    if (!capture || !capture->canBeGanged() || !m_members.insert(manager))
        return;
    capture->setGang(this);
}

void CaptureGang::removeChannel(ChannelUIManager* manager)
{
    // Only a real member goes on from here; the capture manager of a channel that was not in this
    // gang keeps its gang setting.
    if (!m_members.erase(manager))
        return;
    if (CaptureManager* capture = manager->captureManager())
        capture->setGang(nullptr);
}

void CaptureGang::removeChannel(CaptureManager* channel)
{
    // Returning straight after the removal matters, since the removal changes the list being
    // walked. The test of `channel` keeps null from matching a member that has no capture manager.
    for (ChannelUIManager* member : m_members.list())
        if (channel && member->captureManager() == channel)
            return removeChannel(member);
}

void CaptureGang::forEachInCaptureView(const std::function<void(ChannelUIManager&)>& action) const
{
    // A copy: an action may change the membership.
    const std::vector<ChannelUIManager*> members = m_members.list();
    // Both conditions are tested just before each action, so an action may use captureManager()
    // without a null test of its own.
    for (ChannelUIManager* member : members)
        if (member->state() == ChannelUIManager::CaptureState && member->captureManager())
            action(*member);
}

void CaptureGang::setInPoint(uint32_t frames)
{
    // The trailing true makes the member ignore its gang, so that the edit is not handed back
    // here.
    forEachInCaptureView([&](ChannelUIManager& m) { m.seekModeSettings()->setInFrames(frames, true); });
}

void CaptureGang::setOutPoint(uint32_t frames)
{
    forEachInCaptureView([&](ChannelUIManager& m) { m.seekModeSettings()->setOutFrames(frames, true); });
}

void CaptureGang::setInsertInPoint(uint32_t frames)
{
    forEachInCaptureView([&](ChannelUIManager& m) { m.insertModeSettings()->setInVideoFrames(frames, true, true); });
}

void CaptureGang::setInsertOutPoint(uint32_t frames)
{
    forEachInCaptureView([&](ChannelUIManager& m) { m.insertModeSettings()->setOutVideoFrames(frames, true, true); });
}

void CaptureGang::clearInPoint()
{
    forEachInCaptureView([](ChannelUIManager& m) { m.seekModeSettings()->clearIn(true); });
}

void CaptureGang::clearOutPoint()
{
    forEachInCaptureView([](ChannelUIManager& m) { m.seekModeSettings()->clearOut(true); });
}

void CaptureGang::clearInsertInPoint()
{
    forEachInCaptureView([](ChannelUIManager& m) { m.insertModeSettings()->clearInVideo(true); });
}

void CaptureGang::clearInsertOutPoint()
{
    forEachInCaptureView([](ChannelUIManager& m) { m.insertModeSettings()->clearOutVideo(true); });
}

void CaptureGang::apply()
{
    forEachInCaptureView([](ChannelUIManager& m) { m.captureManager()->apply(true); });
}

void CaptureGang::setTcFromFile(bool fromFile)
{
    forEachInCaptureView([&](ChannelUIManager& m) { m.seekModeSettings()->setTcFromFile(fromFile, true); });
}
