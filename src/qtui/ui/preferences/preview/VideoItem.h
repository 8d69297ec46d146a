#pragma once
// The QML element that shows a channel's live or played picture (QML: VideoItem, used through
// the VideoPreview component). It is a preview handler that a channel's composite preview
// feeds on the engine's frame thread: it keeps only the newest frame (a shared reference, no
// copy, no queue) and asks for a repaint; on Qt Quick's render thread it loads that frame into
// a chain of GPU stages (the picture with its flip and look-up table, or a stereo view; an
// analysis tool; the overlays) and shows the chain's result.
//
// Lock order: the composite's lock, then the item's frame lock. The format fields are written
// on the frame thread and read under the frame lock on the GUI and the render thread. The item
// detaches itself from its composite when it is destroyed.

#include "qtui/ui/CompositePreviewHandler.h"
#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"
#include "settings/BurnInSettings.h"
#include "settings/OverlaySettings.h"
#include "videoio/TessarayPreviewHandler.h"

#include <QPointer>
#include <QQuickItem>
#include <QSize>

#include <atomic>
#include <memory>
#include <mutex>

class AbstractVideoTexture;
class BurnInPreview;
class TessarayVideoFrameBuffer;

struct QmlModule;

class VideoItem : public QQuickItem, public TessarayPreviewHandler {
    Q_OBJECT
    Q_INTERFACES(TessarayPreviewHandler)
    Q_PROPERTY(CompositePreviewHandler* videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(uint frameWidth READ shownFrameWidth NOTIFY propertiesChanged)
    Q_PROPERTY(uint frameHeight READ shownFrameHeight NOTIFY propertiesChanged)
    Q_PROPERTY(int pixelFormat READ shownPixelFormat NOTIFY propertiesChanged)
    Q_PROPERTY(bool stereo READ shownStereo NOTIFY propertiesChanged)
    // Display aspect ratio: the forced one of the preview manager, 4/3 for SD, else width over
    // height (not a number before any format).
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY aspectRatioChanged)
    // How far a picture shown at another size is decimated before upload; 0 shows nothing.
    Q_PROPERTY(uint skipFactor READ skipFactor WRITE setSkipFactor NOTIFY skipFactorChanged)
    Q_PROPERTY(AnalysisManager* analysisManager READ analysisManager WRITE setAnalysisManager NOTIFY
                   analysisManagerChanged)
    Q_PROPERTY(OverlaySettings* overlaySettings READ overlaySettings WRITE setOverlaySettings NOTIFY
                   overlaySettingsChanged)
    // Flips, look-up table and forced aspect ratio of the picture.
    Q_PROPERTY(PreviewManager* previewManager READ previewManager WRITE setPreviewManager NOTIFY
                   previewManagerChanged)
    // How the eyes of stereo frames are shown.
    Q_PROPERTY(StereoPreviewManager* stereoPreviewManager READ stereoPreviewManager WRITE setStereoPreviewManager
                   NOTIFY stereoPreviewManagerChanged)
    Q_PROPERTY(BurnInSettings* burnIn READ burnIn WRITE setBurnIn NOTIFY burnInChanged)

public:
    explicit VideoItem(QQuickItem* parent = nullptr);
    ~VideoItem() override;

    // The decimation of a frame shown in an item of `itemSize`: none at one screen pixel per
    // picture pixel, 2 for SD, `skipFactor` otherwise, and more for pictures above 1080 lines.
    static uint32_t decimation(QSizeF itemSize, uint32_t frameWidth, uint32_t frameHeight, uint32_t skipFactor);

    // The preview handler, called through the composite.
    int32_t open() override;
    int32_t close() override;
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer> frame) override;
    void setFormat(uint32_t width, uint32_t height, int32_t format, bool isStereo) override;

    CompositePreviewHandler* videoOutput() const { return m_videoOutput; }
    void setVideoOutput(CompositePreviewHandler* output);
    uint shownFrameWidth() const;
    uint shownFrameHeight() const;
    int shownPixelFormat() const;
    bool shownStereo() const;
    double aspectRatio() const;
    uint skipFactor() const { return m_skipFactor; }
    void setSkipFactor(uint skipFactor);
    AnalysisManager* analysisManager() const { return m_analysisManager; }
    void setAnalysisManager(AnalysisManager* manager);
    OverlaySettings* overlaySettings() const { return m_overlaySettings; }
    void setOverlaySettings(OverlaySettings* settings);
    PreviewManager* previewManager() const { return m_previewManager; }
    void setPreviewManager(PreviewManager* manager);
    StereoPreviewManager* stereoPreviewManager() const { return m_stereoPreviewManager; }
    void setStereoPreviewManager(StereoPreviewManager* manager);
    BurnInSettings* burnIn() const { return m_burnIn; }
    void setBurnIn(BurnInSettings* settings);

    static void registerQmlType(const QmlModule& module);

signals:
    void videoOutputChanged();
    void propertiesChanged();
    void aspectRatioChanged();
    void skipFactorChanged();
    void analysisManagerChanged();
    void overlaySettingsChanged();
    void previewManagerChanged();
    void stereoPreviewManagerChanged();
    void burnInChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    // What a paint needs of the format, read in one go.
    struct Format {
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t pixelFormat = -1;
        bool stereo = false;
    };
    Format format() const;
    bool drawsWithOpenGl() const;
    double aspectOf(const Format& shown) const;
    // A settings object's change marks the chain for a rebuild at the next paint.
    void markChainDirty() { m_chainDirty = true; }
    // Stops listening to `old`, listens to `now`'s change signal, marks the chain dirty and
    // asks for a repaint.
    template <class Settings, class Signal>
    void follow(QPointer<Settings>& held, Settings* now, Signal changed);
    // The chain for a frame of `format` decimated to `textureSize`, shown at `displaySize`.
    std::unique_ptr<AbstractVideoTexture> buildChain(const Format& format, QSize textureSize, QSize displaySize) const;

    QPointer<CompositePreviewHandler> m_videoOutput;
    QPointer<AnalysisManager> m_analysisManager;
    QPointer<OverlaySettings> m_overlaySettings;
    QPointer<PreviewManager> m_previewManager;
    QPointer<StereoPreviewManager> m_stereoPreviewManager;
    QPointer<BurnInSettings> m_burnIn;
    uint m_skipFactor = 2;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_chainDirty{false};

    mutable std::mutex m_mutex; // guards the frame and the format fields
    std::shared_ptr<TessarayVideoFrameBuffer> m_frame;
    // The copy the burn-ins are drawn into, with its fonts; made at the first burned frame and
    // used only while the GUI thread waits for a paint.
    std::unique_ptr<BurnInPreview> m_burnIns;
};
