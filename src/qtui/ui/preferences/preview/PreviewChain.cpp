/*
 * Builds the chain from the inside out: the source stage comes first, and each later stage takes
 * over the chain so far and becomes its new outer end. The caller gets the outermost stage, which
 * holds the others. Settings are read while building, so a later change needs a new chain.
 */
#include "qtui/ui/preferences/preview/PreviewChain.h"

#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "qtui/ui/preferences/preview/analysis/AnalysisStage.h"
#include "qtui/ui/preferences/preview/overlays/BuildOverlays.h"
#include "qtui/ui/preferences/preview/overlays/OverlayTexture.h"
#include "qtui/ui/preferences/preview/stereo/StereoSource.h"
#include "qtui/ui/preferences/preview/textures/ChooseAdaptor.h"
#include "qtui/ui/preferences/preview/textures/VideoTexture.h"

std::unique_ptr<AbstractVideoTexture> buildPreviewChain(const PreviewChainSettings& settings, bool stereo,
                                                        QSize frameSize, QSize textureSize, QSize displaySize,
                                                        double displayAspect)
{
    std::unique_ptr<AbstractVideoTexture> chain =
        stereo ? stereoSource(settings.stereoPreview, settings.preview, textureSize, displaySize, frameSize)
               : std::make_unique<VideoTexture>(textureSize, chooseAdaptor(settings.preview, nullptr));
    AnalysisChoice choice;
    if (const AnalysisManager* analysis = settings.analysis) {
        // The tool crosses over as a bare number, so the values of AnalysisManager::Tool have to
        // agree with the Analysis constants compared below.
        choice = {int(analysis->tool()), int(analysis->component()), int(analysis->wavescale()),
                  analysis->clippingCutoff()};
        chain = analysisStage(std::move(chain), choice, displaySize);
    }
    const bool pictureReplaced =
        choice.tool == AnalysisHistogram || choice.tool == AnalysisScope || choice.tool == AnalysisWaveform;
    if (pictureReplaced)
        return chain;
    // With no overlays to draw the chain stays as it is. Otherwise release() leaves the pointer
    // empty, so the assignment does not delete the stage just wrapped.
    if (auto overlays = buildOverlays(settings.overlays, displaySize, displayAspect))
        chain = std::make_unique<OverlayTexture>(chain.release(), std::move(overlays));
    return chain;
}
