/*
 * Builds the picture source for a stereo frame from the manager's current mode. Mode and
 * convergence are read once here and the shift stays fixed in the stage, so a later change shows
 * only in a newly built source. Single-eye modes get a plain upload stage, flip-flop gets its
 * alternating stage, and the rest share one combining stage that differs only by program.
 */
#include "qtui/ui/preferences/preview/stereo/StereoSource.h"

#include "qtui/ui/preferences/preview/stereo/FlipFlopTexture.h"
#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"
#include "qtui/ui/preferences/preview/stereo/StereoVideoTexture.h"
#include "qtui/ui/preferences/preview/textures/ChooseAdaptor.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

namespace {

using Mode = StereoPreviewManager::StereoMode;

// Side by side, top and bottom and every other mode show the eyes mixed.
ShaderProgram combiningProgram(Mode mode)
{
    switch (mode) {
    case Mode::AnaglyphColor:
        return ShaderProgram::AnaglyphColor;
    case Mode::AnaglyphGray:
        return ShaderProgram::AnaglyphGray;
    case Mode::AnaglyphHcolor:
        return ShaderProgram::AnaglyphHcolor;
    case Mode::AnaglyphOptimized:
        return ShaderProgram::AnaglyphOptimized;
    case Mode::LumaDifference:
        return ShaderProgram::LumaDifference;
    case Mode::Interlace:
        return ShaderProgram::Interlace;
    // SideBySide, TopBottom and Overlay end here, and so does any number without a case, such as
    // Invalid or an unknown value read from the preferences. LeftOnly, RightOnly and FlipFlop do
    // not reach this function, because stereoSource handles them itself.
    default:
        return ShaderProgram::StereoMix;
    }
}

} // namespace

std::unique_ptr<AbstractVideoTexture> stereoSource(const StereoPreviewManager* stereoManager,
                                                   const PreviewManager* channelManager, QSize textureSize,
                                                   QSize displaySize, QSize frameSize)
{
    // Without a stereo manager both eye managers stay null and conv is 0, so chooseAdaptor works
    // from the channel's manager alone. The convergence is in picture pixels and becomes a share
    // of the frame's width: 24 pixels at a width of 1920 give 0.0125. Both operands are cast to
    // float, as an integer division would give 0 here.
    const Mode mode = stereoManager ? stereoManager->mode() : Mode::FlipFlop;
    const PreviewManager* leftManager = stereoManager ? stereoManager->leftPreview() : nullptr;
    const PreviewManager* rightManager = stereoManager ? stereoManager->rightPreview() : nullptr;
    // A frame of no width shifts nothing rather than dividing by zero.
    const float conv = stereoManager && frameSize.width() > 0
                           ? float(stereoManager->convergence()) / float(frameSize.width())
                           : 0.0f;
    switch (mode) {
    case Mode::LeftOnly:
        // A single eye has nothing to be shifted against, so the convergence is not used. The
        // stage takes over the adaptor that chooseAdaptor allocates.
        return std::make_unique<VideoTexture>(textureSize, chooseAdaptor(leftManager, channelManager));
    case Mode::RightOnly:
        return std::make_unique<RightVideoTexture>(textureSize, chooseAdaptor(rightManager, channelManager));
    case Mode::FlipFlop:
        return std::make_unique<FlipFlopTexture>(textureSize, displaySize, conv,
                                                 chooseAdaptor(leftManager, channelManager),
                                                 chooseAdaptor(rightManager, channelManager));
    // A fresh adaptor is made for each eye, since each stage owns and deletes its own, whereas the
    // program is shared and stays with shaderProgram.
    default:
        return std::make_unique<StereoVideoTexture>(textureSize, displaySize, conv,
                                                    chooseAdaptor(leftManager, channelManager),
                                                    chooseAdaptor(rightManager, channelManager),
                                                    shaderProgram(combiningProgram(mode)));
    }
}
