#pragma once
// The analysis display a channel's preview shows: the stage that wraps the picture source for
// the chosen tool.

#include "qtui/ui/preferences/preview/analysis/AnalysisChoice.h"
#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QSize>

#include <memory>

// The outer stage, owning the source; the source itself when the tool is none or unknown.
std::unique_ptr<AbstractVideoTexture> analysisStage(std::unique_ptr<AbstractVideoTexture> source,
                                                    const AnalysisChoice& choice, QSize displaySize);
