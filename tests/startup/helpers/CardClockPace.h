#pragma once
// The first board's manual clock, ticked by a thread of its own from before the program starts
// to after it has ended, for a card whose inputs wait for a tick while the program sets them
// up. Until a run asks for another condition it ticks about ten times a second; a
// run then lets it tick whenever its own condition holds (which may wait for the work of the
// last tick), and gives it back to that pace with an empty condition.

#include <functional>

// Nothing when the active rig's first board has no manual clock.
void startCardClock();
void setCardClockCondition(std::function<bool()> wanted);
// Returns once no tick runs any more.
void stopCardClock();
