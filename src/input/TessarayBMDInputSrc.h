#pragma once
// The input source of a DeckLink card (or sub-device). The device creates it, checks it with
// initConfig and puts it behind the test-signal generator. open configures the card's
// connections and conversions and enables video and audio; start installs the frame callback
// and starts the card's streams. Each frame the card delivers runs the frame path on the
// card's callback thread (TessarayBMDInputSrcFramePath.cpp): signal loss, dropped frames,
// RP188 timecode, audio (card, external analog or silence), the held last good frame, and
// the hand-over to the sink of buffers that wrap the card memory without copying.
//
// open, close, start and stop are serialised by the main lock; the flags are read without it.
// stop waits for a frame being delivered, so the frame path never touches what stop gives
// back. close stops a started stream first. The card queries (hardwareClock, isGenlocked) may
// come from any thread, the sink's calls included, so they take a lock of their own that only
// guards the card interfaces and the time scale they read.

#include "sdk/decklink/DeckLinkAPI.h"

#include "base/TessarayCritSec.h"
#include "decode/captions/CaptionDecoder.h"
#include "input/AnalogAudioRing.h"
#include "input/AudioDelayLine.h"
#include "utils/AnalogAudio.h"
#include "utils/TessarayTimecode.h"
#include "videoio/TessarayInputSrc.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TessarayAudioFrameBuffer;
class TessarayBMDPreviewCallback;
class TessarayCachedAllocator;
class TessarayVideoFrameBuffer;

class TessarayBMDInputSrc final : public TessarayInputSrc,
                                  public IDeckLinkInputCallback,
                                  public IAnalogAudioCallback {
    Q_OBJECT

public:
    TessarayBMDInputSrc(IDeckLink* deckLink, uint64_t deviceIndex, int32_t inputIndex);
    // Stops and closes what is still running, then lets go of the card.
    ~TessarayBMDInputSrc() override;

    // Takes the card's configuration interface (0xE0008801 without one) and, for the genlock
    // status, its output interface.
    int32_t initConfig();

    int32_t open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink) override;
    int32_t close() override;
    int32_t start() override;
    int32_t stop() override;
    bool isStreaming() const override { return m_streaming; }
    bool isStarted() const override { return m_started; }
    bool isOpen() const override { return m_opened; }
    bool hasAudio() const override { return m_audioEnabled; }
    bool isGenlocked() const override;
    bool isDropFrame() const override { return m_dropFrame; }
    bool isStereo3D() const override;
    int64_t hardwareClock() const override;
    const TessarayInputSrcSettings* settings() const override { return &m_settings; }
    int32_t setPreviewHandler(TessarayPreviewHandler* handler) override;
    void reservedHook() override {}
    int32_t sourceCode() const override { return 1; }

    // IDeckLinkInputCallback: the card counts references, but the source's life is its owners'.
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; }
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* newMode,
                                    BMDDetectedVideoInputFormatFlags flags) override;
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* video, IDeckLinkAudioInputPacket* audio) override;

    // IAnalogAudioCallback: on the audio engine's thread.
    void deliverAnalogAudio(const uint8_t* data, uint32_t bytes) override;

private:
    // open's steps.
    int32_t configureVideo();
    int32_t chooseAudioInput();
    int32_t enableVideo();
    int32_t enableAudio();
    void disableAudio();
    int32_t setAudioEnabled(bool enabled);
    void releaseHeld();
    // Gives back the preview callback and the card's input interface (null afterwards).
    void releaseInput();

    // The frame path, on the card's thread.
    bool signalLost(); // true: drop the frame
    void checkCardAudio(IDeckLinkAudioInputPacket* packet);
    IDeckLinkAudioInputPacket* takeAnalogAudio(uint64_t frameNumber);
    void checkDrops(BMDTimeValue streamTime, BMDTimeValue frameDuration);
    TessarayTimecode readTimecode(IDeckLinkVideoInputFrame* video, uint32_t& userBits);
    void holdFrame(const uint8_t* left, const uint8_t* right, size_t frameSize, const uint8_t* audio,
                   size_t audioBytes);
    void pasteHeldFrame(uint8_t* left, uint8_t* right, size_t frameSize, uint8_t* audio, size_t audioBytes);
    std::shared_ptr<TessarayVideoFrameBuffer> wrapVideo(IDeckLinkVideoInputFrame* video, IDeckLinkVideoFrame* rightEye,
                                                        void* left, void* right);
    void scanAncillary(IDeckLinkVideoInputFrame* video, TessarayVideoFrameBuffer& buffer);
    std::shared_ptr<TessarayAudioFrameBuffer> wrapAudio(IDeckLinkAudioInputPacket* packet);
    std::shared_ptr<TessarayAudioFrameBuffer> silence();

    TessarayInputSink* m_sink = nullptr;
    TessarayInputSrcSettings m_settings;
    IDeckLink* m_deckLink;
    IDeckLinkInput* m_input = nullptr;
    mutable IDeckLinkOutput* m_output = nullptr;
    IDeckLinkConfiguration* m_configuration = nullptr;
    TessarayBMDPreviewCallback* m_preview = nullptr;
    BMDDisplayMode m_displayMode = 0;
    BMDPixelFormat m_pixelFormat = 0;
    BMDTimeValue m_frameDuration = 0;
    BMDTimeScale m_timeScale = 0;
    std::optional<BMDTimeValue> m_lastStreamTime; // of the previous frame of the stream, if any
    std::atomic<bool> m_dropFrame{false};
    std::atomic<uint64_t> m_frameCounter{0};
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_streaming{false};
    bool m_audioPresent = true;
    std::atomic<bool> m_audioEnabled{false};
    std::shared_ptr<TessarayCachedAllocator> m_videoAllocator;
    std::shared_ptr<TessarayCachedAllocator> m_audioAllocator;
    uint8_t* m_heldVideo = nullptr;
    size_t m_heldVideoSize = 0;
    bool m_heldStereo = false;
    uint8_t* m_heldAudio = nullptr;
    size_t m_heldAudioSize = 0;
    uint32_t m_lossCount = 0;
    bool m_lossReported = false;
    AnalogAudioRing m_analogRing;
    std::vector<uint8_t> m_analogScratch;
    bool m_analogStarted = false;
    std::shared_ptr<AnalogAudioEngine> m_analogEngine; // while attached to it
    uint64_t m_samplesCounted = 0;
    uint64_t m_framesCounted = 0;
    CaptionDecoder m_captions;
    std::unique_ptr<AudioDelayLine> m_delayLine;
    TessarayCritSec m_lock;
    mutable std::mutex m_queryLock; // m_input, m_output and m_timeScale as the queries read them
    std::atomic<ULONG> m_refs{1};
};
