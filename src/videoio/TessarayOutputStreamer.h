#pragma once
// A video output endpoint: a card output, a timer-paced output, or a composite that forwards
// to other streamers. A frame source opens it with an output settings record and a callback,
// runs it, and from then on the streamer is the channel's clock: once per output frame, on its
// own thread and with none of its locks held that the callback could need, it calls
// `frameSync`, and the source answers with the next frame (allocVideoFrame, fill, sendFrame).
// Devices own their streamers; the concrete streamers live in the output library.

#include "videoio/TessarayRoutable.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

class TessarayFrame;
class TessarayVideoFrameBuffer;

// What the output plays; copied whole, never shared.
struct TessarayOutputStreamerSettings {
    int32_t resolution = -1;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    int32_t frameRate = -1;
    int32_t pixelFormat = -1;
    int32_t rowBytes = 0; // 0: the producer fills in the pitch of pixelFormat and width
    int32_t audioChannels = 0;
    bool stereo3D = false;
    bool usePsF = true;
    int32_t ancillaryOutput = 0; // nonzero: caption data of a frame goes out with it
    int32_t upconvertMode = 0;
    int32_t option1 = 0;
    int32_t option2 = 1;
};

class TessarayOutputStreamerCallback {
public:
    virtual ~TessarayOutputStreamerCallback() = default;
    virtual void frameSync() = 0;
    // A frame sent earlier is now on the card's output (its picture, its timecodes), told on
    // the streamer's thread before the frameSync of that frame: the frames between a sendFrame
    // and the card are not yet what the output shows. Only streamers that say
    // tellsAiredFrames() call it.
    virtual void frameAired(const TessarayFrame&) {}
};

class TessarayOutputStreamer : public QObject, public TessarayRoutable {
    Q_OBJECT

public:
    // `vendor`: 2 DeckLink, 3 Bluefish444, 4 AJA, 0 composite, 1 quad-split.
    TessarayOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor, int32_t model);
    ~TessarayOutputStreamer() override;

    // Stores the record and the callback and marks the streamer open; 0.
    virtual int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback);
    virtual bool isOpen() const;
    // Why the output cannot play pictures of the record, in words for the operator; empty when
    // it can. Asked before the open, so that a clip is refused at its load rather than aired
    // in a format the output was not set to.
    virtual std::string refusal(const TessarayOutputStreamerSettings&) const { return {}; }
    // Clears the open flag and the callback; 0.
    virtual int32_t close();
    // Queues or schedules one frame; 0, or a negative code.
    virtual int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) = 0;
    // Drops the frames queued and not yet out.
    virtual int32_t flush() = 0;
    virtual int32_t run() = 0;
    virtual int32_t stop() = 0;
    virtual bool isRunning() = 0;
    // A buffer in the device's frame format, the caller's until freeVideoFrame; null when none.
    virtual TessarayVideoFrameBuffer* allocVideoFrame() = 0;
    virtual void freeVideoFrame(TessarayVideoFrameBuffer* frame) = 0;
    virtual int32_t setValue(uint64_t value);
    virtual const TessarayOutputStreamerSettings* getSettings();
    virtual uint64_t getDeviceIndex();
    virtual uint64_t getChannelIndex();
    virtual bool is4K() const { return false; }
    virtual bool isBluefish444Output() const { return false; }
    virtual bool isStereo3D() const { return false; }
    // Whether the callback hears of every frame once the card puts it out (frameAired).
    virtual bool tellsAiredFrames() const { return false; }

    int32_t vendor() const { return m_vendor; }
    int32_t model() const { return m_model; }

protected:
    TessarayOutputStreamerCallback* callback() const { return m_callback; }

private:
    TessarayOutputStreamerSettings m_settings;
    TessarayOutputStreamerCallback* m_callback = nullptr;
    uint64_t m_value = 0;
    bool m_open = false;
    uint64_t m_deviceIndex;
    uint64_t m_channelIndex;
    int32_t m_vendor;
    int32_t m_model;
};
