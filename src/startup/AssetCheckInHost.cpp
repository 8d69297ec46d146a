/*
 * Picks the settings for a clip's check-in by comparing the strings it carries with each channel's
 * project, and shows the outcome to the operator. Both callbacks keep a reference to the
 * interface, which must therefore outlive them.
 */
#include "startup/AssetCheckInHost.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/InterplaySettings.h"
#include "settings/ProjectSettings.h"

#include <vector>

namespace {

bool fits(const std::string& carried, const QString& setting)
{
    // The comparison is exact, case included: a carried "Shows/A" does not fit a setting of
    // "Shows/a".
    return carried.empty() || QString::fromStdString(carried) == setting;
}

bool fits(const AmtCheckInRequest& clip, const InterplaySettings& settings)
{
    return fits(clip.serviceUrl, settings.url()) && fits(clip.serviceFolder, settings.uri()) &&
           fits(clip.user, settings.username());
}

const InterplaySettings* settingsFor(const UIManager& ui, const AmtCheckInRequest& clip)
{
    // The current channel is listed twice; the repeat is harmless, since it is reached only after
    // the same settings have failed to fit.
    std::vector<const ChannelUIManager*> channels;
    if (ui.currentChannel())
        channels.push_back(ui.currentChannel());
    for (size_t i = 0; i < ui.count(); ++i)
        channels.push_back(ui.channel(i));
    for (const ChannelUIManager* channel : channels) {
        const ProjectSettings* project = channel ? channel->projectSettingsObject() : nullptr;
        const InterplaySettings* settings = project ? project->interplaySettings() : nullptr;
        if (settings && fits(clip, *settings))
            return settings;
    }
    // startWithSettings turns this null into a "not configured" outcome.
    return nullptr;
}

} // namespace

CheckInHost checkInHost(UIManager& ui)
{
    CheckInHost host;
    host.settingsFor = [&ui](const AmtCheckInRequest& clip) { return settingsFor(ui, clip); };
    host.tell = [&ui](bool checkedIn, const QString& message) {
        if (checkedIn) {
            ui.popupNotifier()->showInfoMessage(message);
            return;
        }
        ui.systemError(message);
        ui.popupNotifier()->showErrorMessage(message);
    };
    return host;
}
