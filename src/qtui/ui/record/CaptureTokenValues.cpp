/*
 * Collects the values of the name tokens from several settings objects into one plain structure. A
 * project, channel, encoder or wildcard source that is absent leaves its values at their defaults,
 * except that input name and label fall back to numbered texts.
 */
#include "qtui/ui/record/CaptureTokenValues.h"

#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"
#include "settings/WildcardSettings.h"

namespace {

// With empty text, stem "ch" and channel index 0 the result is "ch1".
std::string orNumbered(const std::string& text, const char* stem, int channelIndex)
{
    return text.empty() ? stem + std::to_string(channelIndex + 1) : text;
}

std::string currentName(const SceneModel* scenes)
{
    return scenes ? scenes->currentSceneName().toStdString() : std::string();
}

template <size_t N>
void fillExpansions(std::array<std::string, N>& out, const WildcardSettings* wildcards)
{
    if (!wildcards)
        return;
    const WildcardData& entries = wildcards->wildcardData();
    // Stops at the shorter of the two: surplus entries are ignored, and slots without an entry
    // stay empty.
    for (size_t i = 0; i < N && i < entries.size(); ++i)
        out[i] = entries[i].expansion;
}

} // namespace

NameTemplateValues captureTokenValues(const CaptureTokenSources& sources)
{
    NameTemplateValues values;
    values.project = sources.projectName;
    values.take = sources.take;
    values.roll = sources.roll;
    if (const ProjectSettings* project = sources.project) {
        values.scene = currentName(project->scenes());
        values.subScene = currentName(project->subScenes());
        for (size_t i = 0; i < values.userLists.size(); ++i) {
            // A missing user list leaves its slot empty, so the later lists keep their positions.
            if (const UserListModel* list = project->userList(int(i)))
                values.userLists[i] = list->currentName().toStdString();
        }
        fillExpansions(values.projectWildcards, project->wildcards());
    }
    fillExpansions(values.globalWildcards, sources.globalWildcards);
    const ChannelSpecificSettings* channel = sources.channel;
    values.inputName = orNumbered(channel ? channel->inputNameText() : std::string(), "ch", sources.channelIndex);
    values.inputLabel = orNumbered(channel ? channel->inputLabelText() : std::string(), "label", sources.channelIndex);
    // Name and profile are both passed on; choosing between them is left to the token table.
    if (const EncodeSettings* encoder = sources.encoder) {
        values.encoderName = encoder->encoderName();
        values.encoderProfile = encoder->profile();
        values.proxy = encoder->descriptor().tag;
    }
    return values;
}
