#pragma once
// The card's confidence preview: each input frame, on the card's thread, goes to the preview
// handler as a video buffer over the card frame's own memory. The handler is set and used
// under the callback's lock. Counted by COM rules: the last Release deletes it.

#include "sdk/decklink/DeckLinkAPI.h"

#include <atomic>
#include <mutex>

class TessarayPreviewHandler;

class TessarayBMDPreviewCallback final : public IDeckLinkScreenPreviewCallback {
public:
    TessarayBMDPreviewCallback() = default;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    // Nothing without a handler, once the application is exiting, or for a null frame.
    HRESULT DrawFrame(IDeckLinkVideoFrame* frame) override;

    void setHandler(TessarayPreviewHandler* handler);

private:
    ~TessarayBMDPreviewCallback() = default;

    std::mutex m_mutex;
    TessarayPreviewHandler* m_handler = nullptr;
    std::atomic<ULONG> m_refs{1};
};
