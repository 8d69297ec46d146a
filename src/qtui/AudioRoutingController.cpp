/*
 * Makes leaving the page and storing its routing depend on one shared test, recordable().
 * canDeactivate() turns a refusal into an error message, while save() turns it into a false
 * return. The test looks up the current channel, its project and the encoder on each call, so it
 * follows a change in any of them.
 */
#include "qtui/AudioRoutingController.h"

#include "qtui/UIManager.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/AudioRoutingModel.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/MediaCodes.h"

AudioRoutingController::AudioRoutingController(UIManager* manager) : EncoderSpecificController(manager), m_manager(manager)
{
}

void AudioRoutingController::setModel(AudioRoutingModel* model) { m_model = model; }

bool AudioRoutingController::recordable() const
{
    // True here does not promise a model, which is why save() tests for one itself.
    if (!m_model)
        return true;
    const ChannelUIManager* channel = m_manager->currentChannel();
    const ProjectSettings* project = channel ? channel->projectSettingsObject() : nullptr;
    // Without the encoder there is no wrapper to refuse the routing.
    const EncodeSettings* encoder = project ? project->encode(encoderIndex()) : nullptr;
    // With MP4, an outSize() of 1 gives false and 2 gives true; another wrapper passes with 1 as
    // well.
    return !encoder || encoder->activeWrapper() != TsyWrapper::MP4 || m_model->outSize() != 1;
}

bool AudioRoutingController::canDeactivate(Controller*, bool)
{
    if (recordable())
        return true;
    m_manager->popupNotifier()->showErrorMessage(
        tr("current wrapper doesn't support odd number of audio channels"));
    return false;
}

bool AudioRoutingController::save(AudioRoutingSettings* settings)
{
    if (!m_model || !settings || !recordable())
        return false;
    settings->setAudioRoutingData(m_model->channels());
    settings->setAudioChannelLevels(m_model->levels());
    return true;
}

void AudioRoutingController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AudioRoutingController>("AudioRoutingController");
}
