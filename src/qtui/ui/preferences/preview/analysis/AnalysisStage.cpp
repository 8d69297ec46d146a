/*
 * Wraps a picture source in the one stage that matches the chosen tool, passing on the display
 * size and just those settings the stage uses. Ownership moves inward: the caller's pointer goes
 * to the new stage, and the caller gets the outer end of the chain.
 */
#include "qtui/ui/preferences/preview/analysis/AnalysisStage.h"

#include "qtui/ui/preferences/preview/analysis/ClipTexture.h"
#include "qtui/ui/preferences/preview/analysis/EdgeTexture.h"
#include "qtui/ui/preferences/preview/analysis/HistogramTexture.h"
#include "qtui/ui/preferences/preview/analysis/ScopeTexture.h"
#include "qtui/ui/preferences/preview/analysis/WaveformTexture.h"

#include <QColor>

std::unique_ptr<AbstractVideoTexture> analysisStage(std::unique_ptr<AbstractVideoTexture> source,
                                                    const AnalysisChoice& choice, QSize displaySize)
{
    switch (choice.tool) {
    case AnalysisEdge:
        return std::make_unique<EdgeTexture>(source.release(), displaySize);
    case AnalysisClipping:
        // Clipped highlights turn pure red, crushed shadows pure blue.
        return std::make_unique<ClipTexture>(source.release(), displaySize, choice.clippingCutoff,
                                             QColor(255, 0, 0, 255), QColor(0, 0, 255, 255));
    case AnalysisHistogram:
        return std::make_unique<HistogramTexture>(source.release(), displaySize, choice.component);
    case AnalysisScope:
        return std::make_unique<ScopeTexture>(source.release(), displaySize);
    case AnalysisWaveform:
        // Three graphs need a class of their own; any other component value, known or not, goes to
        // the single waveform unchanged.
        if (choice.component == ComponentRgb)
            return std::make_unique<WaveformRGBTexture>(source.release(), displaySize, choice.wavescale);
        return std::make_unique<WaveformTexture>(source.release(), displaySize, choice.component, choice.wavescale);
    default:
        // No stage is added, so the picture goes on without an analysis pass.
        return source;
    }
}
