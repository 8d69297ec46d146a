#pragma once
// Plays frames out of one DeckLink card output through the card's scheduled playback. The owner
// renders into device frames (allocVideoFrame: the card's own frames, their memory taken from
// the device's allocator) and hands them back in sendFrame; each is scheduled one frame duration
// after the previous one, from stream time 0 after every open, flush and stop, but never for a
// slot the card's clock has passed (an owner that fell behind gets the last picture shown again,
// and its later frames air on their ticks), with its RP188
// timecode and, when the settings ask for it, its caption packets in the vertical blanking. Its
// audio is repacked to the card's 16-bit channels and queued until the card asks for audio (a
// frame due at the card's next tick sends it at once).
// Every frame the card is done with (shown, late, dropped or flushed) ticks the callback once.
//
// The owner's calls come from its threads, one at a time; the card's callbacks come on the
// card's threads. The audio lock guards the audio queue and its stream position.

#include "videoio/TessarayOutputStreamer.h"

#include "output/AiredFrameLog.h"

#include "base/TessarayCritSec.h"
#include "sdk/decklink/ComObject.h"
#include "sdk/decklink/DeckLinkAPI.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TessarayAllocator;
class TessarayAudioFrameBuffer;
class TessarayFrameAllocator;

class TessarayBMDOutputStreamer final : public TessarayOutputStreamer {
    Q_OBJECT

public:
    // Holds a reference to `deckLink`; device frames take their memory from `videoAllocator`.
    TessarayBMDOutputStreamer(IDeckLink* deckLink, uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor,
                              int32_t model, std::shared_ptr<TessarayAllocator> videoAllocator);
    ~TessarayBMDOutputStreamer() override;

    // The card's output, its display modes and the frame memory; 0, or -4 without an output.
    int32_t initOutput();

    // 0; -2 already open; -5 the card refused; -6 mode not supported; -7 no callback object.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    int32_t close() override;
    std::string refusal(const TessarayOutputStreamerSettings& settings) const override;
    // 0; -8 empty frame; -9 not running; -10 refused by the card; -11 too many scheduled.
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override;
    int32_t flush() override;
    int32_t run() override;
    int32_t stop() override;
    bool isRunning() override;
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override;
    int32_t setValue(uint64_t) override { return 0; }
    bool tellsAiredFrames() const override { return true; }

private:
    class OutputCallback;
    class FrameMemory;
    struct QueuedAudio {
        std::vector<int16_t> samples;
        uint32_t sampleFrames = 0;
        uint64_t position = 0; // on the card's sound stream
    };

    // Moves the schedule on to the card's next slot when it fell behind: a frame scheduled for a
    // slot already aired would be dropped, and every one after it too. True when the frame is
    // due at the card's next tick.
    bool keepAheadOfCard();
    // Where slot `slot` starts on the sound stream, in sample frames.
    uint64_t samplesBefore(uint64_t slot) const;
    void queueAudio(const std::shared_ptr<TessarayAudioFrameBuffer>& audio, bool mute);
    void scheduleQueuedAudio();
    void flushAudio();
    // Stops the card's playback and drops its audio; the next frame starts at stream time 0.
    void stopPlayback(const char* failure);
    // The card is done with `frame`: the one after it in the schedule is on air.
    void frameCompleted(IDeckLinkVideoFrame* frame, BMDOutputFrameCompletionResult result);
    void writeTimecode(IDeckLinkMutableVideoFrame* frame, const TessarayFrame& source);
    void writeCaptions(IDeckLinkMutableVideoFrame* frame, const TessarayFrame& source);
    // Why the card cannot play the record, empty when it can; fills in the card's answer and
    // its display mode for the open.
    std::string cardRefusal(const TessarayOutputStreamerSettings& record, BMDDisplayModeSupport& support,
                            IDeckLinkDisplayMode*& found) const;
    // The card's connections, conversions and progressive output from prefs.ini; 0, or -5 at
    // the first setting the card refuses (logged; the open goes on).
    int32_t configureCard();
    // A new frame of the open format and its bytes; null, logged with the two texts, on failure.
    IDeckLinkMutableVideoFrame* createDeviceFrame(void*& bytes, const char* createFailure, const char* bytesFailure);
    // Takes the callbacks off the card and disables its video and audio output.
    void disableCardOutput();
    void resetFields();

    IDeckLink* const m_deckLink;
    IDeckLinkOutput* m_output = nullptr;
    std::vector<IDeckLinkDisplayMode*> m_modes;
    // Shared with the card, which keeps its reference (and frames made from it) past our end.
    decklink::ComPtr<FrameMemory> m_frameMemory;
    std::unique_ptr<OutputCallback> m_callbackObject;

    bool m_opened = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    BMDPixelFormat m_pixelFormat;
    BMDDisplayMode m_displayMode;
    BMDTimeValue m_frameDuration = 0;
    BMDTimeScale m_timeScale = 0;
    uint32_t m_audioChannels = 0;
    bool m_playbackStarted = false;
    bool m_running = false;
    uint64_t m_frameCount = 0;
    AiredFrameLog m_scheduled; // by device frame

    TessarayCritSec m_audioLock;
    std::deque<QueuedAudio> m_audioQueue;
    uint64_t m_audioPosition = 0; // of the next queued sound
};
