#pragma once
// A DeckLink card object (a video frame, its right eye, an audio packet) that a frame buffer
// wraps without copying: it holds one reference to the object and gives it back when the
// buffer lets go, so the card memory lives as long as any holder of the buffer.

#include "sdk/decklink/DeckLinkAPI.h"

#include "buffers/TessarayNativeFrame.h"

#include <atomic>

class BMDNativeFrame final : public TessarayNativeFrame {
public:
    // Takes a reference to `object`. `rightEye` (one reference, handed over) goes with a left eye.
    static BMDNativeFrame* hold(IUnknown* object, BMDNativeFrame* rightEye = nullptr);

    uint32_t addRef() override;
    // The last release gives the card object back and ends this holder.
    uint32_t release() override;
    TessarayNativeFrame* rightEyeFrame() override { return m_rightEye; }

private:
    BMDNativeFrame(IUnknown* object, BMDNativeFrame* rightEye);
    ~BMDNativeFrame() override = default;

    IUnknown* m_object;
    BMDNativeFrame* m_rightEye;
    std::atomic<uint32_t> m_refs{1};
};
