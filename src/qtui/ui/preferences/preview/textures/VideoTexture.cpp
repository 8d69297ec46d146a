/*
 * Stages preview frames for OpenGL in three steps that share m_upload: load() decimates a frame
 * into the mapped unpack buffer, update() copies that buffer into the texture, and draw() hands
 * the texture and its format to the adaptor. A new picture appears only after load() and then
 * update(). Both eyes use the same path, and picture() alone decides which pixels of the frame are
 * read. The OpenGL calls here, in the constructor and destructor too, need a current context.
 */
#include "qtui/ui/preferences/preview/textures/VideoTexture.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "qtui/ui/preferences/preview/textures/Adaptor.h"
#include "utils/MediaCodes.h"
#include "video/PreviewDecimation.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

VideoTexture::VideoTexture(QSize textureSize, Adaptor* adaptor) : m_adaptor(adaptor)
{
    initializeOpenGLFunctions();
    m_upload.width = textureSize.width();
    m_upload.height = textureSize.height();
    m_upload.pixelType = GL_UNSIGNED_BYTE;
    glGenTextures(1, &m_upload.texture);
    glBindTexture(GL_TEXTURE_2D, m_upload.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB10_A2, m_upload.width, m_upload.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenBuffers(1, &m_upload.uploadBuffer);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, m_upload.uploadBuffer);
    // Four bytes per texel, so a 480 x 270 preview takes 518400 bytes. The cast comes first so
    // that the product is computed in GLsizeiptr rather than int.
    glBufferData(GL_PIXEL_UNPACK_BUFFER, GLsizeiptr(m_upload.width) * m_upload.height * 4, nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

VideoTexture::~VideoTexture()
{
    glDeleteBuffers(1, &m_upload.uploadBuffer);
    glDeleteTextures(1, &m_upload.texture);
}

void VideoTexture::load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                        uint32_t frameHeight, int32_t pixelFormat, uint32_t skip)
{
    // A frame that this stage cannot show leaves the previous picture in the texture: a format
    // without a converter, a skip the converter does not take, a frame of another size than the
    // texture was made for, or a buffer too small for the frame it claims to hold.
    const PreviewDecimator decimate = previewDecimator(pixelFormat, int(skip));
    // The decimator and the frame are tested before anything that uses them. A 1920 x 1080 frame
    // with skip 4 fits a 480 x 270 texture; with skip 2 it gives 960 x 540 and is dropped.
    if (!decimate || !frame || frameWidth / skip != uint32_t(m_upload.width)
        || frameHeight / skip != uint32_t(m_upload.height)
        || frame->pitch() < uint32_t(previewLineBytes(pixelFormat, int(frameWidth))) || frame->lines() < frameHeight)
        return;
    const uint8_t* source = picture(*frame);
    if (!source)
        return;
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, m_upload.uploadBuffer);
    QOpenGLExtraFunctions* extra = QOpenGLContext::currentContext()->extraFunctions();
    // The old contents are not needed, and invalidating them lets the driver supply new memory
    // instead of waiting for a copy still in progress.
    void* staging = extra->glMapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, GLsizeiptr(m_upload.width) * m_upload.height * 4,
                                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (staging) {
        decimate(static_cast<uint8_t*>(staging), source, int(frameWidth), int(frameHeight), int(skip), int(frame->pitch()));
        extra->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
        // The format fields change only together with the staged texels. If mapping fails they
        // still describe the picture already held.
        m_upload.isRgb = pixelFormat == TsyPixelFormat::RGB10 || pixelFormat == TsyPixelFormat::RGB12;
        m_upload.pixelType = pixelFormat == TsyPixelFormat::RGB10 ? GL_UNSIGNED_INT_2_10_10_10_REV : GL_UNSIGNED_BYTE;
    }
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void VideoTexture::update()
{
    glBindTexture(GL_TEXTURE_2D, m_upload.texture);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, m_upload.uploadBuffer);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // While an unpack buffer is bound, the last argument is an offset into it, so nullptr means
    // its first byte.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_upload.width, m_upload.height, GL_BGRA, m_upload.pixelType, nullptr);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void VideoTexture::draw()
{
    m_adaptor->draw(m_upload);
}

const uint8_t* VideoTexture::picture(const TessarayVideoFrameBuffer& frame) const
{
    return static_cast<const uint8_t*>(frame.data());
}

const uint8_t* RightVideoTexture::picture(const TessarayVideoFrameBuffer& frame) const
{
    // Null makes load() return early, which keeps the previous right-eye picture.
    return frame.rightEyeData();
}
