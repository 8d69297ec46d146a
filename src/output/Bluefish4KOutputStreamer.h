#pragma once
// Plays a 4K picture (4096 x 2160 or 3840 x 2160) out of four Bluefish444 output channels as
// four quadrants, each a 2K or 1080 picture: top-left, top-right, bottom-left, bottom-right, in
// channel order. The card reads each quadrant from the 4K picture itself: every channel is told
// the quadrant's line bytes and lines and the 4K line pitch, and its DMA starts at the
// quadrant's first byte. Smaller pictures are centred in a black 4K frame first. A 4096-wide
// v210 line splits inside a group of six pixels, so its right half is re-grouped into a staging
// frame before it goes out.

#include "output/BluefishBaseOutputStreamer.h"
#include "output/BluefishBaseOutputStreamerImpl.h"

class Bluefish4KOutputStreamer : public BluefishBaseOutputStreamer {
    Q_OBJECT

public:
    // `channels`: the four quadrant channels in order. The channel value set on them is 0.
    Bluefish4KOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor, int32_t model,
                             std::vector<BluefishOutputChannelInfo> channels,
                             std::shared_ptr<TessarayAllocator> videoAllocator,
                             std::shared_ptr<TessarayAllocator> audioAllocator);

    // As the base; -1 with fewer channels than the output needs.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    // One picture of the settings' own size and pitch; null (logged) when the allocator has none.
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    bool is4K() const override { return true; }

    std::string outputName() const override { return "Bluefish4kOutput"; }
    std::string threadName() override;
    // The mode of one quadrant: 2K for the 2K and 4K pictures, 1080 otherwise; never PsF.
    uint32_t outputVideoMode(const TessarayOutputStreamerSettings& settings) const override;
    bool onChannelsReady() override;
    std::unique_ptr<TessarayVideoFrameBuffer> blackPicture(TessarayPixelFormat_t pixelFormat) override;
    uint64_t pictureBytes() const override { return m_sourceFrameBytes; }
    int32_t writeVideoFrame(const TessarayVideoFrameBuffer& buffer) override;

protected:
    // The channels the output drives.
    virtual size_t requiredChannels() const { return 4; }
    // Whether a 4096-wide v210 picture is re-grouped so that each right half starts a group.
    virtual bool splitsDci4KV210() const { return true; }
    // Starts the DMAs of the 4K picture at `picture`: by default its four quadrants.
    virtual void writePicture(const uint8_t* picture);
    // The 4K and source geometry of the open; false (logged) when the picture does not fit.
    bool prepare4KGeometry();
    uint32_t frameBytes4K() const { return m_frameBytes4K; }

private:
    void centre(const TessarayVideoFrameBuffer& buffer);
    void regroupRightHalves(const TessarayVideoFrameBuffer& buffer);

    BluefishDmaBlock m_staging;
    TessarayResolution_t m_resolution = -1;
    TessarayPixelFormat_t m_pixelFormat = -1;
    uint32_t m_lines4K = 0;
    uint32_t m_lineBytes4K = 0;
    uint32_t m_frameBytes4K = 0;
    uint32_t m_sourceWidth = 0;
    uint32_t m_sourceHeight = 0;
    uint32_t m_sourcePitch = 0;
    uint64_t m_sourceFrameBytes = 0;
};
