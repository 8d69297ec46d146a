#pragma once
// A threaded node (four instances) that burns a channel's character output into the picture of
// every frame: up to five text blocks (timecode with status and encoder name, remaining
// timecode, file name, GPS position, user text) and three audio level meters (master, proxy,
// playback), laid out by the channel's CharacterOutputSettings. It hands on a new frame whose
// picture is a copy of the input with the burn-ins drawn in; the input picture is never
// changed. Whenever a block's text outgrows the configured block, and at the first frame, the
// size is reported through the callback (from pool threads).
//
// UpdateOverlayOutputSettings replaces the layout while the graph runs; each instance takes
// the current layout at every frame. The built-in font must be loaded before opening.

#include "filter/FrameGeometry.h"
#include "filter/TessarayThreadedFilter.h"
#include "settings/CharacterOutputSettings.h"

#include <memory>

class TessarayAllocator;

class OverlayFilterCallback {
public:
    virtual void charTimecodeSizeUpdated(int32_t width, int32_t height) = 0;
    virtual void charRemTimecodeSizeUpdated(int32_t width, int32_t height) = 0;
    virtual void fileNameSizeUpdated(int32_t width, int32_t height) = 0;
    virtual void gpsSizeUpdated(int32_t width, int32_t height) = 0;
    virtual void userTextSizeUpdated(int32_t width, int32_t height) = 0;
    virtual void masterAudioLevelsWidthUpdated(int32_t width) = 0;
    virtual void masterAudioLevelsHeightUpdated(int32_t height) = 0;
    virtual void proxyAudioLevelsWidthUpdated(int32_t width) = 0;
    virtual void proxyAudioLevelsHeightUpdated(int32_t height) = 0;
    virtual void playbackAudioLevelsWidthUpdated(int32_t width) = 0;
    virtual void playbackAudioLevelsHeightUpdated(int32_t height) = 0;

protected:
    ~OverlayFilterCallback() = default;
};

struct OverlayFilterSettings : TessarayFilterSettings {
    FrameGeometry geometry;
    TessarayPixelFormat_t pixelFormat = -1;
    // A block gets a text element only when its flag is set, whatever the layout says.
    bool timecodeBlock = false;
    bool remTimecodeBlock = false;
    bool fileNameBlock = false;
    bool gpsBlock = false;
    bool userTextBlock = false;
    OverlayFilterCallback* callback = nullptr;    // not owned; null for no reports
    std::shared_ptr<TessarayAllocator> allocator; // the burnt-in pictures come from here
    CharacterOutputSettings layout;
};

struct UpdateOverlayOutputSettings : TessarayFilterCmd {
    explicit UpdateOverlayOutputSettings(const CharacterOutputSettings& newLayout)
        : TessarayFilterCmd(FilterCmdCode::Update)
        , layout(newLayout)
    {
    }
    CharacterOutputSettings layout;
};

class OverlayFilter : public TessarayThreadedFilter {
public:
    static constexpr size_t kInstances = 4;
    explicit OverlayFilter(std::string name);

    // Takes the settings' layout as the current one, then opens as every threaded filter.
    bool open(const TessarayFilterSettings* settings) override;
    // While Running, an UpdateOverlayOutputSettings replaces the current layout.
    bool command(const TessarayFilterCmd& cmd) override;
    // The current layout into `layout`.
    void currentLayout(CharacterOutputSettings& layout);

protected:
    std::unique_ptr<Inst> createInst(const TessarayFilterSettings* settings) override;

private:
    class OverlayInst;
    TessarayCritSec m_layoutLock;
    CharacterOutputSettings m_layout;
};
