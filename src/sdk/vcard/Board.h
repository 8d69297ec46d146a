#pragma once
// One virtual board: its input and output ports and its frame clock. Ports that stream take
// the clock at their rate; the clock runs while any port holds it. One clock serves every
// port, so all streams of a board run at one rate at a time: a port asking for another
// rate while others run is refused. The board's ticks count on when its clock stops and
// starts again, as the signals of a real board's inputs run whether or not anything reads them.

#include "sdk/vcard/Clock.h"
#include "sdk/vcard/InputPort.h"
#include "sdk/vcard/OutputPort.h"
#include "sdk/vcard/RigDescription.h"

#include <mutex>
#include <vector>

namespace vcard {

// Something that acts on every tick of a board: a facade's input or output stream.
class TickListener {
public:
    virtual ~TickListener() = default;
    // On the clock thread: must only hand work to another thread. `boardTick` counts the
    // board's ticks since it was made, across restarts of its clock.
    virtual void onTick(uint64_t boardTick) = 0;
    // Manual clocks only: returns once the work of the last tick is done.
    virtual void settle() {}
};

class Board {
public:
    Board(int index, BoardDescription spec, std::vector<std::unique_ptr<InputPort>> inputs,
          std::vector<std::shared_ptr<OutputPort>> outputs, std::unique_ptr<Clock> clock);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    ~Board();

    int index() const { return index_; }
    const BoardDescription& spec() const { return spec_; }
    // "vcard[0]", the prefix of the board's log lines.
    const std::string& name() const { return name_; }
    int inputCount() const { return static_cast<int>(inputs_.size()); }
    int outputCount() const { return static_cast<int>(outputs_.size()); }
    InputPort& input(int i) { return *inputs_.at(static_cast<size_t>(i)); }
    OutputPort& output(int i) { return *outputs_.at(static_cast<size_t>(i)); }

    // Registers `listener` at `rate`, starting the clock for the first one. False (and
    // nothing registered) when the clock already runs at another rate.
    bool acquireClock(const FrameRate& rate, std::shared_ptr<TickListener> listener);
    // Unregisters; the clock stops with the last listener.
    void releaseClock(const TickListener* listener);
    // Manual clocks: fires n ticks and returns the number fired (0 for a real clock or
    // while no port holds the clock).
    uint64_t advance(uint64_t n);
    bool isManual() const { return clock_->isManual(); }
    // The board's reference time in 1/timeScale seconds since its clock started.
    int64_t hardwareTime(int64_t timeScale) const;
    ClockStats clockStats() const { return clock_->stats(); }

private:
    void tick(uint64_t clockTick);

    const int index_;
    const BoardDescription spec_;
    const std::string name_;
    // Outputs first: loopback sources of the inputs refer to them.
    std::vector<std::shared_ptr<OutputPort>> outputs_;
    std::vector<std::unique_ptr<InputPort>> inputs_;
    std::unique_ptr<Clock> clock_;
    std::mutex clockMutex_;     // orders starting and stopping the clock
    mutable std::mutex mutex_;  // guards the listeners, which ticks read
    std::vector<std::shared_ptr<TickListener>> listeners_;
    FrameRate rate_;
    uint64_t firstTick_ = 0; // the board tick of the running clock's tick 0
    uint64_t nextTick_ = 0;  // the board tick after the last one fired
};

} // namespace vcard
