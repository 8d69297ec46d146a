#pragma once
// What a channel does when its input signal is lost, the prefs.ini value
// "signal_loss_behavior": 0 report the stream as stopped, 1 as lost, 2 (the default) as lost
// and in addition show the last good frame while the loss is tolerated. Read once per process
// and cached; any thread may ask.

#include <cstdint>

int32_t readSignalLossBehavior();
// Sets the cache and writes prefs.ini.
void storeSignalLossBehavior(int32_t behavior);
