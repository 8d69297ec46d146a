#pragma once
// The picture with its edges marked in red, for judging focus.

#include "qtui/ui/preferences/preview/textures/RedrawTexture.h"

class EdgeTexture final : public RedrawTexture {
public:
    // Takes ownership of the source.
    EdgeTexture(AbstractVideoTexture* source, QSize displaySize);
};
