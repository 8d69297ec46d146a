// The channel-level settings operations (COM port, input name and label unique among the
// channels, character overlay, remote track arming, RS-422 mode, the tape creator's audio
// limits) and the record side's messages as log entries.

#include "qtui/ui/channel/ChannelHost.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/playback/ChannelPlaybackSide.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EncodersPerChannel.h"
#include "qtui/ui/record/CaptureMessages.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "settings/EncoderLayouts.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/Prefs.h"

namespace {

// The wrapper whose files carry mono audio tracks only, at most 16 of them.
constexpr int32_t kWrapperMxfInterplay = 16;
constexpr uint32_t kMonoAudioChannels = 16;
// Also the limit when the project has no first encoder.
constexpr uint32_t kStereoAudioChannels = 32;

} // namespace

// Without a notifier the message is dropped, so callers need no check of their own.
void ChannelUIManager::showPopupError(const QString& message) const
{
    if (m_popupNotifier)
        m_popupNotifier->showErrorMessage(message);
}

// Tells whether holds is true for any channel but this one. Without a host there is nothing to
// compare with and every value counts as free. The host must not list more channels than a project
// carries, since each index is looked up in the project as well.
bool ChannelUIManager::usedByOtherChannel(const std::function<bool(const ChannelSpecificSettings&)>& holds) const
{
    const ChannelHost* ui = host();
    if (!ui)
        return false;
    for (size_t i = 0; i < ui->count(); ++i) {
        if (i == m_number)
            continue;
        // Two places can hold the value: this project's own entry for channel i, and the settings
        // channel i really uses, which differ when it works with another project.
        if (holds(*m_projectSettings->channel(i)))
            return true;
        const ChannelUIManager* other = ui->channel(i);
        if (other && holds(*other->channelSettings()))
            return true;
    }
    return false;
}

uint ChannelUIManager::comPort() const { return channelSettings()->comPort(); }

// A port in use elsewhere leaves the setting as it was and only shows the error.
void ChannelUIManager::setComPort(uint port)
{
    if (usedByOtherChannel([port](const ChannelSpecificSettings& s) { return s.comPort() == port; })) {
        showPopupError(tr("COM port %1 is already in use").arg(port));
        return;
    }
    channelSettings()->setComPort(port);
}

void ChannelUIManager::setDefaultComPort()
{
    // Channels take consecutive ports: with a first port of 3, channel 2 gets 5. The port still
    // passes the check in setComPort() and can be refused.
    setComPort(uint(firstComPort(channelMachineFacts()) + m_number));
}

// An empty name is always valid, so several channels can stay unnamed.
bool ChannelUIManager::isValidInputName(const std::string& name) const
{
    return name.empty() ||
           !usedByOtherChannel([&name](const ChannelSpecificSettings& s) { return s.inputNameText() == name; });
}

// Labels are compared with labels only; a label may equal another channel's input name.
bool ChannelUIManager::isValidInputLabel(const std::string& label) const
{
    return label.empty() ||
           !usedByOtherChannel([&label](const ChannelSpecificSettings& s) { return s.inputLabelText() == label; });
}

void ChannelUIManager::setInputName(const QString& name)
{
    if (isValidInputName(name.toStdString()))
        channelSettings()->setInputName(name);
    else
        showPopupError(tr("Name \"%1\" is already in use").arg(name));
}

void ChannelUIManager::setInputLabel(const QString& label)
{
    if (isValidInputLabel(label.toStdString()))
        channelSettings()->setInputLabel(label);
    else
        showPopupError(tr("Label \"%1\" is already in use").arg(label));
}

// True if either side shows its overlay; the playback side counts only with an output streamer.
bool ChannelUIManager::charOverlayEnabled() const
{
    return (m_capture && m_capture->isCharacterOverlayEnabled()) ||
           (m_outputStreamer && m_playback && m_playback->isCharacterOverlayEnabled());
}

// Looks only at the side the current state shows, and here playback counts without an output
// streamer.
bool ChannelUIManager::activeCharOverlayEnabled() const
{
    if (m_state == CaptureState)
        return m_capture && m_capture->isCharacterOverlayEnabled();
    if (m_state == PlaybackState)
        return m_playback && m_playback->isCharacterOverlayEnabled();
    return false;
}

// Switches both sides together, but only the record side's choice is written to the preferences.
// The signal is sent even when neither side exists.
void ChannelUIManager::setCharOverlayEnabled(bool on)
{
    if (m_capture) {
        m_capture->setCharacterOverlayEnabled(on);
        writeChannelPrefsInt(channel_prefs::recCharOut, channelPrefsNumber(channel_prefs::recCharOut, number()),
                             on ? 1 : 0);
    }
    if (m_outputStreamer && m_playback)
        m_playback->setCharacterOverlayEnabled(on);
    emit charOverlayEnabledChanged();
}

// One side being on counts as on: with the record overlay off and the playback overlay on, the
// toggle switches both off.
void ChannelUIManager::toggleCharOverlayEnabled() { setCharOverlayEnabled(!charOverlayEnabled()); }

// While remote arming is allowed the tracks may be changed from outside, so their state is saved
// when it becomes allowed and put back when it is disabled. If video was active at the start and
// was switched off meanwhile, it is active again afterwards.
void ChannelUIManager::remoteTrackArmDisabledChanged()
{
    InsertModeSettings* insert = m_insertModeSettings;
    if (!insert->remoteTrackArmDisabled()) {
        m_savedVideoActive = insert->videoActive();
        m_savedAudioActive = insert->audioActive();
        m_savedInsertTC = insert->insertTC();
        m_armingSaved = true;
        return;
    }
    // Restores once per save; without a saved state the current arming stays.
    if (!m_armingSaved)
        return;
    insert->setVideoActive(m_savedVideoActive);
    insert->setAudioActive(m_savedAudioActive);
    insert->setInsertTC(m_savedInsertTC);
    m_armingSaved = false;
}

// Leaving master mode closes the remote recorder, but entering it does not open it. RS-422 is
// offered as a timecode source only while the channel is master.
void ChannelUIManager::onRs422ModeChanged()
{
    const bool master = channelSettings()->remoteCtrl()->rs422Mode() == RemoteCtrlSettings::Master;
    if (!master)
        setShowRemoteRecorder(false);
    m_projectSettings->automation()->setRs422TCSourceAvailable(master);
}

// Without a record side the file is ignored silently, as in loadSchedule().
void ChannelUIManager::loadEDL(const QString& file)
{
    if (m_capture)
        m_projectSettings->automation()->setEdlFile(file);
}

void ChannelUIManager::loadSchedule(const QString& file)
{
    if (m_capture)
        m_projectSettings->automation()->setScheduleFile(file);
}

void ChannelUIManager::onWrapperChanged()
{
    // The first encoder alone decides. If its wrapper is kWrapperMxfInterplay, the tape creator
    // gets mono tracks and at most 16 channels, otherwise stereo and 32.
    const EncodeSettings* first = m_projectSettings->encode(0);
    const bool interplay = first && first->activeWrapper() == kWrapperMxfInterplay;
    m_tapeCreator->setAudioMode(interplay ? TapeCreatorSettings::MonoMode : TapeCreatorSettings::StereoMode);
    m_tapeCreator->setMaxNumAudioChannel(interplay ? kMonoAudioChannels : kStereoAudioChannels);
}

// Every state other than CaptureState counts as playback here.
void ChannelUIManager::onStateChanged() { channelSettings()->charOut()->setPlaybackMode(m_state != CaptureState); }

void ChannelUIManager::onCaptureError(const QString& encoderSpec, int code, const QString& data)
{
    m_logger->logError(captureMessageText(encoderSpec, code, data));
}

void ChannelUIManager::onCaptureWarning(const QString& encoderSpec, int code, const QString& data)
{
    m_logger->logWarning(captureMessageText(encoderSpec, code, data));
}

void ChannelUIManager::showDiskRemovalNotice(const QString& encoderSpec, QChar driveLetter)
{
    // Both values go into one arg() call, so a "%2" inside the encoder's name is not taken for the
    // drive's place. Drive D is shown as D:\.
    m_logger->logWarning(tr("%1: write stopped because drive %2 was removed")
                             .arg(encoderSpec, QString(driveLetter) + QLatin1String(":\\")));
}

// The new path comes first in the parameters, but the message names the old one first.
void ChannelUIManager::onFileRewraped(const QString& newPath, const QString& oldPath)
{
    m_logger->logWarning(QLatin1String("File '") + oldPath + QLatin1String("' was rewrapped to '") + newPath +
                         QLatin1String("'"));
}
