/*
 * Builds both eyes' upload stages; a context must be current for the OpenGL functions to resolve.
 */
#include "qtui/ui/preferences/preview/stereo/StereoPairTexture.h"

StereoPairTexture::StereoPairTexture(QSize textureSize, float conv, Adaptor* leftAdaptor, Adaptor* rightAdaptor)
    : m_left(textureSize, leftAdaptor), m_right(textureSize, rightAdaptor), m_conv(conv)
{
    initializeOpenGLFunctions();
}
