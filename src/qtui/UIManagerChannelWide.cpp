// The UI manager's operations over several channels at once: settings copies, deleting the
// takes recorded last, the memory alarms, the routing change and the drives that arrive.

#include "qtui/UIManager.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ChannelSettingsCopy.h"
#include "qtui/Controller.h"
#include "qtui/ProxyLoadSettingsMode.h"
#include "qtui/SystemMonitor.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/RoutingManager.h"
#include "settings/HardwareModel.h"
#include "system/TessarayDriveMgr.h"

namespace {

// The channel's record side while it records; null otherwise.
ChannelCaptureSide* recordingSide(const ChannelUIManager& channel)
{
    // A read-only channel is not asked for its capture side, so it gives null just as a channel
    // that has no capture side or stands idle does. A paused take is not looked for here.
    ChannelCaptureSide* capture = channel.readOnly() ? nullptr : channel.captureSide();
    return capture && capture->isRecording() ? capture : nullptr;
}

} // namespace

void UIManager::connectChannelWide()
{
    // The memory alarms come in grades: the warning and the fatal alarm only show a message, and a
    // take is stopped by the third signal alone, sent when the use goes on growing.
    connect(m_systemMonitor, &SystemMonitor::memoryUsageWarning, this, &UIManager::onMemoryUsageWarning);
    connect(m_systemMonitor, &SystemMonitor::memoryUsageFatal, this, &UIManager::onMemoryUsageFatal);
    connect(m_systemMonitor, &SystemMonitor::memoryUsageFatalContinuesGrow, this, &UIManager::stopExpensiveRecording);
    connect(m_routingManager, &RoutingManager::routingStarted, this, &UIManager::onRoutingStarted);
    connect(m_routingManager, &RoutingManager::routingFinished, this, &UIManager::onRoutingFinished);
    connect(m_routingManager, &RoutingManager::charoverlayRequest, this, &UIManager::onCharoverlayRequest);
}

// Wider than anyChannelRecording(): a paused take and a running playback count as well. A
// read-only channel is not asked about capture, nor a write-only one about playback.
bool UIManager::anyChannelActive() const
{
    for (const ChannelUIManager* channel : m_channels) {
        const CaptureManager* capture = channel->readOnly() ? nullptr : channel->captureManager();
        if ((capture && (capture->isRecording() || capture->isRecPaused())) ||
            (!channel->writeOnly() && channel->isPlaying()))
            return true;
    }
    return false;
}

bool UIManager::anyChannelRecording() const
{
    for (const ChannelUIManager* channel : m_channels) {
        if (recordingSide(*channel))
            return true;
    }
    return false;
}

void UIManager::switchToVideoRoutingView() { m_videoRoutingView->open(); }

// Runs `copy` at once, between the two loops, so the callers' lambdas may capture their locals by
// reference.
void UIManager::copyWithoutSaving(const std::function<void()>& copy)
{
    // Every channel is disconnected before the first setting changes, not just the targets, and
    // none is connected again until the whole copy is done. A copy to several channels is thus not
    // saved halfway.
    for (ChannelUIManager* channel : m_channels)
        channel->disconnectProjectSettings();
    copy();
    // Connecting saves the channel's project.
    for (ChannelUIManager* channel : m_channels)
        channel->connectProjectSettings();
}

// Bit j of toMask picks the channel at index j; the source is skipped even when its bit is set.
// With toMask 5 (binary 101) and channel 0 as the source, index 0 is skipped as the source and
// index 1 for its clear bit, and index 2 receives the settings.
void UIManager::copyChannelSettingsToOtherChannels(ChannelUIManager* fromChannel, int toMask,
                                                   ProxyLoadSettingsMode* mode)
{
    if (!fromChannel || !mode)
        return;
    copyWithoutSaving([&] {
        // The mask is tested as unsigned, and j % 32 keeps the shift below the width of the type,
        // beyond which a shift is undefined.
        for (size_t j = 0; j < m_inputCount && j < m_channels.size(); ++j) {
            if (int(j) == fromChannel->number() || (uint32_t(toMask) & (1u << (j % 32))) == 0)
                continue;
            copyChannelSettingGroups(*fromChannel, *m_channels[j], mode->mode());
        }
    });
}

void UIManager::copyChannelSettings(ChannelUIManager* fromChannel, ChannelUIManager* toChannel)
{
    if (!fromChannel || !toChannel)
        return;
    // The groups are fixed here, while the copy to several channels takes them from the mode
    // object.
    copyWithoutSaving([&] { copyChannelSettingGroups(*fromChannel, *toChannel, kAllGroupsButLutBurn); });
}

// Deletes nothing itself: it logs the takes in question and asks. With no such take on any channel
// there is no question.
void UIManager::deleteLastTakes()
{
    QString names;
    int count = 0;
    for (ChannelUIManager* channel : m_channels) {
        QStringList takes;
        if (ClipManager* clips = channel->clipManager())
            clips->getLastRecordedTakes(takes);
        // Each name starts with a line break, so the list in the log begins below its heading.
        for (const QString& take : takes)
            names += QLatin1Char('\n') + take;
        count += int(takes.size());
    }
    if (count == 0)
        return;
    TSY_LOG("Last recorded takes will be deleted if confirmed. List follows: %s", names.toUtf8().constData());
    auto* box = new PopupBox(PopupBox::TYPE_CONFIRM,
                             tr("Last recorded clips on all channels will be deleted\nProceed?\nTHIS CANNOT BE UNDONE!!!"),
                             PopupBox::BTN_PROCEED, PopupBox::BTN_CANCEL);
    // Both answers are connected before the notifier gets the box, so no answer can come too
    // early.
    connect(box, &PopupBox::accepted, this, &UIManager::proceedDeleteLastTakes);
    connect(box, &PopupBox::rejected, this, &UIManager::cancelDeleteLastTakes);
    m_popupNotifier->addPopup(box);
}

void UIManager::proceedDeleteLastTakes()
{
    // Asked again: takes recorded while the question waited go as well.
    for (ChannelUIManager* channel : m_channels) {
        QStringList takes;
        if (ClipManager* clips = channel->clipManager())
            clips->getLastRecordedTakes(takes);
        // The list just fetched only tells whether the channel has anything to delete; the
        // channel's own signal carries the request on.
        if (!takes.isEmpty())
            emit channel->deleteLastTakes();
    }
}

void UIManager::cancelDeleteLastTakes() { TSY_LOG("Last recorded takes delete canceled!"); }

// Stops one take per call, the one with the largest memory backlog, so the other channels go on
// recording. If the memory use grows further, the next signal stops the next one.
void UIManager::stopExpensiveRecording()
{
    ChannelCaptureSide* costliest = nullptr;
    uint32_t largest = 0;
    for (ChannelUIManager* channel : m_channels) {
        ChannelCaptureSide* capture = recordingSide(*channel);
        if (!capture)
            continue;
        const uint32_t backlog = capture->memoryBacklog();
        // The first recording channel is taken whatever its backlog, so one is found even when all
        // report 0. On a tie the earlier channel stays: backlogs of 40, 90 and 90 stop the second
        // channel.
        if (!costliest || backlog > largest) {
            costliest = capture;
            largest = backlog;
        }
    }
    if (costliest)
        costliest->stopRecord(false);
}

void UIManager::onMemoryUsageWarning()
{
    QString message = tr("Warning! RAM buffer is nearly full.");
    // The hint about slow disks is added only while a channel records; otherwise it would warn of
    // stopping takes that do not exist.
    if (anyChannelRecording())
        message += QLatin1Char('\n') + tr("This could be due to a slow disk or lost network connectionand recordings "
                                          "can be stopped if usage continues to grow.");
    m_popupNotifier->addPopup(new PopupBox(PopupBox::TYPE_ERROR, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE));
}

// Only tells the operator. The stopping is done by stopExpensiveRecording(), which has its own
// signal.
void UIManager::onMemoryUsageFatal()
{
    if (anyChannelRecording())
        m_popupNotifier->showErrorMessage(tr("RAM usage has reached 12GB. Recordings will be stopped."));
}

// The channel's state decides: a playing channel gets its position timer restarted, a capturing
// one is unloaded, and a channel in another state is left alone until onRoutingFinished() restarts
// them all.
void UIManager::onRoutingStarted()
{
    for (ChannelUIManager* channel : m_channels) {
        if (channel->state() == ChannelUIManager::PlaybackState && !channel->writeOnly() && channel->playbackSide())
            channel->playbackSide()->restartPositionTimer();
        else if (channel->state() == ChannelUIManager::CaptureState && channel->captureSide())
            channel->captureSide()->unload();
    }
}

void UIManager::onRoutingFinished()
{
    for (ChannelUIManager* channel : m_channels)
        channel->restartAfterRouting();
}

// Can switch the overlay on but not off: a request with isActive false changes nothing, nor does
// one for an index without a channel.
void UIManager::onCharoverlayRequest(size_t channelIndex, bool /*isInput*/, bool isActive)
{
    ChannelUIManager* target = channel(channelIndex);
    if (target && isActive && !target->charOverlayEnabled())
        target->setCharOverlayEnabled(true);
}

void UIManager::driveArrived(QChar driveLetter)
{
    // sender() is set only while a signal of the drive manager is being delivered; called
    // directly, this method finds no manager and returns.
    auto* drives = qobject_cast<TessarayDriveMgr*>(sender());
    if (!drives)
        return;
    // A code above 255 does not fit the char the drive manager takes and becomes 0, while "E" (69)
    // passes unchanged. A drive whose information cannot be read then gives no warning.
    const char letter = driveLetter.unicode() > 255 ? char(0) : char(driveLetter.unicode());
    TYDriveInfo info;
    if (drives->getDriveInfo(letter, info) == TSY_OK)
        warnIfFat32(letter, info.fileSystem);
}

void UIManager::warnIfFat32(char letter, const std::string& fileSystem)
{
    if (isFat32(fileSystem))
        m_popupNotifier->showInfoMessage(
            tr("Disk %1 is formatted incorrectly.\nRecording Disks must be formatted as NTFS.")
                .arg(QChar::fromLatin1(letter).toUpper()));
}
