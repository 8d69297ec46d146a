#pragma once
// The picture source of a video item whose frames are stereo pairs, as the stereo manager asks:
// one eye alone, the eyes in turn, or both combined by the mode's program. Each eye is drawn
// through the adaptor of its own preview manager combined with the channel's.

#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QSize>

class PreviewManager;
class StereoPreviewManager;

// With no stereo manager the eyes alternate, unshifted, through the channel's manager alone.
// Needs the render thread's OpenGL context current.
std::unique_ptr<AbstractVideoTexture> stereoSource(const StereoPreviewManager* stereoManager,
                                                   const PreviewManager* channelManager, QSize textureSize,
                                                   QSize displaySize, QSize frameSize);
