/*
 * Selects the edge shader for the base class's redraw pass, adding no settings of its own.
 */
#include "qtui/ui/preferences/preview/analysis/EdgeTexture.h"

#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

EdgeTexture::EdgeTexture(AbstractVideoTexture* source, QSize displaySize)
    : RedrawTexture(source, displaySize, shaderProgram(ShaderProgram::EdgeHighlight))
{
}
