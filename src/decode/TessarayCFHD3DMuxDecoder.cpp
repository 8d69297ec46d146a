/*
 * Decodes both eyes of one stereo sample in parallel, the base class serving as the left-eye
 * decoder and m_rightEye as the right. decodeFrame() publishes the frame's pointers, signals the
 * worker, decodes its own eye and then waits for the other. The pointers and m_rightResult have no
 * lock; the two events order access to them, so frames must come from one caller at a time.
 */
#include "decode/TessarayCFHD3DMuxDecoder.h"

#include "base/TessarayDbg.h"

TessarayCFHD3DMuxDecoder::TessarayCFHD3DMuxDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat)
    : TessarayCFHDDecoder(width, height, pixelFormat, 1)
    , m_rightEye(width, height, pixelFormat, 2)
{
}

TessarayCFHD3DMuxDecoder::~TessarayCFHD3DMuxDecoder()
{
    close();
}

TessarayResult TessarayCFHD3DMuxDecoder::open()
{
    // The qualified call is needed: a plain open() would call this override again.
    if (TessarayCFHDDecoder::open() != TSY_OK) {
        TSY_LOG("CFHD3DMuxDecoder::open:  Cannot open left eye frame decoder!\n");
        return TSY_E_FAIL;
    }
    if (m_rightEye.open() != TSY_OK) {
        TSY_LOG("CFHD3DMuxDecoder::open:  Cannot open right eye frame decoder!\n");
        TessarayCFHDDecoder::close();
        return TSY_E_FAIL;
    }
    // After a close() m_quit is still true, and a new thread would leave at its first signal. This
    // has to be done before the thread starts.
    m_go.reset();
    m_done.reset();
    m_quit = false;
    if (m_thread.createWithCallback(rightEyeLoop, this, "CF3DRightEyeDecoder") != TSY_OK) {
        TSY_LOG("CFHD3DMuxDecoder::open:  Cannot start thread for right eye frame decoder!\n");
        m_rightEye.close();
        TessarayCFHDDecoder::close();
        return TSY_E_FAIL;
    }
    return TSY_OK;
}

uint32_t TessarayCFHD3DMuxDecoder::rightEyeLoop(void* self, TessarayThread*)
{
    auto* decoder = static_cast<TessarayCFHD3DMuxDecoder*>(self);
    for (;;) {
        decoder->m_go.wait(TSY_INFINITE);
        // Tested after waking, since close() uses the same event to wake the thread for its end.
        if (decoder->m_quit)
            return 0;
        decoder->m_rightResult = decoder->m_rightEye.decode(
            decoder->m_source->data(), decoder->m_source->size(), decoder->m_destination->rightEyeData());
        decoder->m_done.set();
    }
}

TessarayResult TessarayCFHD3DMuxDecoder::close()
{
    if (m_thread.hasThread()) {
        // The flag goes up before the signal, or the thread could wake, miss it and decode with
        // old pointers. The wait must finish before m_rightEye is closed, as the thread uses it.
        m_quit = true;
        m_go.set();
        m_thread.wait(TSY_INFINITE, nullptr);
    }
    m_rightEye.close();
    return TessarayCFHDDecoder::close();
}

TessarayResult TessarayCFHD3DMuxDecoder::decodeFrame(const TessarayFrameBuffer& source,
                                                     TessarayVideoFrameBuffer& destination)
{
    if (!destination.isStereo() || !destination.rightEyeData()) {
        TSY_LOG("CFHD3DMuxDecoder::decode, not a 3D frame\n");
        return TSY_E_FAIL;
    }
    if (!m_thread.hasThread())
        return TSY_E_DECODER_NOT_OPEN;
    m_source = &source;
    m_destination = &destination;
    m_go.set();
    const TessarayResult left = TessarayCFHDDecoder::decode(source.data(), source.size(), destination.data());
    // Waited for even when the left eye failed: the worker may still be reading the source and
    // writing the caller's picture.
    m_done.wait(TSY_INFINITE);
    if (left != TSY_OK) {
        TSY_LOG("CFHD3DMuxDecoder::decode, left eye decode failed\n");
        return left;
    }
    if (m_rightResult != TSY_OK) {
        TSY_LOG("CFHD3DMuxDecoder::decode, right eye decode failed\n");
        return m_rightResult;
    }
    return TSY_OK;
}

TessarayResult TessarayCFHD3DMuxDecoder::decode(const uint8_t*, uint64_t, uint8_t*)
{
    return TSY_E_FAIL;
}
