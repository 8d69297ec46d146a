#include "settings/NewProjectDefaults.h"

#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InputSettings.h"
#include "settings/ProjectSettings.h"

#include "utils/QualityTexts.h"

#include <algorithm>

namespace {

// The stored root of the working folder's drive.
constexpr const char* kWorkingFolderDrive = "C:\\";

void recordToWorkingFolder(DriveAssignmentSettings* drives)
{
    if (drives)
        drives->setActivePrimaryDriveFromPath(kWorkingFolderDrive);
}

void recordSmallProxy(EncodeSettings& encoder)
{
    if (!encoder.descriptor().isProxy)
        return;
    const std::vector<int32_t> codecs = encoder.supportedCodecs();
    for (int32_t codec : codecs) {
        encoder.setActiveCodec(codec);
        const std::vector<int32_t>& qualities = encoder.supportedQualities();
        const auto proxy = std::find_if(qualities.begin(), qualities.end(), isProxyQuality);
        if (proxy != qualities.end()) {
            encoder.setActiveQuality(*proxy);
            return;
        }
    }
    // No codec has a proxy quality here: the first codec, as a new encoder chooses it.
    if (!codecs.empty())
        encoder.setActiveCodec(codecs.front());
}

} // namespace

void applyNewProjectDefaults(ProjectSettings& project)
{
    for (ChannelSpecificSettings* channel : project.channelList()) {
        for (size_t i = 0; i < project.numEncoders(); ++i)
            recordToWorkingFolder(channel->driveAssignments(i));
        recordToWorkingFolder(channel->imageCapture()->driveAssignments());
    }
    InputSettings& input = *project.input();
    if (input.supportedAudioInputs().size() > 1)
        input.setActiveAudioInput(input.supportedAudioInputs()[1]);
    for (EncodeSettings* encoder : project.encoderList()) {
        recordSmallProxy(*encoder);
        // An encoder with nothing to record would have the channel's load refused, and with it
        // the input and the outputs: it starts switched off instead.
        if (encoder->activeCodec() == -1)
            encoder->setEnabled(false);
    }
}
