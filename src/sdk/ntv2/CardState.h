#pragma once
// The state of one board behind the NTV2-shaped library, shared by every card object opened on
// it: channel settings, routes, AutoCirculate rings, the interrupt waits and the calls that
// configured it. It lives as long as its board.
//
// Threads: card objects call in from any thread; the board's clock calls `onTick`, which moves
// the rings and wakes the waits; aired frames go to the output ports on the card's own
// delivery thread, so a slow sink never holds the clock. `mutex` guards everything below it;
// the board's clock is started and stopped without it (a tick waits for it).

#include "sdk/ntv2/NTV2AutoCirculate.h"
#include "sdk/ntv2/NTV2SignalRouter.h"
#include "sdk/vcard/Board.h"
#include "sdk/vcard/CallbackWorker.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

namespace ntv2 {

struct Ring {
    uint32_t state = kNTV2AutoCircDisabled;
    int32_t startFrame = 0;
    int32_t endFrame = -1;
    NTV2AudioSystem audioSystem = kNTV2AudioSystemNone;
    std::deque<uint64_t> ticks;              // input: board ticks captured, not yet transferred
    std::deque<vcard::CardFramePtr> frames; // output: frames waiting to air
    vcard::CardFramePtr onAir;              // output: the frame aired last
    uint32_t processed = 0;
    uint32_t dropped = 0;
    uint64_t baseTick = 0; // the board tick of the stream's tick 0

    size_t capacity() const { return size_t(std::max(0, endFrame - startFrame + 1)); }
    bool accepting() const { return state == kNTV2AutoCircInitializing || state == kNTV2AutoCircRunning; }
};

struct ChannelState {
    NTV2VideoFormat format = kNTV2FormatUnknown;
    NTV2FrameBufferFormat frameBufferFormat = kNTV2FbfYuv8;
    bool vanc = false;
    bool tallerVanc = false;
    Ring input;
    Ring output;
};

// What an input transfer hands back.
struct CapturedFrame {
    uint32_t videoBytes = 0;
    uint32_t audioBytes = 0;
    NTV2TimeCodes timecodes;
    uint64_t boardTick = 0;
};

class CardState : public std::enable_shared_from_this<CardState> {
public:
    explicit CardState(const std::shared_ptr<vcard::Board>& board);
    ~CardState();

    // The state of a board, made on first use.
    static std::shared_ptr<CardState> of(const std::shared_ptr<vcard::Board>& board);
    // Null when no card object has opened the board yet.
    static std::shared_ptr<CardState> find(const vcard::Board& board);

    uint64_t openSession();
    void closeSession(uint64_t session);

    template <typename... Args>
    void record(const char* call, Args... args)
    {
        std::ostringstream text;
        text << call << '(';
        const char* sep = "";
        ((text << sep << +args, sep = ","), ...);
        text << ')';
        std::lock_guard lock(mutex);
        if (calls.size() < kMaxRecordedCalls)
            calls.push_back(text.str());
    }

    // Sets a channel's format and runs the board's clock at its rate; false when the format is
    // unknown. The board has one clock: channels of another rate go on at the new one.
    bool setChannelFormat(NTV2Channel channel, NTV2VideoFormat format);
    // The format of the signal at SDI input `sdi` (0-7).
    NTV2VideoFormat inputFormat(uint32_t sdi);
    // Takes the oldest frame of a running input ring into host memory; nothing when there is none.
    std::optional<CapturedFrame> takeInput(NTV2Channel channel, uint8_t* video, uint32_t videoBytes, uint8_t* audio,
                                           uint32_t audioBytes, NTV2FrameBufferFormat fbf);
    // Adds a frame to an output ring; false when the ring is full, stopped, or the layout is not one the card carries.
    bool addOutput(NTV2Channel channel, const uint8_t* video, uint32_t videoBytes, const uint8_t* audio,
                   uint32_t audioBytes, const NTV2TimeCodes& timecodes, NTV2FrameBufferFormat fbf);
    // Waits for the next tick; false when the session closes or no tick comes for a while.
    bool waitForTick(uint64_t session);
    void waitForWaiters(int n);

    void onTick(uint64_t boardTick);
    void settle();

    vcard::Board& board() const { return *board_; }

    static constexpr size_t kMaxRecordedCalls = 100000;

    // Guarded by `mutex`.
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::array<ChannelState, kNTV2MaxChannels> channels;
    std::array<uint32_t, kNTV2MaxChannels> audioChannels{};
    std::map<NTV2InputCrosspointID, NTV2OutputCrosspointID> routes;
    std::optional<std::pair<uint32_t, int32_t>> owner; // the application holding the card
    NTV2TaskMode taskMode = kNTV2TaskModeStandard;
    NTV2ReferenceSource reference = kNTV2ReferenceFreeRun;
    bool squares = false; // links of a channel group carry the quadrants of one picture
    int waiters = 0;

private:
    struct Relay;

    vcard::VideoFormat capturePicture(const ChannelState& channel) const;
    std::optional<NTV2Channel> channelOnPort(int sdiOutput) const;
    struct Aired {
        NTV2Channel channel;
        vcard::CardFramePtr frame;
        bool repeated;
    };
    void airTick(NTV2Channel channel, std::vector<Aired>& aired);
    void runClock(std::optional<vcard::FrameRate> rate);

    vcard::Board* const board_;
    const std::weak_ptr<vcard::Board> boardRef_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<vcard::CallbackWorker> airer_;
    std::mutex clockMutex_; // orders starting and stopping the board's clock
    std::optional<vcard::FrameRate> clockRate_;

    // Guarded by `mutex`.
    std::condition_variable tickCv_;
    std::condition_variable waitersCv_;
    std::set<uint64_t> sessions_;
    uint64_t nextSession_ = 1;
    uint64_t ticks_ = 0; // ticks seen
    std::map<uint64_t, int> waitingSince_; // threads in a wait, by the tick count they saw
    int settleTarget_ = 0;                 // threads that were waiting when the last tick came
    std::optional<vcard::FrameRate> rate_;
};

} // namespace ntv2
