#pragma once
// One card channel of a Bluefish444 input source: its own card object (made at construction,
// destroyed with the channel), the completion object of its picture transfers and the record
// the capture FIFO's frame-info call fills. Index 0 of a source's channels answers every
// card-wide query. Used by one thread at a time (open's, then the capture thread).

#include "sdk/bluefish/BlueVelvet.h"

#include <cstdint>
#include <memory>

class BluefishCardChannel {
public:
    BluefishCardChannel();
    ~BluefishCardChannel();
    BluefishCardChannel(const BluefishCardChannel&) = delete;
    BluefishCardChannel& operator=(const BluefishCardChannel&) = delete;

    bool hasCard() const { return m_card != nullptr; }
    BlueVelvet4* card() const { return m_card.get(); }

    int attach(uint32_t cardIndex);
    void detach();
    int32_t cardType(uint32_t cardIndex);
    // 0 on success.
    int setProperty(uint32_t property, uint32_t value);
    // `value` goes in (some queries read an argument) and comes back; false when refused.
    bool queryProperty(uint32_t property, uint32_t& value);
    // Returns at the next input frame with the card's field count; false when the card is gone.
    bool waitInputSync(uint32_t updateFormat, uint32_t& fieldCount);
    int startFifo();
    int stopFifo();
    int captureInto(uint32_t bufferIndex);
    // The next frame the FIFO captured; false when none is there (the record's buffer id -1).
    bool fetchFrameInfo();
    const BlueCaptureFrameInfo& frameInfo() const { return m_frameInfo; }

    // The picture of card buffer `bufferId`, asynchronously; waitImageRead gives its byte count.
    void startImageRead(void* destination, uint32_t bytes, uint32_t bufferId);
    uint32_t waitImageRead();
    // A synchronous read of `tag` (HANC or VANC) of card buffer `bufferId`; the library's result.
    int readSync(void* destination, uint32_t bytes, uint32_t bufferId, uint32_t tag);

private:
    struct CardDeleter {
        void operator()(BlueVelvet4* card) const { BlueVelvetDestroy(card); }
    };
    std::unique_ptr<BlueVelvet4, CardDeleter> m_card;
    OVERLAPPED m_overlapped;
    BlueCaptureFrameInfo m_frameInfo;
    uint32_t m_fifoFrames = 0;
};
