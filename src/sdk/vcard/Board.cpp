#include "sdk/vcard/Board.h"

#include "base/TessarayDbg.h"
#include "sdk/vcard/ManualClock.h"

#include <algorithm>

namespace vcard {

Board::Board(int index, BoardDescription spec, std::vector<std::unique_ptr<InputPort>> inputs,
             std::vector<std::shared_ptr<OutputPort>> outputs, std::unique_ptr<Clock> clock)
    : index_(index), spec_(std::move(spec)), name_("vcard[" + std::to_string(index) + "]"),
      outputs_(std::move(outputs)), inputs_(std::move(inputs)), clock_(std::move(clock))
{
}

Board::~Board()
{
    clock_->stop();
}

bool Board::acquireClock(const FrameRate& rate, std::shared_ptr<TickListener> listener)
{
    std::lock_guard clockLock(clockMutex_);
    std::unique_lock lock(mutex_);
    if (!listeners_.empty() && !(rate == rate_)) {
        TSY_LOG("%s: clock runs at %lld/%lld, cannot also run a port at %lld/%lld", name_.c_str(),
                static_cast<long long>(rate_.num), static_cast<long long>(rate_.den),
                static_cast<long long>(rate.num), static_cast<long long>(rate.den));
        return false;
    }
    listeners_.push_back(std::move(listener));
    if (listeners_.size() == 1) {
        rate_ = rate;
        firstTick_ = nextTick_;
        lock.unlock(); // the clock's first tick may already want the list
        clock_->start(rate, [this](uint64_t t) { tick(t); });
    }
    return true;
}

void Board::releaseClock(const TickListener* listener)
{
    std::lock_guard clockLock(clockMutex_);
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        const auto before = listeners_.size();
        std::erase_if(listeners_, [&](const auto& l) { return l.get() == listener; });
        last = before != listeners_.size() && listeners_.empty();
    }
    if (last)
        clock_->stop();
}

uint64_t Board::advance(uint64_t n)
{
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    return manual ? manual->advance(n) : 0;
}

int64_t Board::hardwareTime(int64_t timeScale) const
{
    return clock_->elapsed(timeScale);
}

void Board::tick(uint64_t clockTick)
{
    std::vector<std::shared_ptr<TickListener>> listeners;
    uint64_t boardTick = 0;
    {
        std::lock_guard lock(mutex_);
        listeners = listeners_;
        boardTick = firstTick_ + clockTick;
        nextTick_ = boardTick + 1;
    }
    for (const auto& l : listeners)
        l->onTick(boardTick);
    if (clock_->isManual()) {
        for (const auto& l : listeners)
            l->settle();
    }
}

} // namespace vcard
