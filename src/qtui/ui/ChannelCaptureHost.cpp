/*
 * Answers the record side's questions about its surroundings by forwarding them to the channel.
 * What belongs to the whole interface, such as the global wildcards, the drive list and the file
 * name prompt, is reached through the channel's parent. The host keeps no copies, so an answer
 * reflects the channel's state at the time of the call.
 */
#include "qtui/ui/ChannelCaptureHost.h"

#include "qtui/ui/ChannelLogger.h"
#include "qtui/ui/ChannelUIManager.h"
#include "qtui/ui/EnterFilenameHelper.h"
#include "qtui/ui/UIManager.h"
#include "settings/GlobalSettings.h"

namespace {

// Null when the channel has no parent or its parent is not a UIManager, so callers must check the
// result.
const UIManager* uiOf(const ChannelUIManager& channel) { return qobject_cast<const UIManager*>(channel.parent()); }

} // namespace

ProjectSettings* ChannelCaptureHost::projectSettings() const { return m_channel.projectSettingsObject(); }

ChannelSpecificSettings* ChannelCaptureHost::channelSettings() const { return m_channel.channelSettings(); }

InsertModeSettings* ChannelCaptureHost::insertModeSettings() const { return m_channel.insertModeSettings(); }

SeekModeSettings* ChannelCaptureHost::seekModeSettings() const { return m_channel.seekModeSettings(); }

const WildcardSettings* ChannelCaptureHost::globalWildcards() const
{
    // Without an interface there is no global list, and callers get null.
    const UIManager* ui = uiOf(m_channel);
    return ui ? ui->globalSettings()->wildcards() : nullptr;
}

std::string ChannelCaptureHost::projectName() const { return m_channel.projectName(); }

int64_t ChannelCaptureHost::projectId() const { return m_channel.projectId(); }

DriveList* ChannelCaptureHost::driveList() const
{
    const UIManager* ui = uiOf(m_channel);
    return ui ? ui->driveList() : nullptr;
}

ILogger* ChannelCaptureHost::logger() const { return m_channel.logger(); }

QObject* ChannelCaptureHost::channelObject() const { return &m_channel; }

void ChannelCaptureHost::askForFileName(CaptureUnit* unit)
{
    // The channel's capture manager goes along with the unit. Without an interface nobody can be
    // asked, and the request is dropped.
    if (const UIManager* ui = uiOf(m_channel))
        ui->enterFilenameHelper()->addUnit(unit, m_channel.captureManager());
}
