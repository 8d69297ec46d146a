/*
 * Fans preview calls out to a changing set of handlers. Format and size are stored in the
 * inherited fields as well as passed on, so openHandler() can replay them to a handler that joined
 * later. m_opened records whether the engine has the preview open and decides if attaching and
 * detaching also open and close the handler. One mutex is held through all these calls, so they
 * run one at a time.
 */
#include "qtui/ui/CompositePreviewHandler.h"

#include "qtui/ui/QmlModule.h"

#include "base/TessarayDbg.h"

CompositePreviewHandler::CompositePreviewHandler(QObject* parent) : QObject(parent) {}

// The caller must hold m_mutex, which is not recursive. Format and size are set before open(), so
// the handler knows them when it opens.
bool CompositePreviewHandler::openHandler(TessarayPreviewHandler* handler, const char* caller)
{
    handler->setFormat(frameWidth, frameHeight, pixelFormat, stereo);
    handler->setPreviewSize(previewWidth, previewHeight);
    if (handler->open() >= 0)
        return true;
    // Closed even though open() failed, to drop whatever it had set up by then.
    handler->close();
    TSY_LOG("%s: Failed to open preview handler", caller);
    return false;
}

bool CompositePreviewHandler::attachPreview(TessarayPreviewHandler* handler)
{
    std::lock_guard lock(m_mutex);
    // While the composite is closed the handler is just listed, and open() gives it the format
    // later. If 1920x1080 was set before it joined, it learns of that size at that point.
    if (m_opened && !openHandler(handler, "CompositePreviewHandler::attachPreview"))
        return false;
    m_previews.append(handler);
    return true;
}

void CompositePreviewHandler::detachPreview(TessarayPreviewHandler* handler)
{
    std::lock_guard lock(m_mutex);
    // An unknown handler is ignored and not closed. Attaching is not checked for duplicates, so a
    // handler attached twice needs two detaches.
    if (!m_previews.removeOne(handler))
        return;
    if (m_opened && handler->close() < 0)
        TSY_LOG("%s: Failed to close preview handler", "CompositePreviewHandler::detachPreview");
}

// A handler that refuses to open stays attached: it still gets the frames, and may take them
// once the engine opens the preview again.
int32_t CompositePreviewHandler::open()
{
    std::lock_guard lock(m_mutex);
    // Set whatever the handlers answer, so those attached from now on are opened at once.
    m_opened = true;
    for (TessarayPreviewHandler* handler : std::as_const(m_previews))
        openHandler(handler, "CompositePreviewHandler::open");
    return 0;
}

int32_t CompositePreviewHandler::close()
{
    std::lock_guard lock(m_mutex);
    // A handler that fails to close does not keep the others, or the composite itself, from being
    // closed.
    for (TessarayPreviewHandler* handler : std::as_const(m_previews))
        if (handler->close() < 0)
            TSY_LOG("%s: Failed to close preview handler", "CompositePreviewHandler::close");
    m_opened = false;
    return 0;
}

int32_t CompositePreviewHandler::preview(std::shared_ptr<TessarayVideoFrameBuffer> frame)
{
    // Held while the frame is handed out, so detachPreview() waits until delivery is over. A slow
    // handler therefore delays the others and the GUI calls.
    std::lock_guard lock(m_mutex);
    for (TessarayPreviewHandler* handler : std::as_const(m_previews))
        if (handler->preview(frame) < 0)
            TSY_LOG("%s: Failed to preview video frame buffer", "CompositePreviewHandler::preview");
    return 0;
}

// The format is stored under the lock, since an item attached on the GUI thread reads it.
void CompositePreviewHandler::setFormat(uint32_t width, uint32_t height, int32_t format, bool isStereo)
{
    std::lock_guard lock(m_mutex);
    // The qualified call stores the values in the base class, from where openHandler() reads them.
    TessarayPreviewHandler::setFormat(width, height, format, isStereo);
    for (TessarayPreviewHandler* handler : std::as_const(m_previews))
        handler->setFormat(width, height, format, isStereo);
}

void CompositePreviewHandler::setPreviewSize(int32_t width, int32_t height)
{
    std::lock_guard lock(m_mutex);
    TessarayPreviewHandler::setPreviewSize(width, height);
    for (TessarayPreviewHandler* handler : std::as_const(m_previews))
        handler->setPreviewSize(width, height);
}

void CompositePreviewHandler::registerQmlType(const QmlModule& module)
{
    module.uncreatable<CompositePreviewHandler>("CompositePreviewHandler");
}
