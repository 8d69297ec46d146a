#pragma once
// The chain of stages a video item draws a frame through, from the source outwards: the
// picture through the preview's flips and table (or the stereo view of both eyes), the analysis
// tool, and the overlays, which the tools that replace the picture (histogram, scope, waveform)
// leave out. Render thread, with its OpenGL context current.

#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QSize>

#include <memory>

class AnalysisManager;
class OverlaySettings;
class PreviewManager;
class StereoPreviewManager;

// What shapes the chain; any of it may be null.
struct PreviewChainSettings {
    const PreviewManager* preview = nullptr;
    const StereoPreviewManager* stereoPreview = nullptr;
    const AnalysisManager* analysis = nullptr;
    const OverlaySettings* overlays = nullptr;
};

// The chain for frames of `frameSize` (stereo pairs when `stereo`) decimated to `textureSize`,
// shown at `displaySize` with the aspect ratio `displayAspect`.
std::unique_ptr<AbstractVideoTexture> buildPreviewChain(const PreviewChainSettings& settings, bool stereo,
                                                        QSize frameSize, QSize textureSize, QSize displaySize,
                                                        double displayAspect);
