#pragma once
// One Bluefish-shaped card as the card objects share it: the property values of the card and of
// its channels, the card buffers of every input and output channel, the capture FIFOs, and the
// card's interrupts. It follows its board's clock: a worker takes each tick from the clock
// thread, captures into the buffers that wait for a frame, airs the current output buffers and
// then wakes the threads waiting for that interrupt.

#include "sdk/bluefish/BlueCardState.h"
#include "sdk/bluefish/BlueTypes.h"
#include "sdk/vcard/Board.h"

#include <array>
#include <condition_variable>
#include <atomic>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace bluefish {

// What one card buffer of an input channel holds: the frame captured into it.
struct CapturedFrame {
    vcard::CardFramePtr frame; // null: never captured
    uint32_t fieldCount = 0;
    uint32_t videoMode = kBlueInvalidMode;
};

// The property scope: card-wide, or the input or output channel a card object chose.
enum class Scope { Card, Input, Output };
Scope propertyScope(int32_t property);

// What a card object waits on: cleared by detach so that its waits return.
struct WaitToken {
    bool open = true;
};

class CardState : public std::enable_shared_from_this<CardState> {
public:
    CardState(std::shared_ptr<vcard::Board> board, int cardNumber);
    ~CardState();

    int cardNumber() const { return cardNumber_; }
    const vcard::BoardDescription& spec() const { return spec_; }
    std::shared_ptr<vcard::Board> board() const { return board_.lock(); }

    // A card object attaches and detaches; the clock is let go with the last one.
    void attach();
    void detach();

    // ---- properties (channel: the caller's input or output channel as the scope asks)
    int setProperty(uint32_t inputChannel, uint32_t outputChannel, int32_t property, uint32_t value);
    int queryProperty(uint32_t inputChannel, uint32_t outputChannel, int32_t property, uint32_t& value);
    std::vector<PropertyWrite> writes() const;
    void clearWrites();
    std::optional<uint32_t> value(int32_t channel, int32_t property) const;
    void setHealth(uint32_t core, uint32_t boardTemperature, uint32_t fan);

    // ---- interrupts: BLUE_OK with the field count, BLUE_SHUT_DOWN when the token closed
    int waitInput(uint32_t inputChannel, const std::shared_ptr<WaitToken>& token, uint32_t& fieldCount);
    int waitOutput(uint32_t outputChannel, const std::shared_ptr<WaitToken>& token, uint32_t& fieldCount);
    // Closes a card object's token: its waits return.
    void close(WaitToken& token);
    // A thread that waited on the card has ended: a tick that released it does not wait for it.
    void threadEnded(std::thread::id thread);
    size_t waiters() const;
    uint64_t waitsBegun() const;
    bool waitForWaiters(size_t n);

    // ---- capture
    int startFifo(uint32_t inputChannel);
    int stopFifo(uint32_t inputChannel);
    int requestCapture(uint32_t inputChannel, uint32_t bufferIndex);
    int nextFifoFrame(uint32_t inputChannel, BlueCaptureFrameInfo& info, uint32_t& queued);
    // The frame in a buffer of the channel, for a read.
    CapturedFrame capturedFrame(uint32_t inputChannel, uint32_t bufferIndex) const;
    uint32_t inputValue(uint32_t inputChannel, int32_t property, uint32_t fallback) const;

    // ---- playback
    int stopPlayback(uint32_t outputChannel);
    int renderBuffer(uint32_t outputChannel, uint32_t bufferIndex);
    // Stores bytes into an output buffer's picture or HANC area.
    int writeOutput(uint32_t outputChannel, uint32_t bufferIndex, bool hanc, std::vector<uint8_t> bytes);

private:
    struct InputChannel {
        std::array<CapturedFrame, kBlueCardBuffers> buffers;
        std::optional<uint32_t> pendingCapture;
        bool fifoRunning = false;
        std::deque<uint32_t> fifo;
        std::optional<uint32_t> held; // the buffer of the last frame info handed out
        uint32_t fifoDropped = 0;
        int64_t lastInterrupt = -1;
    };
    struct OutputChannel {
        std::array<std::shared_ptr<const std::vector<uint8_t>>, kBlueCardBuffers> pictures;
        std::array<std::shared_ptr<const std::vector<uint8_t>>, kBlueCardBuffers> hanc;
        std::optional<uint32_t> current;
        bool fresh = false; // a new buffer became current since the last tick
    };
    class Ticker;

    int64_t channelKey(Scope scope, uint32_t inputChannel, uint32_t outputChannel) const;
    bool ensureClock(const vcard::FrameRate& rate);
    void releaseClock();
    vcard::VideoFormat configuredFormat(int port) const;
    vcard::FrameRate outputRate(uint32_t outputChannel) const;
    std::optional<vcard::VideoFormat> signalAt(int port, uint64_t boardTick) const;
    uint32_t inputMode(uint32_t inputChannel) const;
    uint32_t linkType(uint32_t connectorId) const;
    uint32_t healthWord() const;
    InputChannel& input(uint32_t inputChannel);
    OutputChannel& output(uint32_t outputChannel);
    int waitFor(const std::function<int64_t()>& interrupt, const std::shared_ptr<WaitToken>& token,
                uint32_t& fieldCount);

    // The worker's part of a tick.
    void runTick(uint64_t boardTick);
    // Waits until the threads the last manual tick released wait again, or for a time limit.
    void awaitReleased();
    void captureInputs(uint64_t boardTick);
    void airOutputs(uint64_t boardTick);

    const std::weak_ptr<vcard::Board> board_;
    const vcard::BoardDescription spec_;
    const int cardNumber_;

    mutable std::mutex mutex_;
    std::condition_variable interrupt_;
    std::condition_variable waitersChanged_;
    std::map<std::pair<int64_t, int32_t>, uint32_t> values_;
    std::vector<PropertyWrite> writes_;
    uint32_t health_[3];
    std::map<uint32_t, InputChannel> inputs_;
    std::map<uint32_t, OutputChannel> outputs_;
    int attached_ = 0;
    // A thread in a sync wait: what it waits on, the interrupt it saw, whether a tick released it,
    // the card object it waits through, and the thread.
    struct Waiter {
        const std::function<int64_t()>* interrupt;
        int64_t before;
        const WaitToken* token;
        std::thread::id thread;
        bool woken = false;
    };
    std::vector<Waiter*> waiters_;
    // A card object whose wait a manual tick released, and the thread that waited.
    struct Released {
        const WaitToken* token;
        std::thread::id thread;
    };
    // The waits a manual tick released whose card objects have not waited again (nor been
    // detached) and whose threads have not ended since: the tick is not done before they are.
    std::vector<Released> released_;
    uint64_t waitsBegun_ = 0;
    int64_t lastTick_ = -1;
    std::vector<int64_t> portInterrupt_; // the last tick each input port interrupted at
    // The board tick of the first tick since the card took the clock.
    std::atomic<uint64_t> firstTick_{0};
    std::shared_ptr<vcard::Board> heldBoard_; // while card objects are attached
    std::shared_ptr<Ticker> ticker_;
};

// The state of card `cardNumber` (from 1) of the active rig, made on first use; null when there
// is no such card.
std::shared_ptr<CardState> cardState(int cardNumber);
// The number of Bluefish-shaped boards in the active rig.
int cardCount();
// The state of a board of the active rig; null when it is not a Bluefish-shaped board there.
std::shared_ptr<CardState> cardStateOf(const vcard::Board& board);

} // namespace bluefish
