#pragma once
// The repeating timer a staggered run steps on, whole seconds apart. The program's runs use
// makeStaggerTimer (a coarse Qt timer of the GUI thread); a test hands the capture gang timers
// of a clock it drives itself.

#include <functional>
#include <memory>

class StaggerTimer {
public:
    virtual ~StaggerTimer() = default;

    // Calls `tick` every `gapSeconds` seconds from now on, until stop() or destruction.
    virtual void start(int gapSeconds, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

using StaggerTimerMaker = std::function<std::unique_ptr<StaggerTimer>()>;

// A timer of the calling thread's event loop, precise to the second at best.
std::unique_ptr<StaggerTimer> makeStaggerTimer();
