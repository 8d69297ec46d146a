#include "qtui/ui/preferences/preview/VideoItem.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/preferences/preview/PreviewBurnIns.h"
#include "qtui/ui/preferences/preview/PreviewChain.h"
#include "qtui/ui/preferences/preview/PreviewTexture.h"
#include "qtui/ui/preferences/preview/VideoNode.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cmath>

namespace {

// NTSC and PAL, interlaced or progressive: shown at 4/3 and always decimated by 2.
bool isStandardDefinition(uint32_t width, uint32_t height)
{
    const TessarayResolution_t code = getResolutionCode(int32_t(width), int32_t(height), false);
    return code == TsyResolution::NTSC || code == TsyResolution::PAL || code == TsyResolution::NTSCp ||
           code == TsyResolution::PALp;
}

} // namespace

VideoItem::VideoItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &VideoItem::propertiesChanged, this, &VideoItem::aspectRatioChanged);
}

// An item that QML deletes while it is still attached leaves the composite first, so that no
// frame thread calls into it afterwards.
VideoItem::~VideoItem()
{
    if (m_videoOutput)
        m_videoOutput->detachPreview(this);
}

uint32_t VideoItem::decimation(QSizeF itemSize, uint32_t frameWidth, uint32_t frameHeight, uint32_t skipFactor)
{
    if (itemSize.width() == frameWidth && itemSize.height() == frameHeight)
        return 1;
    uint32_t skip = isStandardDefinition(frameWidth, frameHeight) ? 2 : skipFactor;
    if (frameHeight > 1080 && skip > 1)
        skip *= uint32_t(std::lround(frameHeight / 1080.0));
    return skip;
}

int32_t VideoItem::open()
{
    m_started = true;
    return 0;
}

int32_t VideoItem::close()
{
    m_started = false;
    std::lock_guard lock(m_mutex);
    m_frame.reset();
    return 0;
}

// The newest frame replaces the one not yet painted; the repaint is asked for on the GUI thread.
int32_t VideoItem::preview(std::shared_ptr<TessarayVideoFrameBuffer> frame)
{
    {
        std::lock_guard lock(m_mutex);
        m_frame = std::move(frame);
    }
    QMetaObject::invokeMethod(this, &QQuickItem::update, Qt::QueuedConnection);
    return 0;
}

// A new format drops the frame, so that a picture of the old size is never shown at the new one.
void VideoItem::setFormat(uint32_t width, uint32_t height, int32_t format, bool isStereo)
{
    {
        std::lock_guard lock(m_mutex);
        m_frame.reset();
        TessarayPreviewHandler::setFormat(width, height, format, isStereo);
    }
    m_chainDirty = true;
    QMetaObject::invokeMethod(this, &VideoItem::propertiesChanged, Qt::QueuedConnection);
}

VideoItem::Format VideoItem::format() const
{
    std::lock_guard lock(m_mutex);
    return {frameWidth, frameHeight, pixelFormat, stereo};
}

uint VideoItem::shownFrameWidth() const { return format().width; }

uint VideoItem::shownFrameHeight() const { return format().height; }

int VideoItem::shownPixelFormat() const { return format().pixelFormat; }

bool VideoItem::shownStereo() const { return format().stereo; }

double VideoItem::aspectRatio() const { return aspectOf(format()); }

double VideoItem::aspectOf(const Format& shown) const
{
    if (m_previewManager && m_previewManager->forceAspectRatio() > 0)
        return m_previewManager->forceAspectRatio();
    if (isStandardDefinition(shown.width, shown.height))
        return 4.0 / 3.0;
    return double(shown.width) / double(shown.height);
}

void VideoItem::setVideoOutput(CompositePreviewHandler* output)
{
    if (output == m_videoOutput)
        return;
    if (m_videoOutput)
        m_videoOutput->detachPreview(this);
    m_videoOutput = output;
    if (m_videoOutput)
        m_videoOutput->attachPreview(this);
    emit videoOutputChanged();
    update();
}

void VideoItem::setSkipFactor(uint skipFactor)
{
    if (skipFactor == m_skipFactor)
        return;
    m_skipFactor = skipFactor;
    emit skipFactorChanged();
    update();
}

template <class Settings, class Signal>
void VideoItem::follow(QPointer<Settings>& held, Settings* now, Signal changed)
{
    if (held)
        disconnect(held, nullptr, this, nullptr);
    held = now;
    if (now)
        connect(now, changed, this, &VideoItem::markChainDirty);
    m_chainDirty = true;
}

void VideoItem::setAnalysisManager(AnalysisManager* manager)
{
    if (manager == m_analysisManager)
        return;
    follow(m_analysisManager, manager, &AnalysisManager::dataChanged);
    emit analysisManagerChanged();
    update();
}

void VideoItem::setOverlaySettings(OverlaySettings* settings)
{
    if (settings == m_overlaySettings)
        return;
    follow(m_overlaySettings, settings, &OverlaySettings::settingsChanged);
    emit overlaySettingsChanged();
    update();
}

// The manager's changes also change the aspect ratio the picture is laid out with.
void VideoItem::setPreviewManager(PreviewManager* manager)
{
    if (manager == m_previewManager)
        return;
    follow(m_previewManager, manager, &PreviewManager::dataChanged);
    if (manager)
        connect(manager, &PreviewManager::dataChanged, this, &VideoItem::aspectRatioChanged);
    emit previewManagerChanged();
    emit aspectRatioChanged();
    update();
}

void VideoItem::setStereoPreviewManager(StereoPreviewManager* manager)
{
    if (manager == m_stereoPreviewManager)
        return;
    follow(m_stereoPreviewManager, manager, &StereoPreviewManager::dataChanged);
    emit stereoPreviewManagerChanged();
    update();
}

void VideoItem::setBurnIn(BurnInSettings* settings)
{
    if (settings == m_burnIn)
        return;
    m_burnIn = settings;
    if (!settings)
        m_burnIns.reset();
    emit burnInChanged();
    update();
}

std::unique_ptr<AbstractVideoTexture> VideoItem::buildChain(const Format& format, QSize textureSize,
                                                            QSize displaySize) const
{
    return buildPreviewChain({m_previewManager, m_stereoPreviewManager, m_analysisManager, m_overlaySettings},
                             format.stereo, QSize(int(format.width), int(format.height)), textureSize, displaySize,
                             aspectOf(format));
}

// The chain draws with OpenGL: a window drawn in software (no OpenGL on the machine) shows no
// picture.
bool VideoItem::drawsWithOpenGl() const
{
    const QQuickWindow* shownIn = window();
    return shownIn && shownIn->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

QSGNode* VideoItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* /*data*/)
{
    auto* node = static_cast<VideoNode*>(oldNode);
    // The frame and its format are taken under the lock and drawn without it, so that the
    // engine's frame thread never waits for a paint to hand over the next frame.
    Format shown;
    std::shared_ptr<TessarayVideoFrameBuffer> loaded;
    {
        std::lock_guard lock(m_mutex);
        shown = {frameWidth, frameHeight, pixelFormat, stereo};
        loaded = m_frame;
    }
    if (m_skipFactor == 0 || !m_videoOutput || !m_started || !loaded || shown.width == 0 || shown.height == 0 ||
        width() <= 0 || height() <= 0 || !drawsWithOpenGl()) {
        delete node;
        return nullptr;
    }
    const uint32_t skip = decimation(size(), shown.width, shown.height, m_skipFactor);
    const QSize textureSize{int(shown.width / skip), int(shown.height / skip)};
    const QSize displaySize{int(width()), int(height())};
    if (!node || node->displaySize() != displaySize) {
        delete node;
        node = new VideoNode(displaySize, window());
        m_chainDirty = true;
    }
    // A chain is sized when it is built: a new decimation needs a new chain.
    if (m_chainDirty.exchange(false) || node->textureSize() != textureSize)
        node->setTexture(std::make_unique<PreviewTexture>(displaySize, buildChain(shown, textureSize, displaySize)),
                         textureSize);
    if (m_burnIn && m_burnIn->enabled()) {
        if (!m_burnIns)
            m_burnIns = std::make_unique<BurnInPreview>();
        if (auto burned = m_burnIns->burn(*loaded, *m_burnIn, shown.width, shown.height, shown.pixelFormat))
            loaded = std::move(burned);
    }
    node->texture()->load(loaded, shown.width, shown.height, shown.pixelFormat, skip);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

void VideoItem::registerQmlType(const QmlModule& module)
{
    module.creatable<VideoItem>("VideoItem");
}
