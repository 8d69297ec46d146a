#pragma once
// The preview handler an output graph's preview node is built over: it passes every call on to
// the handler the output manager holds at that moment, so that a handler set after the graph
// was built takes effect, and a manager without one previews nothing.

#include "videoio/TessarayPreviewHandler.h"

#include <memory>
#include <mutex>

class PreviewRelay final : public TessarayPreviewHandler {
public:
    void setTarget(std::shared_ptr<TessarayPreviewHandler> target);
    std::shared_ptr<TessarayPreviewHandler> target() const;

    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer> frame) override;
    void setFormat(uint32_t frameWidth, uint32_t frameHeight, int32_t pixelFormat, bool stereo) override;
    int32_t open() override;
    int32_t close() override;

private:
    mutable std::mutex m_lock;
    std::shared_ptr<TessarayPreviewHandler> m_target;
};
