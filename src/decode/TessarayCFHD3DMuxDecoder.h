#pragma once
// Stereo CineForm samples into the two eyes of a stereo picture at once: the left eye is decoded
// on the calling thread while a thread of the decoder's own decodes the right eye. The two meet
// through two events, go and done, with one frame in flight at a time. Metadata and the channel
// count are the left eye's.

#include "decode/TessarayCFHDDecoder.h"

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"

#include <atomic>

class TessarayCFHD3DMuxDecoder final : public TessarayCFHDDecoder {
public:
    TessarayCFHD3DMuxDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat);
    ~TessarayCFHD3DMuxDecoder() override;

    // Opens both eyes and starts the right-eye thread; TSY_E_FAIL when any of them fails.
    TessarayResult open() override;
    // Stops the thread and closes both eyes; safe when not open.
    TessarayResult close() override;
    // Needs a stereo destination. The left eye's failure is reported before the right eye's.
    TessarayResult decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination) override;
    // One buffer cannot take two eyes: refused with TSY_E_FAIL.
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;

private:
    static uint32_t rightEyeLoop(void* self, TessarayThread* thread);

    TessarayCFHDDecoder m_rightEye;
    const TessarayFrameBuffer* m_source = nullptr; // written before go, read between go and done
    TessarayVideoFrameBuffer* m_destination = nullptr;
    TessarayEvent m_go;
    TessarayEvent m_done;
    TessarayThread m_thread;
    std::atomic<bool> m_quit = false;
    TessarayResult m_rightResult = TSY_OK;
};
