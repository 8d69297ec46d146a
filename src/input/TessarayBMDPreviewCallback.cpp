#include "input/TessarayBMDPreviewCallback.h"

#include "sdk/decklink/ComObject.h"

#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "input/AppExiting.h"
#include "input/BMDNativeFrame.h"
#include "videoio/TessarayPreviewHandler.h"

HRESULT TessarayBMDPreviewCallback::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IDeckLinkScreenPreviewCallback))
        return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDeckLinkScreenPreviewCallback*>(this);
    return S_OK;
}

ULONG TessarayBMDPreviewCallback::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

void TessarayBMDPreviewCallback::setHandler(TessarayPreviewHandler* handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = handler;
}

HRESULT TessarayBMDPreviewCallback::DrawFrame(IDeckLinkVideoFrame* frame)
{
    std::lock_guard lock(m_mutex);
    if (!m_handler || appExiting() || !frame)
        return S_OK;
    void* left = nullptr;
    frame->GetBytes(&left);
    const auto lines = uint32_t(frame->GetHeight());
    const auto pitch = uint32_t(frame->GetRowBytes());
    // The handler may keep the buffer (the preview shows the newest frame until the next), so
    // the buffer holds the card frame until it is dropped.
    decklink::ComPtr<IDeckLinkVideoFrame> rightEye;
    if (m_handler->stereo) {
        void* extensions = nullptr;
        if (frame->QueryInterface(IID_IDeckLinkVideoFrame3DExtensions, &extensions) == S_OK && extensions) {
            auto ext = decklink::ComPtr<IDeckLinkVideoFrame3DExtensions>::adopt(
                static_cast<IDeckLinkVideoFrame3DExtensions*>(extensions));
            IDeckLinkVideoFrame* eye = nullptr;
            if (ext->GetFrameForRightEye(&eye) == S_OK && eye)
                rightEye = decklink::ComPtr<IDeckLinkVideoFrame>::adopt(eye);
        }
    }
    std::shared_ptr<TessarayVideoFrameBuffer> buffer;
    if (rightEye) {
        void* right = nullptr;
        rightEye->GetBytes(&right);
        BMDNativeFrame* rightNative = BMDNativeFrame::hold(rightEye.get());
        buffer = std::make_shared<TessarayStereoVideoFrameBuffer>(left, right, lines, pitch,
                                                                  BMDNativeFrame::hold(frame, rightNative),
                                                                  rightNative, true, nullptr);
    } else {
        buffer = std::make_shared<TessarayVideoFrameBuffer>(left, lines, pitch, BMDNativeFrame::hold(frame), true,
                                                            nullptr);
    }
    buffer->setUsedLength(buffer->size());
    m_handler->preview(std::move(buffer));
    return S_OK;
}
