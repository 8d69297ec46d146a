#pragma once
// Internal to src/base: the eventfd operations beneath TessarayEvent and the multi-event wait.

// Takes the signal of a non-blocking eventfd: true when it was signalled (it is clear now).
bool tsyEventFdTake(int fd);
// Signals the eventfd (adds one to its counter).
void tsyEventFdSignal(int fd);
