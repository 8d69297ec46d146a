#pragma once
// One card object's hold on a card: which card it is attached to and the input and output
// channel it chose. Everything the object does goes through here to the shared card state.

#include "sdk/bluefish/CardState.h"

namespace bluefish {

class CardSession {
public:
    CardSession() = default;
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;
    ~CardSession();

    int attach(int32_t cardId);
    int detach();
    bool attached() const;
    // The card of `cardId`, or the attached one for 0; null when there is none.
    std::shared_ptr<CardState> card(int32_t cardId) const;

    int setProperty(int32_t property, uint32_t value);
    int queryProperty(int32_t property, uint32_t& value);

    int waitInput(uint32_t& fieldCount);
    int waitOutput(uint32_t& fieldCount);
    int startFifo();
    int stopFifo();
    int capture(uint32_t tag);
    int frameInfo(OVERLAPPED* overlapped, BlueCaptureFrameInfo& info, uint32_t* fifoFrames);
    int stopPlayback();
    int render(uint32_t tag);
    int read(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset);
    int write(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset);

private:
    // What a call works with, taken at once.
    struct Hold {
        std::shared_ptr<CardState> state;
        std::shared_ptr<WaitToken> token;
        uint32_t input = 0;
        uint32_t output = 0;
    };
    Hold hold() const;

    mutable std::mutex mutex_; // guards the attachment and the channels
    std::shared_ptr<CardState> state_;
    std::shared_ptr<WaitToken> token_;
    uint32_t inputChannel_ = 2;  // input A
    uint32_t outputChannel_ = 0; // output A
};

} // namespace bluefish
