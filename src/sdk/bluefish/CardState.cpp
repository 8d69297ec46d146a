/*
 * Holds the state that card objects on one board share: property values, input FIFOs, output
 * buffers and the threads waiting for interrupts. The first call that needs the clock starts a
 * Ticker, whose thread runs runTick for each board tick: inputs are captured, outputs aired, and
 * then the waiters woken. mutex_ guards the shared state but is not held while the board captures
 * or airs, so such work uses copies taken under it. The last detach stops capture and playback and
 * releases the clock. A registry at the end keeps one state per live board of the active rig.
 */
#include "sdk/bluefish/CardState.h"

#include "sdk/bluefish/BlueVelvet.h"
#include "sdk/bluefish/CardFormats.h"
#include "sdk/bluefish/TwoSampleInterleave.h"
#include "sdk/vcard/Rig.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace bluefish {

namespace {

// Stands in for a channel whose memory format was not set.
constexpr uint32_t kDefaultMemoryFormat = bmfYuv422_8;
// Bound of the property write log; on reaching it setProperty drops the older half.
constexpr size_t kMaxWrites = 8192;
// The card mode of the firmware that plays 4K by two-sample interleave.
constexpr int32_t kInterleaveCardMode = 5;
// How long a manual tick waits for a thread it released to wait again.
constexpr auto kSettleLimit = std::chrono::seconds(2);

// The cards a thread has waited on, told when the thread ends: a tick that released its last
// wait then stops waiting for it to wait again.
class WaitingThread {
public:
    // Runs at thread exit because the object is thread_local. The weak pointers keep a finished
    // card from being held alive by a thread that once waited on it.
    ~WaitingThread()
    {
        for (const std::weak_ptr<CardState>& card : cards_)
            if (const auto state = card.lock())
                state->threadEnded(std::this_thread::get_id());
    }
    void waitsOn(const std::shared_ptr<CardState>& card)
    {
        // Expired cards are pruned on each call, so a long-lived thread that outlasts many cards
        // does not pile up entries.
        std::erase_if(cards_, [](const std::weak_ptr<CardState>& known) { return known.expired(); });
        for (const std::weak_ptr<CardState>& known : cards_)
            if (known.lock() == card)
                return;
        cards_.push_back(card);
    }

private:
    std::vector<std::weak_ptr<CardState>> cards_;
};

thread_local WaitingThread t_waitingThread;

// Properties the card reports and the host cannot set; setProperty refuses them before anything is
// stored or logged.
bool readOnly(int32_t property)
{
    switch (property) {
    case bpInputVideoMode:
    case bpCardHealth:
    case bpFirmwareVariant:
    case bpGenlockStatus:
    case bpModeBound:
    case bpInputLinkType:
    case bpCardStatus:
        return true;
    default:
        return false;
    }
}

// Matches the formats for which cardPicture has a line size, so a value setProperty accepts can be
// laid out.
bool knownMemoryFormat(uint32_t format)
{
    switch (format) {
    case bmfYuv422_8Alt:
    case bmfV210:
    case bmfRgb10:
    case bmfYuv422_8:
    case bmfRgb12:
    case bmfArriRaw:
        return true;
    default:
        return false;
    }
}

// The firmware variant a card of a card mode reports.
uint32_t firmwareVariant(int32_t cardMode)
{
    switch (cardMode) {
    case 2:
        return 8;
    case 3:
        return 5;
    case 4:
        return 4;
    case 5:
        return 23;
    case 6:
        return 15;
    default:
        return 0;
    }
}

// Finds a buffer that is neither queued nor held by the host, trying them in ring order from
// `from`. With 3 and 4 queued, 2 held and `from` 5, the answer is 5. kBlueCardBuffers means that
// none is free.
uint32_t fifoFreeBuffer(const std::deque<uint32_t>& queued, std::optional<uint32_t> held, uint32_t from)
{
    for (uint32_t k = 0; k < kBlueCardBuffers; ++k) {
        // `from` may be one past the last buffer, and the modulo brings it back to 0.
        const uint32_t b = (from + k) % kBlueCardBuffers;
        if (held != b && std::find(queued.begin(), queued.end(), b) == queued.end())
            return b;
    }
    return kBlueCardBuffers;
}

} // namespace

// Decides under which channel setProperty and queryProperty file a value. A property missing from
// both lists is card-wide, so a new per-channel property must be added here or the channels would
// overwrite one another's value.
Scope propertyScope(int32_t property)
{
    switch (property) {
    case bpDualLinkInput:
    case bpDualLinkInputSignalFormat:
    case bpInputSignalConfig:
    case bpInputVideoMode:
    case bpInputUpdateFormat:
    case bpInputMemoryFormat:
    case bpInputSyncSource:
    case bpInputAudioPort:
    case bpInputVideoEngine:
    case bpDmaLineBytes:
    case bpDmaLines:
    case bpDmaDestinationPitch:
    case bpFifoRestart:
    case bpAesDolbyE:
    case bpInputRange:
    case bpInputUserBits:
    case bpRawVideoType:
    case bpInputAudioRoute:
        return Scope::Input;
    case bpDualLinkOutput:
    case bpDualLinkOutputSignalFormat:
    case bpOutputSignalRange:
    case bpOutputMemoryFormat:
    case bpOutputVideoMode:
    case bpOutputUpdateFormat:
    case bpOutputAudioConfig:
    case bpOutputAudioRoute:
    case bpOutputBlackGenerator:
    case bpOutputEmbeddedAudio:
    case bpOutputProperty49:
    case bpOutputProperty50:
    case bpOutputVideoEngine:
    case bpOutputProperty63:
    case bpOutputAudioEnable:
    case bpOutputProperty112:
    case bpOutputChannelValue:
        return Scope::Output;
    default:
        return Scope::Card;
    }
}

// Takes the ticks of the board's clock and runs each on its own thread, in order, so that the
// clock thread only hands them over; a manual clock's advance returns once the tick is done.
// The thread holds the ticker, so that the ticker outlives the tick it runs even when that tick
// lets go of the last card object.
class CardState::Ticker final : public vcard::TickListener {
public:
    static std::shared_ptr<Ticker> start(std::weak_ptr<CardState> state)
    {
        std::shared_ptr<Ticker> ticker(new Ticker(std::move(state)));
        // The lambda's copy of the pointer is what keeps the ticker alive while its thread runs.
        ticker->thread_ = std::thread([ticker] { ticker->run(); });
        return ticker;
    }
    ~Ticker() override
    {
        // Only the thread itself can hold the last reference, once it has left run().
        if (thread_.joinable())
            thread_.detach();
    }

    void onTick(uint64_t boardTick) override
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(boardTick);
        wake_.notify_all();
    }

    // Returns once the queued ticks have run and the threads they released are waiting again, have
    // ended, or have used up the settle time.
    void settle() override
    {
        {
            std::unique_lock lock(mutex_);
            // An empty queue is not enough: the tick being run has already been popped, and busy_
            // stands for it.
            done_.wait(lock, [&] { return (queue_.empty() && !busy_) || quit_; });
        }
        // The ticker's lock is given up before this call, so that new ticks can be queued while it
        // waits.
        if (auto state = state_.lock())
            state->awaitReleased();
    }

    // Ends the thread; ticks still queued are not run. Callers must not hold the card's mutex_,
    // because a running tick needs it and the join would deadlock.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            wake_.notify_all();
            done_.notify_all();
        }
        // A tick may drop the last reference to the card and so arrive here on the ticker's own
        // thread, which cannot join itself.
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
            thread_.join();
    }

private:
    explicit Ticker(std::weak_ptr<CardState> state) : state_(std::move(state)) {}

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return !queue_.empty() || quit_; });
            if (quit_)
                return;
            const auto tick = queue_.front();
            queue_.pop_front();
            busy_ = true;
            // The tick runs unlocked, so that onTick on the clock thread can go on queueing.
            lock.unlock();
            // The reference ends with this statement, before the lock is taken again. If it was
            // the last one, ~CardState calls stop(), which needs the same mutex.
            if (auto state = state_.lock())
                state->runTick(tick);
            lock.lock();
            busy_ = false;
            done_.notify_all();
        }
    }

    const std::weak_ptr<CardState> state_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<uint64_t> queue_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_;
};

// Ports start at interrupt -1, so that a tick numbered 0 already counts as a new interrupt.
CardState::CardState(std::shared_ptr<vcard::Board> board, int cardNumber)
    : board_(board), spec_(board->spec()), cardNumber_(cardNumber),
      health_{spec_.identity.coreTemperature, spec_.identity.boardTemperature, spec_.identity.fan},
      portInterrupt_(static_cast<size_t>(board->inputCount()), -1)
{
}

CardState::~CardState()
{
    if (ticker_)
        ticker_->stop();
}

// Counts card objects and holds the board strongly while there are some; ensureClock needs that
// hold and fails without it.
void CardState::attach()
{
    std::lock_guard lock(mutex_);
    ++attached_;
    if (!heldBoard_)
        heldBoard_ = board_.lock();
}

void CardState::detach()
{
    {
        std::lock_guard lock(mutex_);
        // A surplus detach is ignored, and while other objects remain nothing is stopped.
        if (attached_ == 0 || --attached_ > 0)
            return;
        // The last card object went: the card stops capturing and playing.
        for (auto& [channel, in] : inputs_) {
            in.fifoRunning = false;
            in.fifo.clear();
            in.held.reset();
            in.pendingCapture.reset();
        }
        for (auto& [channel, out] : outputs_)
            out.current.reset();
    }
    // Called without mutex_, since it joins the ticker thread, whose tick may be waiting for that
    // mutex.
    releaseClock();
    std::lock_guard lock(mutex_);
    // Another object may have attached while the lock was free; the board must then stay held.
    if (attached_ == 0)
        heldBoard_.reset();
}

int64_t CardState::channelKey(Scope scope, uint32_t inputChannel, uint32_t outputChannel) const
{
    switch (scope) {
    case Scope::Input:
        return inputChannel;
    case Scope::Output:
        return outputChannel;
    case Scope::Card:
        break;
    }
    return kCardWide;
}

// Checks the value, then files it under the channel its scope picks and appends it to the log.
// With input channel 3, an input memory format is stored under channel 3 whatever the output
// channel is. A refused value leaves both the table and the log alone.
int CardState::setProperty(uint32_t inputChannel, uint32_t outputChannel, int32_t property, uint32_t value)
{
    if (readOnly(property))
        return BLUE_FAIL;
    if ((property == bpInputMemoryFormat || property == bpOutputMemoryFormat) && !knownMemoryFormat(value))
        return BLUE_FAIL;
    if ((property == bpInputUpdateFormat || property == bpOutputUpdateFormat) && value != bufField && value != bufFrame)
        return BLUE_FAIL;
    if (property == bpOutputVideoMode && !formatOfMode(value))
        return BLUE_FAIL;
    std::lock_guard lock(mutex_);
    const auto key = channelKey(propertyScope(property), inputChannel, outputChannel);
    values_[{key, property}] = value;
    // The record is for checks of what was set; a long-running program keeps only the latest.
    if (writes_.size() >= kMaxWrites)
        writes_.erase(writes_.begin(), writes_.begin() + kMaxWrites / 2);
    writes_.push_back({static_cast<int32_t>(key), property, value});
    return BLUE_OK;
}

// Answers live properties from the signal, the rig or the health values, and the others from what
// was last set. `value` is also an input for two of them: the connector for bpInputLinkType and
// the destination for bpCrosspoint.
int CardState::queryProperty(uint32_t inputChannel, uint32_t outputChannel, int32_t property, uint32_t& value)
{
    // Handled before the lock is taken, because inputMode, linkType and healthWord lock mutex_
    // themselves.
    switch (property) {
    case bpInputVideoMode:
        value = inputMode(inputChannel);
        return BLUE_OK;
    case bpModeBound:
        value = kBlueInvalidMode;
        return BLUE_OK;
    case bpInputLinkType:
        value = linkType(value);
        return BLUE_OK;
    case bpCardHealth:
        value = healthWord();
        return BLUE_OK;
    case bpFirmwareVariant:
        value = firmwareVariant(spec_.identity.cardMode);
        return BLUE_OK;
    case bpGenlockStatus:
        value = spec_.genlocked ? 1 : 0;
        return BLUE_OK;
    default:
        break;
    }
    std::lock_guard lock(mutex_);
    if (property == bpCrosspoint) {
        // Asked with a destination (and link): the last route written to it.
        const uint32_t destination = (value >> 8) & 0xFF;
        for (auto it = writes_.rbegin(); it != writes_.rend(); ++it) {
            if (it->property == bpCrosspoint && ((it->value >> 8) & 0xFF) == destination) {
                value = it->value;
                return BLUE_OK;
            }
        }
        value = 0;
        return BLUE_FAIL;
    }
    const auto key = channelKey(propertyScope(property), inputChannel, outputChannel);
    const auto it = values_.find({key, property});
    // A property that was not set reads as 0 and still succeeds.
    value = it == values_.end() ? 0 : it->second;
    return BLUE_OK;
}

std::vector<PropertyWrite> CardState::writes() const
{
    std::lock_guard lock(mutex_);
    return writes_;
}

void CardState::clearWrites()
{
    std::lock_guard lock(mutex_);
    writes_.clear();
}

// Unlike queryProperty, this tells a value that was not set from one set to 0. The channel is the
// stored key, so a per-channel property needs its channel number.
std::optional<uint32_t> CardState::value(int32_t channel, int32_t property) const
{
    std::lock_guard lock(mutex_);
    const auto it = values_.find({channel, property});
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void CardState::setHealth(uint32_t core, uint32_t boardTemperature, uint32_t fan)
{
    std::lock_guard lock(mutex_);
    health_[0] = core;
    health_[1] = boardTemperature;
    health_[2] = fan;
}

uint32_t CardState::healthWord() const
{
    std::lock_guard lock(mutex_);
    // Core temperature goes to bits 0-7, board temperature to 16-23 and fan to 24-31, with bits
    // 8-15 left zero. Values 50, 40 and 30 give 0x1E280032; larger ones are cut to 8 bits.
    return (health_[0] & 0xFF) | (health_[1] & 0xFF) << 16 | (health_[2] & 0xFF) << 24;
}

vcard::VideoFormat CardState::configuredFormat(int port) const
{
    // A card input has no configured mode: the rig names the signal, else 1080p25.
    if (port >= 0 && static_cast<size_t>(port) < spec_.inputs.size() && spec_.inputs[static_cast<size_t>(port)].format)
        return *spec_.inputs[static_cast<size_t>(port)].format;
    return vcard::VideoFormat{};
}

std::optional<vcard::VideoFormat> CardState::signalAt(int port, uint64_t boardTick) const
{
    auto board = board_.lock();
    if (!board || port < 0 || port >= board->inputCount()
        || spec_.inputs[static_cast<size_t>(port)].source == vcard::SourceKind::None)
        return std::nullopt;
    const uint64_t first = firstTick_.load();
    // Inputs count ticks from this card's first one: with a first tick of 100, board tick 103 is
    // stream tick 3. Before the first tick firstTick_ holds the largest value, so the result is 0.
    const uint64_t streamTick = boardTick >= first ? boardTick - first : 0;
    return board->input(port).signalFormat(streamTick, configuredFormat(port));
}

uint32_t CardState::inputMode(uint32_t inputChannel) const
{
    int64_t tick = 0;
    {
        std::lock_guard lock(mutex_);
        // lastTick_ may still be negative before a tick has run. It is copied out so that the
        // signal lookup runs without the lock.
        tick = std::max<int64_t>(lastTick_, 0);
    }
    const auto signal = signalAt(blueInputPort(inputChannel), static_cast<uint64_t>(tick));
    return signal ? modeOfFormat(*signal) : kBlueInvalidMode;
}

uint32_t CardState::linkType(uint32_t connectorId) const
{
    const int port = blueConnectorPort(connectorId);
    if (port < 0 || static_cast<size_t>(port) >= spec_.inputs.size())
        return 1;
    // A link type named by the rig wins over what the memory format and signal would suggest.
    if (const int forced = spec_.inputs[static_cast<size_t>(port)].linkType; forced > 0)
        return static_cast<uint32_t>(forced);
    // RGB takes both links of a 3G pair; a dual-link pair of HD links says so in the rig.
    const auto memoryFormat = inputValue(static_cast<uint32_t>(2 + port), bpInputMemoryFormat, kDefaultMemoryFormat);
    if (memoryFormat == bmfRgb10 || memoryFormat == bmfRgb12)
        return 3;
    const auto format = configuredFormat(port);
    // Compared without division so that fractional rates come out right: 60000/1001 passes, as
    // 60000 is at least 50050, and 30000/1001 does not. Type 2 needs this rate, a progressive
    // signal and at least 1080 lines.
    const bool fast = format.rate.num >= 50 * format.rate.den;
    return format.height >= 1080 && !format.interlaced && fast ? 2 : 1;
}

uint32_t CardState::inputValue(uint32_t inputChannel, int32_t property, uint32_t fallback) const
{
    std::lock_guard lock(mutex_);
    const auto it = values_.find({inputChannel, property});
    return it == values_.end() ? fallback : it->second;
}

// Creates the channel on first use. The caller must hold mutex_; the same goes for output().
CardState::InputChannel& CardState::input(uint32_t inputChannel)
{
    return inputs_[inputChannel];
}

CardState::OutputChannel& CardState::output(uint32_t outputChannel)
{
    return outputs_[outputChannel];
}

// ---- the clock and interrupts -------------------------------------------------------------------

bool CardState::ensureClock(const vcard::FrameRate& rate)
{
    std::shared_ptr<Ticker> ticker;
    std::shared_ptr<vcard::Board> board;
    {
        std::lock_guard lock(mutex_);
        if (ticker_)
            return true;
        board = heldBoard_;
        if (!board)
            return false;
        // weak_from_this needs the state to be owned by a shared_ptr, as it is in the registry.
        ticker = Ticker::start(weak_from_this());
        // Stored before the clock is acquired, so that a second caller sees it and does not start
        // another ticker.
        ticker_ = ticker;
        firstTick_.store(std::numeric_limits<uint64_t>::max()); // set by the first tick
    }
    if (board->acquireClock(rate, ticker))
        return true;
    std::lock_guard lock(mutex_);
    // Cleared only if it is still this ticker, since the lock was free during the call and the
    // member may have changed.
    if (ticker_ == ticker)
        ticker_.reset();
    return false;
}

void CardState::releaseClock()
{
    std::shared_ptr<Ticker> ticker;
    std::shared_ptr<vcard::Board> board;
    {
        std::lock_guard lock(mutex_);
        // Taking the pointer out under the lock means that one caller does the release, and a
        // later one finds nothing to do.
        ticker = std::move(ticker_);
        board = heldBoard_;
    }
    if (!ticker)
        return;
    // The board lets go of the ticker before its thread is stopped, so that the clock stops
    // feeding it first.
    if (board)
        board->releaseClock(ticker.get());
    ticker->stop();
}

// Blocks until `interrupt` rises above its value on entry. `interrupt` is called with mutex_ held,
// here and in runTick, so it must not lock. A closed token or a missing ticker also meets the
// condition, and the call then reports BLUE_SHUT_DOWN unless an interrupt came as well.
int CardState::waitFor(const std::function<int64_t()>& interrupt, const std::shared_ptr<WaitToken>& token,
                       uint32_t& fieldCount)
{
    t_waitingThread.waitsOn(shared_from_this());
    std::unique_lock lock(mutex_);
    // The value on entry is read under the lock that the tick also takes, so an interrupt cannot
    // slip in between reading and waiting.
    Waiter waiter{&interrupt, interrupt(), token.get(), std::this_thread::get_id()};
    waiters_.push_back(&waiter);
    // Waiting again shows that the work for the last tick is done, which is what awaitReleased
    // looks for.
    std::erase_if(released_, [&](const Released& r) { return r.token == token.get(); });
    ++waitsBegun_;
    waitersChanged_.notify_all();
    interrupt_.wait(lock, [&] { return interrupt() > waiter.before || !token->open || !ticker_; });
    // waiters_ points into this stack frame, so the entry must go before the function returns.
    std::erase(waiters_, &waiter);
    const auto before = waiter.before;
    const auto now = interrupt();
    if (now <= before)
        return BLUE_SHUT_DOWN;
    // Two fields a tick, counted from the end of the tick: tick 0 gives 2 and tick 9 gives 20.
    // captureInputs stamps its frames by the same formula, so the two can be compared.
    fieldCount = static_cast<uint32_t>(2 * (now + 1));
    return BLUE_OK;
}

int CardState::waitInput(uint32_t inputChannel, const std::shared_ptr<WaitToken>& token, uint32_t& fieldCount)
{
    const int port = blueInputPort(inputChannel);
    if (!ensureClock(configuredFormat(port).rate))
        return BLUE_FAIL;
    const bool hasPort = port >= 0 && static_cast<size_t>(port) < portInterrupt_.size();
    // Follows the port rather than the clock, so a tick the input loses does not wake the caller.
    // A channel without a port falls back to the card's ticks.
    return waitFor([&] { return hasPort ? portInterrupt_[static_cast<size_t>(port)] : lastTick_; }, token, fieldCount);
}

// The rate of the channel's video mode or, when that has no format, the configured rate of input
// 0.
vcard::FrameRate CardState::outputRate(uint32_t outputChannel) const
{
    auto mode = kBlueInvalidMode;
    {
        std::lock_guard lock(mutex_);
        const auto it = values_.find({outputChannel, bpOutputVideoMode});
        if (it != values_.end())
            mode = it->second;
    }
    const auto format = formatOfMode(mode);
    return format ? format->rate : configuredFormat(0).rate;
}

int CardState::waitOutput(uint32_t outputChannel, const std::shared_ptr<WaitToken>& token, uint32_t& fieldCount)
{
    if (!ensureClock(outputRate(outputChannel)))
        return BLUE_FAIL;
    return waitFor([&] { return lastTick_; }, token, fieldCount);
}

void CardState::close(WaitToken& token)
{
    std::lock_guard lock(mutex_);
    token.open = false;
    // A closed session will not wait again, so a manual tick must not go on expecting it to.
    std::erase_if(released_, [&](const Released& r) { return r.token == &token; });
    interrupt_.notify_all();
    waitersChanged_.notify_all();
}

void CardState::threadEnded(std::thread::id thread)
{
    std::lock_guard lock(mutex_);
    std::erase_if(released_, [&](const Released& r) { return r.thread == thread; });
    waitersChanged_.notify_all();
}

size_t CardState::waiters() const
{
    std::lock_guard lock(mutex_);
    // A woken waiter stays listed until its thread runs again, so it is left out of the count.
    return static_cast<size_t>(std::count_if(waiters_.begin(), waiters_.end(), [](const Waiter* w) { return !w->woken; }));
}

uint64_t CardState::waitsBegun() const
{
    std::lock_guard lock(mutex_);
    return waitsBegun_;
}

// Blocks without a time limit until at least n threads wait that the last tick has not already
// released. It returns false at once when the board is gone.
bool CardState::waitForWaiters(size_t n)
{
    if (board_.expired())
        return false;
    std::unique_lock lock(mutex_);
    waitersChanged_.wait(lock, [&] {
        return static_cast<size_t>(std::count_if(waiters_.begin(), waiters_.end(), [](const Waiter* w) { return !w->woken; })) >= n;
    });
    return true;
}

// ---- capture --------------------------------------------------------------------------------------

int CardState::startFifo(uint32_t inputChannel)
{
    const int port = blueInputPort(inputChannel);
    if (port < 0 || static_cast<size_t>(port) >= portInterrupt_.size())
        return BLUE_FAIL;
    // The clock comes first because ensureClock takes mutex_ itself.
    if (!ensureClock(configuredFormat(port).rate))
        return BLUE_FAIL;
    std::lock_guard lock(mutex_);
    auto& in = input(inputChannel);
    in.fifoRunning = true;
    // A restart begins empty, with no held buffer and a drop count of zero.
    in.fifo.clear();
    in.held.reset();
    in.fifoDropped = 0;
    return BLUE_OK;
}

int CardState::stopFifo(uint32_t inputChannel)
{
    std::lock_guard lock(mutex_);
    auto& in = input(inputChannel);
    in.fifoRunning = false;
    in.fifo.clear();
    in.held.reset();
    return BLUE_OK;
}

int CardState::requestCapture(uint32_t inputChannel, uint32_t bufferIndex)
{
    const int port = blueInputPort(inputChannel);
    if (bufferIndex >= kBlueCardBuffers || port < 0 || static_cast<size_t>(port) >= portInterrupt_.size())
        return BLUE_INVALID_ARG;
    if (!ensureClock(configuredFormat(port).rate))
        return BLUE_FAIL;
    std::lock_guard lock(mutex_);
    // One request is kept a channel: a second one before the tick replaces the first.
    input(inputChannel).pendingCapture = bufferIndex;
    return BLUE_OK;
}

int CardState::nextFifoFrame(uint32_t inputChannel, BlueCaptureFrameInfo& info, uint32_t& queued)
{
    std::lock_guard lock(mutex_);
    auto& in = input(inputChannel);
    // Filled in before the empty check, so that the host sees the drop count even when no frame is
    // ready.
    info.droppedFrames = in.fifoDropped;
    if (in.fifo.empty()) {
        info.bufferId = -1;
        queued = 0;
        return BLUE_NO_FRAME;
    }
    const auto b = in.fifo.front();
    in.fifo.pop_front();
    // The buffer handed out is kept from the FIFO until the next frame is taken or the FIFO is
    // stopped or restarted, which gives the host time to read it. An empty queue leaves the hold
    // in place.
    in.held = b;
    queued = static_cast<uint32_t>(in.fifo.size());
    const auto& captured = in.buffers[b];
    info.bufferId = static_cast<int32_t>(b);
    info.timestamp = captured.fieldCount;
    info.videoMode = captured.videoMode;
    return BLUE_OK;
}

CapturedFrame CardState::capturedFrame(uint32_t inputChannel, uint32_t bufferIndex) const
{
    std::lock_guard lock(mutex_);
    const auto it = inputs_.find(inputChannel);
    if (it == inputs_.end() || bufferIndex >= kBlueCardBuffers)
        return {};
    // Returns a copy that shares the frame, so a later capture into this buffer does not change
    // what the caller has.
    return it->second.buffers[bufferIndex];
}

// ---- playback -------------------------------------------------------------------------------------

int CardState::stopPlayback(uint32_t outputChannel)
{
    std::lock_guard lock(mutex_);
    // Airing stops with the next tick, while the written buffers stay and can be rendered again.
    output(outputChannel).current.reset();
    return BLUE_OK;
}

int CardState::renderBuffer(uint32_t outputChannel, uint32_t bufferIndex)
{
    if (bufferIndex >= kBlueCardBuffers)
        return BLUE_INVALID_ARG;
    if (!ensureClock(outputRate(outputChannel)))
        return BLUE_FAIL;
    std::lock_guard lock(mutex_);
    auto& out = output(outputChannel);
    out.current = bufferIndex;
    // Marks the first airing as new. The buffer stays current, and later ticks air it flagged as
    // repeated.
    out.fresh = true;
    return BLUE_OK;
}

int CardState::writeOutput(uint32_t outputChannel, uint32_t bufferIndex, bool hanc, std::vector<uint8_t> bytes)
{
    if (bufferIndex >= kBlueCardBuffers)
        return BLUE_INVALID_ARG;
    // A write installs a new block instead of changing the old one, so a tick that is airing the
    // old block can finish with it.
    auto data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    std::lock_guard lock(mutex_);
    auto& out = output(outputChannel);
    (hanc ? out.hanc : out.pictures)[bufferIndex] = std::move(data);
    return BLUE_OK;
}

// ---- ticks ----------------------------------------------------------------------------------------

void CardState::runTick(uint64_t boardTick)
{
    {
        std::lock_guard lock(mutex_);
        // The first tick after the clock starts becomes stream tick 0. It must be set before
        // captureInputs subtracts it.
        if (firstTick_.load() == std::numeric_limits<uint64_t>::max())
            firstTick_.store(boardTick);
    }
    captureInputs(boardTick);
    airOutputs(boardTick);
    std::lock_guard lock(mutex_);
    // Advanced after capture and airing, so that a thread woken by this tick finds its frame
    // already stored.
    lastTick_ = static_cast<int64_t>(boardTick);
    // Threads this tick releases stop counting as waiting now, before they run again.
    for (auto* w : waiters_) {
        // `woken` keeps a thread that has not yet run from being recorded twice when another tick
        // follows quickly.
        if ((*w->interrupt)() > w->before && !w->woken) {
            w->woken = true;
            released_.push_back({w->token, w->thread});
        }
    }
    interrupt_.notify_all();
}

void CardState::awaitReleased()
{
    // A manual tick is done once the threads it released have done their frame's work and wait
    // again, so that a paced run sees whole frames, or have ended; a thread that goes on without
    // waiting again is waited for a while only.
    std::unique_lock lock(mutex_);
    waitersChanged_.wait_for(lock, kSettleLimit, [&] { return released_.empty(); });
    // Threads that ran out of time are forgotten, so that they do not delay the next tick as well.
    released_.clear();
}

void CardState::captureInputs(uint64_t boardTick)
{
    auto board = board_.lock();
    if (!board)
        return;
    const uint64_t streamTick = boardTick - firstTick_.load();
    const auto fieldCount = static_cast<uint32_t>(2 * (boardTick + 1));
    for (int port = 0; port < board->inputCount(); ++port) {
        const uint32_t channel = static_cast<uint32_t>(2 + port); // channels 2-5 read ports 0-3
        auto& wire = board->input(port);
        const bool lost = wire.skips(streamTick);
        bool wanted = false;
        uint32_t memoryFormat = kDefaultMemoryFormat;
        {
            std::lock_guard lock(mutex_);
            auto it = inputs_.find(channel);
            if (it != inputs_.end()) {
                auto& in = it->second;
                wanted = in.fifoRunning || in.pendingCapture;
                if (lost && in.fifoRunning)
                    ++in.fifoDropped;
            }
            const auto format = values_.find({channel, bpInputMemoryFormat});
            if (format != values_.end())
                memoryFormat = format->second;
        }
        if (lost)
            continue; // the card lost this tick: no interrupt, no capture
        CapturedFrame captured;
        // Without a running FIFO or a pending request the picture is not produced, though the
        // port's interrupt still moves on below.
        if (wanted) {
            const auto signal = wire.signalFormat(streamTick, configuredFormat(port));
            vcard::CaptureRequest request;
            request.format = signal ? *signal : configuredFormat(port);
            request.layout = layoutFor(memoryFormat);
            request.audioChannels = static_cast<uint32_t>(std::min(spec_.maxAudioChannels, 16));
            request.tick = streamTick;
            request.signalTick = boardTick;
            // The wire does its work without mutex_, so other calls on the card are not held up by
            // it.
            auto capture = wire.capture(request);
            captured.frame = capture.frame;
            captured.fieldCount = fieldCount;
            captured.videoMode = capture.status == vcard::Capture::Status::Frame && capture.signalFormat
                ? modeOfFormat(*capture.signalFormat)
                : kBlueInvalidMode;
        }
        std::lock_guard lock(mutex_);
        portInterrupt_[static_cast<size_t>(port)] = static_cast<int64_t>(boardTick);
        auto it = inputs_.find(channel);
        // A request that arrived after the first look has no picture yet, so it stays pending for
        // a later tick.
        if (!wanted || it == inputs_.end())
            continue;
        auto& in = it->second;
        if (in.pendingCapture) {
            in.buffers[*in.pendingCapture] = captured;
            in.pendingCapture.reset();
        }
        if (in.fifoRunning) {
            // The search starts after the newest queued buffer, or else after the held one: with
            // nothing queued and 2 held it starts at 3. Going round the ring leaves recently read
            // buffers untouched for longest.
            const auto from = in.fifo.empty() ? (in.held ? *in.held + 1 : 0) : in.fifo.back() + 1;
            const auto b = fifoFreeBuffer(in.fifo, in.held, from);
            if (b == kBlueCardBuffers) {
                ++in.fifoDropped; // the host did not take the frames in time
            } else {
                in.buffers[b] = captured;
                in.fifo.push_back(b);
            }
        }
    }
}

void CardState::airOutputs(uint64_t)
{
    auto board = board_.lock();
    if (!board)
        return;
    struct Airing {
        int port;
        std::shared_ptr<const std::vector<uint8_t>> picture;
        std::shared_ptr<const std::vector<uint8_t>> hanc;
        vcard::VideoFormat format;
        uint32_t memoryFormat;
        bool black;
        bool repeated;
    };
    std::vector<Airing> airings;
    {
        // What to air is copied under the lock and aired after it, and the shared pointers keep
        // the bytes alive if a write replaces a buffer meanwhile.
        std::lock_guard lock(mutex_);
        for (auto& entry : outputs_) {
            const uint32_t channel = entry.first;
            auto& out = entry.second;
            const int port = blueOutputPort(channel);
            if (!out.current || port < 0 || port >= board->outputCount())
                continue;
            auto valueOf = [&](int32_t property, uint32_t fallback) {
                const auto it = values_.find({channel, property});
                return it == values_.end() ? fallback : it->second;
            };
            const auto format = formatOfMode(valueOf(bpOutputVideoMode, kBlueInvalidMode));
            airings.push_back({port, out.pictures[*out.current], out.hanc[*out.current],
                               format ? *format : configuredFormat(0), valueOf(bpOutputMemoryFormat, kDefaultMemoryFormat),
                               valueOf(bpOutputBlackGenerator, 0) == 1, !out.fresh});
            // Cleared once the airing is noted, so the next tick counts as a repeat unless
            // renderBuffer runs again.
            out.fresh = false;
        }
    }
    static const std::vector<uint8_t> kNothing;
    // Audio and timecode come from the HANC buffer, when one was written, even if the picture is
    // black.
    const auto airOn = [&](int port, const std::vector<uint8_t>& picture, const Airing& a) {
        auto frame = frameOfPicture(picture, a.format, a.memoryFormat);
        if (a.hanc)
            frameFromHanc(*a.hanc, *frame);
        board->output(port).air(frame, a.repeated);
    };
    for (const auto& a : airings) {
        // An empty picture is too short for the frame, and frameOfPicture answers that with black.
        const std::vector<uint8_t>& picture = a.black || !a.picture ? kNothing : *a.picture;
        // The two-sample-interleave firmware takes a 4K picture on its first output channel and
        // sends it out over its four links, each in the channel's video mode.
        if (spec_.identity.cardMode == kInterleaveCardMode && a.port == 0 && carriedOnTheWire(a.memoryFormat)) {
            // The channel's mode describes one link, so the whole picture is twice as wide and
            // high: 1920x1080 links carry 3840x2160. The links share the HANC data, and without
            // links the picture goes out on its own port.
            const auto links = interleavedLinks(picture, 2 * a.format.width, 2 * a.format.height, layoutFor(a.memoryFormat));
            if (!links.empty()) {
                for (int k = 0; k < static_cast<int>(links.size()) && k < board->outputCount(); ++k)
                    airOn(k, links[static_cast<size_t>(k)], a);
                continue;
            }
        }
        airOn(a.port, picture, a);
    }
}

// ---- the cards of the active rig -------------------------------------------------------------------

namespace {

std::mutex g_registryMutex;
std::map<const vcard::Board*, std::shared_ptr<CardState>> g_registry;

std::shared_ptr<CardState> stateFor(const std::shared_ptr<vcard::Board>& board, int cardNumber)
{
    std::lock_guard lock(g_registryMutex);
    // States whose board is gone are removed first. Others stay even without an attached object,
    // so property values outlive a detach.
    for (auto it = g_registry.begin(); it != g_registry.end();) {
        if (!it->second->board())
            it = g_registry.erase(it);
        else
            ++it;
    }
    auto& state = g_registry[board.get()];
    // A new board can be given the address of a deleted one, so the entry must also match by
    // owner.
    if (!state || state->board() != board)
        state = std::make_shared<CardState>(board, cardNumber);
    return state;
}

} // namespace

int cardCount()
{
    const auto rig = vcard::activeRig();
    return rig ? static_cast<int>(rig->boardsOf("bluefish").size()) : 0;
}

std::shared_ptr<CardState> cardState(int cardNumber)
{
    const auto rig = vcard::activeRig();
    // Card numbers count from 1, so card 1 is boards[0].
    if (!rig || cardNumber < 1)
        return nullptr;
    const auto boards = rig->boardsOf("bluefish");
    if (static_cast<size_t>(cardNumber) > boards.size())
        return nullptr;
    return stateFor(boards[static_cast<size_t>(cardNumber - 1)], cardNumber);
}

std::shared_ptr<CardState> cardStateOf(const vcard::Board& board)
{
    const auto rig = vcard::activeRig();
    if (!rig)
        return nullptr;
    const auto boards = rig->boardsOf("bluefish");
    for (size_t i = 0; i < boards.size(); ++i) {
        // Matched by address, and numbered as cardState would number it.
        if (boards[i].get() == &board)
            return stateFor(boards[i], static_cast<int>(i + 1));
    }
    return nullptr;
}

} // namespace bluefish
