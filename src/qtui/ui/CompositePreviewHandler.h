#pragma once
// A channel's preview as the engines see it: one preview handler that passes every call on to
// each handler attached to it, in practice the video items that show the channel in several
// views at once. Items come and go while frames flow: one attached while the composite is open
// first gets the current format and is opened. The composite owns none of them; a handler must
// be detached before it is destroyed, and is never called once detachPreview has returned.
// Failures of attached handlers are logged, never passed to the engine. Any thread; a handler
// must not call back into the composite from its operations.

#include "videoio/TessarayPreviewHandler.h"

#include <QList>
#include <QObject>

#include <mutex>

struct QmlModule;

Q_DECLARE_INTERFACE(TessarayPreviewHandler, "TessarayPreviewHandler")

class CompositePreviewHandler : public QObject, public TessarayPreviewHandler {
    Q_OBJECT
    Q_INTERFACES(TessarayPreviewHandler)

public:
    explicit CompositePreviewHandler(QObject* parent = nullptr);

    // False when the handler refused to open; it is then closed again and not attached.
    bool attachPreview(TessarayPreviewHandler* handler);
    void detachPreview(TessarayPreviewHandler* handler);

    int32_t open() override;
    int32_t close() override;
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer> frame) override;
    void setFormat(uint32_t width, uint32_t height, int32_t format, bool isStereo) override;
    void setPreviewSize(int32_t width, int32_t height) override;

    static void registerQmlType(const QmlModule& module);

private:
    // Gives `handler` the composite's format and opens it; false (and closed again) on a refusal.
    bool openHandler(TessarayPreviewHandler* handler, const char* caller);

    std::mutex m_mutex; // guards every field, and every call into an attached handler
    QList<TessarayPreviewHandler*> m_previews;
    bool m_opened = false;
};
